#pragma once
// The plot geometry of the equaliser control: margins, the logarithmic frequency axis from the
// start frequency to 24000 Hz, the linear gain axis from m_nDbMax at the top down to m_nDbMin, and
// the scale factors derived from them. Lengths are pixels at the window's scale. SEQ alone writes
// it; the grid, the response curve and the model curves read it to line up.
#include <windows.h>

namespace SOUI {

// log10(24000): the right end of the frequency axis.
extern const double g_dLogMaxFreq;

// A double turned into an int toward zero, clamped to the int range; NaN gives 0.
int EqTruncToInt(double v);
// A pixel coordinate: as EqTruncToInt, held within +-EQ_PIXEL_LIMIT so that adding sizes and
// margins to it cannot overflow.
int EqTruncToPixel(double v);
enum { EQ_PIXEL_LIMIT = 1 << 24 };

struct EqGraphLayout
{
    int m_nLDist = 36; // left margin
    int m_nTDist = 18; // top margin
    int m_nBDist = 16; // bottom margin
    int m_nRDist = 0;  // right margin
    int m_nBelowGrid = 0;       // client height - top margin - grid height
    int m_nRowHeight = 0;       // pixels per gain division
    double m_dPointStep = 0.0;  // x distance of neighbouring curve points: plot width / 1024
    double m_dPxPerDecade = 0.0;
    double m_dPxPerDb = 0.0;
    int m_nPlotWidth = 0;       // start frequency to 24000 Hz
    int m_nGridHeight = 0;      // m_nRowHeight x m_nKedu
    int m_nDbMax = 12;
    int m_nDbMin = -24;
    int m_nKedu = 12;           // gain divisions
    int m_nDbKeduVal = 6;       // dB between labelled rows
    float m_fZeroXFreq = 10.0f; // Hz at the left end of the axis
    int m_nZeroOffsetLeft = 0;  // x shift of the axis, its handles and curves
    int m_nCurveWidth = 2;      // pen width of the curves
    int m_nCurIndex = 0;        // the model shown by the response curve
    COLORREF m_crLine = 0x00FFFFFF;
    double m_dLogZeroXFreq = 1.0; // log10(m_fZeroXFreq) when the control was loaded

    // The ranges the readers divide by hold (at least one division, a labelling step, a gain
    // range, a start frequency inside (0, 24000)) and the geometry has been computed to a plot
    // of some width and height. Nothing is drawn from a layout that is not valid.
    bool IsValid() const;
};

} // namespace SOUI
