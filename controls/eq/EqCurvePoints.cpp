/*
 * Turns the shared layout into curve coordinates for the two curve painters. It gives x positions
 * spaced by the layout's point step, the 0 dB row that EqCurveY measures from, a "pos" string for
 * each scale, and a polyline stroke in one call.
 */
#include "eq/EqCurvePoints.h"

namespace SOUI {

void EqPlaceCurveX(Gdiplus::PointF* pts, int nCount, const EqGraphLayout& layout, int nWindowLeft)
{
    const int x0 = layout.m_nZeroOffsetLeft + nWindowLeft + layout.m_nLDist;
    // The point step is plot width / 1024, so with a plot 512 pixels wide, point i sits at x0 + i
    // × 0.5.
    for (int i = 0; i < nCount; ++i) pts[i].X = static_cast<float>(i * layout.m_dPointStep + x0);
}

int EqZeroDbRow(const EqGraphLayout& layout, int nWindowTop)
{
    // For example, with dbMax 12, 10 px/dB and a pen of 2, the row is 120 + 1 pixels below the top
    // margin.
    return nWindowTop + layout.m_nTDist + EqTruncToPixel(layout.m_nDbMax * layout.m_dPxPerDb) + layout.m_nCurveWidth / 2;
}

const wchar_t* EqCurvePosForScale(int nScale)
{
    switch (nScale)
    {
    case 100: return L"0,0,-10dp,-23dp";
    case 125: return L"0,0,-10dp,-21dp";
    case 150:
    case 175: return L"0,0,-10dp,-20dp";
    case 225:
    case 250: return L"0,0,-10dp,-17dp";
    case 300:
    case 350: return L"0,0,-10dp,-16dp";
    default: return L"0,0,-10dp,-19dp"; // 200 and every scale the table does not name
    }
}

void EqStrokeCurve(Gdiplus::Graphics& graphics, const Gdiplus::Color& color, float fWidth, const Gdiplus::PointF* pts,
                   int nCount)
{
    Gdiplus::Pen pen(color, fWidth);
    graphics.DrawLines(&pen, pts, nCount);
}

} // namespace SOUI
