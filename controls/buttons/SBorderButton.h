#pragma once
// Border button ("borderbtn"): a fill inside a solid border, both coloured by the window state,
// with the button's text on top. The message box's answer buttons are border buttons.
#include "common/ParseColorList.h"
#include "SButton.h"

namespace SOUI {

class SBorderButton : public SButton
{
    SOUI_CLASS_NAME(SBorderButton, SButton, L"borderbtn")
public:
    SBorderButton();
    HRESULT ApplyAttribute(const SStringW& strName, const SStringW& strValue, BOOL bLoading) override;
    BOOL RouteMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void DrawControl(IRenderTarget* pRT);

    ColorList m_vecBkgndColors; // fill by state word; never empty
    ColorList m_vecBorderColors; // border by state word; never empty
    int m_nBorderSize;           // border width at scale 100
};

} // namespace SOUI
