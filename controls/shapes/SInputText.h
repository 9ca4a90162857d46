#pragma once
// Input text ("inputText"): a label set on the vertical line of a bracket that opens to the
// right. White bars run from the middle to the right edge along the top and the bottom, stems
// join them to a band of "textHeight" in the middle, and the window text is drawn once, in the
// band; then the focus mark when the window has the focus.
#include "SWindow.h"

namespace SOUI {

class SInputText : public SWindow
{
    SOUI_CLASS_NAME(SInputText, SWindow, L"inputText")
public:
    SInputText();
    HRESULT ApplyAttribute(const SStringW& strName, const SStringW& strValue, BOOL bLoading) override;
    BOOL RouteMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void DrawControl(IRenderTarget* pRT);

    // The figure in the window rectangle at a scale: the top bar, the upper stem, the text band,
    // the lower stem and the bottom bar.
    struct Figure
    {
        RECT topBar, upperStem, band, lowerStem, bottomBar;
    };
    static Figure Layout(const RECT& rcWindow, int nTextHeight, int nScale);

    int m_nTextHeight; // height of the text band at scale 100
};

} // namespace SOUI
