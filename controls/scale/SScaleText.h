#pragma once
// Labelled scale ("scaleText"): tick marks against the right edge, every second one shorter,
// joined by a spine, with a text label to the left of each tick. The labels come from one
// comma-separated attribute; the ticks are opaque white, the labels in the window's font and text
// colour. The control takes no input.
#include "SWindow.h"

#include <vector>

namespace SOUI {

class SScaleText : public SWindow
{
    SOUI_CLASS_NAME(SScaleText, SWindow, L"scaleText")
public:
    SScaleText();
    HRESULT ApplyAttribute(const SStringW& strName, const SStringW& strValue, BOOL bLoading) override;
    BOOL RouteMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void DrawControl(IRenderTarget* pRT);

    // Replaces the labels at run time: the pieces between commas (empty ones dropped, spaces
    // kept) become the labels and their number the tick count, and the scale repaints. A text
    // without pieces sets the count to 0 and keeps the labels.
    void SetScaleText(const SStringW& text);

    int m_nLabelCount;              // number of ticks; labels beyond the texts are left out
    float m_fScaleWidth;            // length of a long tick, at scale 100 ("sacaleWidth")
    float m_fScaleOffsetTop;        // margin above the first tick, at scale 100
    int m_nTextOffsetTop;           // how far a label begins above the next tick, at scale 100
    COLORREF m_crScaleColor;        // stored; the ticks are drawn opaque white
    std::vector<SStringW> m_labels; // one text per tick, as written

private:
    // Splits at commas; the count becomes the tick count. True when there was a piece.
    bool TakeLabels(const SStringW& text);
};

} // namespace SOUI
