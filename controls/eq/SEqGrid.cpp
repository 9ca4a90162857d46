/*
 * Draws the equaliser grid from the parent's layout: gain labels and ticks with the gain axis,
 * dotted guides through GDI+, then the frequency axis with its 31 ticks and labels. Sizes go
 * through ScaleToPixels at the window's scale, except the dotted guides. The window's font and
 * text colour are selected first and restored at the end.
 */
#include "eq/SEqGrid.h"

#include "common/GdipCanvas.h"
#include "common/ScaleToPixels.h"

#include <cmath>

namespace SOUI {

// Ascending, index for index with g_apszEqGridFreqLabels.
const float g_afEqGridFreqs[31] = {20,   25,   31,   40,   50,   63,   80,   100,  125,   160,   200,
                                   250,  315,  400,  500,  630,  800,  1000, 1250, 1600,  2000,  2500,
                                   3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000};
const wchar_t* const g_apszEqGridFreqLabels[31] = {
    L"20",    nullptr, nullptr, L"40",    L"50",    nullptr, L"80",    L"100",   nullptr, nullptr, nullptr,
    nullptr,  nullptr, nullptr, nullptr,  nullptr,  nullptr, L"1000",  nullptr, nullptr, nullptr, nullptr,
    nullptr,  L"4000", nullptr, nullptr,  nullptr,  L"10000", nullptr, nullptr, nullptr};

namespace {
const COLORREF GRID_WHITE = 0xFFFFFFFF;
const Gdiplus::ARGB DOT_GREY = 0xFFA1A1A1;
const double DOT_SPACING = 11.5;
} // namespace

int SEqGrid::LabelLift(int nScale)
{
    switch (nScale)
    {
    case 125: return 3;
    case 150: return 5;
    case 175: return 6;
    case 200: return 8;
    case 225: return 10;
    case 250: return 12;
    case 300: return 15;
    case 350: return 18;
    default: return 1;
    }
}

int SEqGrid::AxisGap(int nScale)
{
    // At 150 and above the gap is half a pixel scaled: 1 pixel up to 250.
    if (nScale < 150) return ScaleToPixels(3, nScale);
    return static_cast<int>(ScaleToFloat(0.5f, nScale));
}

int SEqGrid::FreqOffset(const EqGraphLayout& L, double dFreq)
{
    const double logZero = std::log10(static_cast<double>(L.m_fZeroXFreq));
    // The offset grows with log10 of the frequency: one halfway in log terms between zeroXFreq and
    // the top frequency lands at half of m_nPlotWidth; a frequency below zeroXFreq gives a
    // negative offset.
    return EqTruncToPixel((std::log10(dFreq) - logZero) * L.m_nPlotWidth / (g_dLogMaxFreq - logZero));
}

void SEqGrid::DrawControl(IRenderTarget* pRT)
{
    if (!m_pLayout || !m_pLayout->IsValid()) return;
    const EqGraphLayout& L = *m_pLayout;
    const RECT rc = GetClientRect();
    const int scale = GetScale();
    auto s = [scale](int v) { return ScaleToPixels(v, scale); };
    const int x0 = rc.left + L.m_nLDist;
    const int yTop = rc.top + L.m_nTDist;
    // The gain range in 64 bits: any two ints the attributes accept.
    const long long step = (static_cast<long long>(L.m_nDbMax) - L.m_nDbMin) / L.m_nKedu;
    const int rows = L.m_nKedu + 1;
    const int xF = x0 + L.m_nZeroOffsetLeft;
    const int xEnd = rc.right - L.m_nRDist;
    // Measured from the client top: all rows plus the scale-dependent gap.
    const int yAxis = rc.top + L.m_nRowHeight * rows + AxisGap(scale);

    SAutoRefPtr<IRenderObj> oldFont;
    pRT->SelectObject(GetFont(), &oldFont);
    const COLORREF oldColor = pRT->SetTextColor(GetTextColor());

    // Gain rows: labels and ticks, then the gain axis.
    RECT label = {rc.left + 2, yTop - s(5), rc.left + L.m_nLDist - 2, yTop - s(5) + L.m_nRowHeight + 2};
    for (int i = 0; i < rows; ++i)
    {
        const long long v = L.m_nDbMax - i * step;
        const int y = yTop + i * L.m_nRowHeight;
        RECT tick;
        // With dbKeduVal 6 in the 12/-12 example, rows +12, +6, 0, -6 and -12 get a label and a
        // long tick; the others get a short, indented tick.
        if (v % L.m_nDbKeduVal == 0)
        {
            SStringW text; // the rows run from dbMax down to no lower than dbMin: an int
            // Only a positive gain gets a plus sign; 0 prints bare.
            text.Format(v > 0 ? L"+%d" : L"%d", static_cast<int>(v));
            pRT->DrawText(text, text.GetLength(), &label, DT_RIGHT | DT_SINGLELINE);
            tick = RECT{x0, y, x0 + s(8), y + s(2)};
        }
        else
            tick = RECT{x0 + s(3), y, x0 + s(3) + s(5), y + s(2)};
        pRT->FillSolidRect(&tick, GRID_WHITE);
        OffsetRect(&label, 0, L.m_nRowHeight);
    }
    // Spans from the first row to the last, plus the 2-pixel tick height.
    const RECT gainAxis = {x0 + s(7), yTop, x0 + s(7) + s(2), yTop + L.m_nRowHeight * L.m_nKedu + s(2)};
    pRT->FillSolidRect(&gainAxis, GRID_WHITE);

    // Dotted guides: every second row, and up from the axis at the labelled frequencies. Their
    // sizes and spacing do not scale.
    {
        GdipCanvas canvas(pRT, Gdiplus::SmoothingModeAntiAlias);
        Gdiplus::SolidBrush grey{Gdiplus::Color(DOT_GREY)};
        // Every second row: nKedu 8 gives k from 0 to 4, dotting rows 0, 2, 4, 6 and 8.
        for (int k = 0; k <= L.m_nKedu / 2; ++k)
        {
            const float y = static_cast<float>(yTop + 2 * k * L.m_nRowHeight);
            // Dots every 11.5 pixels from the axis start, stopping before the right margin.
            for (int n = 0; xF + n * DOT_SPACING < xEnd; ++n)
                canvas->FillEllipse(&grey, static_cast<float>(xF + n * DOT_SPACING), y, 2.5f, 1.2f);
        }
        for (int f = 0; f < 31; ++f)
        {
            if (!g_apszEqGridFreqLabels[f]) continue;
            const float x = static_cast<float>(xF + FreqOffset(L, g_afEqGridFreqs[f]));
            // Vertical dots stop 2.5 pixels above the frequency axis.
            for (int n = 0; yTop + n * DOT_SPACING < yAxis - 2.5; ++n)
                canvas->FillEllipse(&grey, x, static_cast<float>(yTop + n * DOT_SPACING), 1.2f, 2.5f);
        }
    }

    // The frequency axis, its ticks and labels.
    const RECT freqAxis = {xF, yAxis, xEnd, yAxis + s(2)};
    pRT->FillSolidRect(&freqAxis, GRID_WHITE);
    const int lift = LabelLift(scale);
    for (int f = 0; f < 31; ++f)
    {
        const int x = xF + FreqOffset(L, g_afEqGridFreqs[f]);
        const RECT tick = {x, yAxis, x + s(2), yAxis + s(6)};
        pRT->FillSolidRect(&tick, GRID_WHITE);
        if (!g_apszEqGridFreqLabels[f]) continue;
        // A 100-pixel box, scaled, centred on the 2-pixel tick.
        const int left = x - (s(100) - s(2)) / 2;
        // Raised by the scale's lift.
        RECT text = {left, yAxis + s(6) - lift, left + s(100), yAxis + s(6) + s(20) - lift};
        DrawWindowText(pRT, g_apszEqGridFreqLabels[f], &text);
    }

    pRT->SetTextColor(oldColor);
    if (oldFont) pRT->SelectObject(oldFont);
}

} // namespace SOUI
