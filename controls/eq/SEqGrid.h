#pragma once
// The equaliser's grid ("eqgrid"): the gain scale at the left (a row per gain division, labelled
// and with a long tick where the gain is a multiple of the labelling step), a logarithmic
// frequency axis below with ticks at 31 frequencies from 20 Hz to 20 kHz, eight of them labelled,
// and dotted guides on every second row and at the labelled frequencies. Its geometry is its
// parent SEQ's layout record; its font, text colour and text format are its own window's.
#include "eq/EqGraphLayout.h"
#include "SWindow.h"

namespace SOUI {

// The 31 tick frequencies and their labels (null where a tick has none).
extern const float g_afEqGridFreqs[31];
extern const wchar_t* const g_apszEqGridFreqLabels[31];

class SEqGrid : public SWindow
{
    SOUI_CLASS_NAME(SEqGrid, SWindow, L"eqgrid")
public:
    SEqGrid() : m_pLayout(nullptr) {}
    void OnPaint(IRenderTarget* pRT) override { DrawControl(pRT); }
    // Draws nothing without a valid layout.
    void DrawControl(IRenderTarget* pRT);

    // Pixels the frequency labels are lifted at a scale.
    static int LabelLift(int nScale);
    // The gap between the rows and the frequency axis at a scale.
    static int AxisGap(int nScale);
    // x of a frequency's tick from the start of the axis.
    static int FreqOffset(const EqGraphLayout& layout, double dFreq);

    const EqGraphLayout* m_pLayout; // the parent's; not owned
};

} // namespace SOUI
