#pragma once
// Caption close button ("closebtn"): a cross in the background colour, on a highlight fill while
// the pointer is over the button. Clicks, commands and tips are the toolkit button's.
#include "SButton.h"

namespace SOUI {

class SCloseBtn : public SButton
{
    SOUI_CLASS_NAME(SCloseBtn, SButton, L"closebtn")
public:
    SCloseBtn();
    HRESULT ApplyAttribute(const SStringW& strName, const SStringW& strValue, BOOL bLoading) override;
    BOOL RouteMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void DrawControl(IRenderTarget* pRT);

    int m_nBorderSize;      // stroke width at scale 100
    COLORREF m_crHoverBkgd; // fill behind the cross while hovered
};

} // namespace SOUI
