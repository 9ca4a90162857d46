#pragma once
// Extended button ("buttonex"): a flat face with per-state background and edge colours, an
// optional small arrow in the lower right corner, and the button's text. The main window's
// start button is one.
#include "common/ParseColorList.h"
#include "SButton.h"

namespace SOUI {

class SButtonEx : public SButton
{
    SOUI_CLASS_NAME(SButtonEx, SButton, L"buttonex")
public:
    SButtonEx();
    HRESULT ApplyAttribute(const SStringW& strName, const SStringW& strValue, BOOL bLoading) override;
    BOOL RouteMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void DrawControl(IRenderTarget* pRT);

    int m_nBorderSize;
    ColorList m_vecBkgndColors;             // never empty
    ColorList m_vecLeftBorderColors;        // empty: no left edge
    ColorList m_vecTopBorderColors;         // never empty
    ColorList m_vecRightBottomBorderColors; // no entry for the state: opaque black
    int m_bShowArrow;
    COLORREF m_crArrowBkgnd;
    COLORREF m_crArrowDisableBkgnd;
    int m_nOffsetRight;
    int m_nOffsetBottom;

private:
    void DrawArrow(IRenderTarget* pRT, int right, int bottom, int scale);
};

} // namespace SOUI
