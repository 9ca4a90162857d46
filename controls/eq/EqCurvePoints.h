#pragma once
// What the equaliser's two curve painters share: the curves' points across the plot, the row of
// 0 dB, their place in the equaliser at each scale, and one stroke of a polyline.
#include "eq/EqGraphLayout.h"

#include <windows.h>

#include <gdiplus.h>

namespace SOUI {

// x of the curve points 0..nCount-1: evenly spaced over the plot from its left end, which lies
// at the margin and axis shift from the window's left edge.
void EqPlaceCurveX(Gdiplus::PointF* pts, int nCount, const EqGraphLayout& layout, int nWindowLeft);
// The row of 0 dB (moved down by half the pen width) in a window whose top edge is nWindowTop.
int EqZeroDbRow(const EqGraphLayout& layout, int nWindowTop);
// The y of a response value relative to that row.
inline float EqCurveY(int nZeroRow, double dDb, const EqGraphLayout& layout)
{
    return static_cast<float>(nZeroRow - dDb * layout.m_dPxPerDb);
}
// The "pos" of a curve child of the equaliser at a scale.
const wchar_t* EqCurvePosForScale(int nScale);
// Draws the polyline with a pen of the colour and width; the pen is gone on return.
void EqStrokeCurve(Gdiplus::Graphics& graphics, const Gdiplus::Color& color, float fWidth, const Gdiplus::PointF* pts,
                   int nCount);

} // namespace SOUI
