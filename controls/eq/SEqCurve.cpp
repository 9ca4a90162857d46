/*
 * Draws the equaliser's response curve from point buffers SEQ allots through SetFilterModels and
 * the layout record SEQ sets in m_pLayout. On each paint DrawControl takes the window rectangle,
 * places the x of curve 1 with EqPlaceCurveX and copies it to curve 2 and the inner fill points,
 * then UpdateCurvePoints sets every y from the model's curve arrays and the layout's 0 dB row. The
 * fill polygon is curve 1 framed by two corners below the grid; it is filled and outlined in
 * "colorCurrLine", then curve 1 and, while the model has one, curve 2 are stroked on top.
 */
#include "eq/SEqCurve.h"

#include "eq/EqCurvePoints.h"
#include "common/GdipCanvas.h"
#include "SAttrParse.h"
#include "common/ScaleToPixels.h"

#include <algorithm>

namespace SOUI {

namespace {
const DWORD SECOND_CURVE_ARGB = 0x643CC81E;
// The area polygon is curve 1's points plus a corner at each end: index 0 at the start of the
// frequency axis, index EQ_POINTS + 1 under the last point.
const int FILL_POINTS = EQ_POINTS + 2;
} // namespace

SEqCurve::SEqCurve()
    : m_pLayout(nullptr), m_pModel(nullptr), m_crLineDefault(0x00FFFFFF), m_crCurrLine(0x323C3C3C),
      m_rcPaint{0, 0, 0, 0}
{
}

HRESULT SEqCurve::ApplyAttribute(const SStringW& strName, const SStringW& strValue, BOOL bLoading)
{
    // Stays S_FALSE for an accepted value; E_FAIL for an empty "colorCurrLine" leaves the old
    // colour in place.
    HRESULT hr = S_FALSE;
    if (_wcsicmp(strName, L"colorCurrLine") == 0)
    {
        if (strValue.IsEmpty()) hr = E_FAIL;
        else m_crCurrLine = SAttrParse::Color(strValue);
    }
    else if (_wcsicmp(strName, L"lineColors") == 0)
        AppendLineColors(strValue);
    else
        return SWindow::ApplyAttribute(strName, strValue, bLoading);
    return CompleteAttribute(strName, strValue, bLoading, hr);
}

void SEqCurve::ApplyScale(int nScale)
{
    SetAttribute(L"pos", EqCurvePosForScale(nScale), FALSE);
}

void SEqCurve::SetFilterModels(EqFilterModel* pModels, int nCount)
{
    if (nCount <= 0) return;
    // All three new arrays are allocated into locals before any is moved in, so if one allocation
    // throws, all three members stay null and DrawControl and UpdateCurvePoints return early.
    m_ptsCurve1.reset();
    m_ptsCurve2.reset();
    m_ptsFill.reset();
    const size_t n = static_cast<size_t>(nCount);
    std::unique_ptr<Gdiplus::PointF[]> curve1(new Gdiplus::PointF[n * EQ_POINTS]);
    std::unique_ptr<Gdiplus::PointF[]> curve2(new Gdiplus::PointF[n * EQ_POINTS]);
    std::unique_ptr<Gdiplus::PointF[]> fill(new Gdiplus::PointF[n * FILL_POINTS]);
    m_ptsCurve1 = std::move(curve1);
    m_ptsCurve2 = std::move(curve2);
    m_ptsFill = std::move(fill);
    // The curve code reads only the model at this pointer, the first of the array.
    m_pModel = pModels;
}

int SEqCurve::AppendLineColors(const SStringW& text)
{
    AppendColorList(text, m_lineColors);
    return 1;
}

DWORD SEqCurve::GetLineColor() const
{
    // Without a layout the index reads as 0. With three "lineColors" and index 5 the fallback
    // colour is used; the alpha byte is forced to opaque either way.
    const int i = m_pLayout ? m_pLayout->m_nCurIndex : 0;
    if (i < 0) return 0xFF000000;
    const COLORREF c = static_cast<size_t>(i) < m_lineColors.size() ? m_lineColors[i] : m_crLineDefault;
    return 0xFF000000 | ColorToArgb(c);
}

void SEqCurve::UpdateCurvePoints()
{
    if (!m_pLayout || !m_ptsCurve1) return;
    const EqGraphLayout& L = *m_pLayout;
    const int y0 = EqZeroDbRow(L, m_rcPaint.top);
    // The grid's bottom line; a larger y is lower, so fill points are clamped here while the
    // curve-1 line keeps its full depth.
    const float bottom = static_cast<float>(L.m_nTDist + L.m_nGridHeight + m_rcPaint.top);
    Gdiplus::PointF* c1 = m_ptsCurve1.get();
    Gdiplus::PointF* c2 = m_ptsCurve2.get();
    Gdiplus::PointF* fill = m_ptsFill.get();
    const double* curve1 = m_pModel ? m_pModel->m_pCurve1 : nullptr;
    if (!curve1)
    {
        // No model (or one without storage): every point on the 0 dB row, the area under it.
        for (int i = 0; i < EQ_POINTS; ++i)
        {
            c1[i].Y = c2[i].Y = static_cast<float>(y0);
            // Only y is set here; the x of every point comes from DrawControl.
            fill[i + 1].Y = std::min(static_cast<float>(y0), bottom);
        }
        return;
    }
    // Curve 2 only while the model has a second crossover pair; otherwise it keeps its points.
    const double* curve2 = m_pModel->GetSecondResponse();
    for (int i = 0; i < EQ_POINTS; ++i)
    {
        c1[i].Y = EqCurveY(y0, curve1[i], L);
        fill[i + 1].Y = std::min(c1[i].Y, bottom);
        if (curve2) c2[i].Y = EqCurveY(y0, curve2[i], L);
    }
}

void SEqCurve::DrawControl(IRenderTarget* pRT)
{
    if (!m_ptsCurve1 || !m_pLayout || !m_pLayout->IsValid()) return;
    const EqGraphLayout& L = *m_pLayout;
    // Refreshed before UpdateCurvePoints, which reads its top for the 0 dB row.
    m_rcPaint = GetWindowRect();
    Gdiplus::PointF* c1 = m_ptsCurve1.get();
    Gdiplus::PointF* c2 = m_ptsCurve2.get();
    Gdiplus::PointF* fill = m_ptsFill.get();
    EqPlaceCurveX(c1, EQ_POINTS, L, m_rcPaint.left);
    for (int i = 0; i < EQ_POINTS; ++i) c2[i].X = fill[i + 1].X = c1[i].X;
    // The left corner sits at the start of the frequency axis: the left margin plus the zero
    // offset.
    fill[0].X = static_cast<float>(L.m_nZeroOffsetLeft + m_rcPaint.left + L.m_nLDist);
    fill[EQ_POINTS + 1].X = fill[EQ_POINTS].X;
    UpdateCurvePoints();
    // The area closes 2 scaled pixels below the grid's bottom line.
    fill[0].Y = fill[EQ_POINTS + 1].Y =
        static_cast<float>(ScaleToPixels(2, GetScale()) + L.m_nGridHeight + m_rcPaint.top + L.m_nTDist);

    const float width = static_cast<float>(L.m_nCurveWidth);
    GdipCanvas canvas(pRT, Gdiplus::SmoothingModeAntiAlias);
    const Gdiplus::Color area = GdipColor(m_crCurrLine);
    {
        Gdiplus::SolidBrush brush(area);
        canvas->FillPolygon(&brush, fill, FILL_POINTS, Gdiplus::FillModeAlternate);
    }
    // The outline follows the clamped fill points, so it traces the top of the area rather than
    // the raw curve.
    EqStrokeCurve(canvas.Graphics(), area, width, fill + 1, EQ_POINTS);
    EqStrokeCurve(canvas.Graphics(), Gdiplus::Color(GetLineColor()), width, c1, EQ_POINTS);
    if (m_pModel && m_pModel->GetSecondResponse())
        EqStrokeCurve(canvas.Graphics(), Gdiplus::Color(SECOND_CURVE_ARGB), width, c2, EQ_POINTS);
}

} // namespace SOUI
