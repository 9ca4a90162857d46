/*
 * Draws further models' curves from records kept in m_mapCurves, keyed by id. AddCurve fixes each
 * record's colour from "lineColors", and SetCurveVisible switches it on or off. On each paint
 * DrawControl, for every visible record except the layout's current index, places x, computes y
 * into one shared point buffer and strokes it, then draws the window's text and focus mark over
 * the curves.
 */
#include "eq/SEqGraphics.h"

#include "eq/EqCurvePoints.h"
#include "common/GdipCanvas.h"
#include "SAttrParse.h"

namespace SOUI {

namespace {
const COLORREF CURVE_DEFAULT_COLOR = 0x000000FF; // red
} // namespace

SEqGraphics::SEqGraphics()
    : m_rcPaint{0, 0, 0, 0}, m_nOffsetX(0), m_pLayout(nullptr), m_pPoints(new Gdiplus::PointF[EQ_POINTS])
{
}

HRESULT SEqGraphics::ApplyAttribute(const SStringW& strName, const SStringW& strValue, BOOL bLoading)
{
    if (_wcsicmp(strName, L"offsetX") == 0) m_nOffsetX = SAttrParse::Int(strValue);
    else if (_wcsicmp(strName, L"lineColors") == 0) AppendLineColors(strValue);
    else return SWindow::ApplyAttribute(strName, strValue, bLoading);
    return CompleteAttribute(strName, strValue, bLoading, S_FALSE);
}

void SEqGraphics::ApplyScale(int nScale)
{
    SetAttribute(L"pos", EqCurvePosForScale(nScale), FALSE);
}

int SEqGraphics::AppendLineColors(const SStringW& text)
{
    AppendColorList(text, m_lineColors);
    return 1;
}

void SEqGraphics::AddCurve(EqFilterModel* pModel, int nId)
{
    if (nId < 0) return; // ids index the colour list
    const COLORREF cr = static_cast<size_t>(nId) < m_lineColors.size() ? m_lineColors[nId] : CURVE_DEFAULT_COLOR;
    // insert does not replace an existing id, so a repeated AddCurve keeps the old model, colour
    // and visibility; a new record starts hidden.
    m_mapCurves.insert(std::make_pair(nId, EqCurveRecord{pModel, 0, cr}));
}

bool SEqGraphics::IsCurveVisible(int nId) const
{
    auto it = m_mapCurves.find(nId);
    return it != m_mapCurves.end() && it->second.m_bVisible != 0;
}

void SEqGraphics::SetCurveVisible(int nId, int bVisible)
{
    auto it = m_mapCurves.find(nId);
    if (it != m_mapCurves.end()) it->second.m_bVisible = bVisible;
    // Repaints even when the id has no record.
    Invalidate();
}

void SEqGraphics::ComputeCurveY(const EqFilterModel* pModel)
{
    if (!m_pLayout) return;
    // Uses the top of m_rcPaint as set by the latest DrawControl.
    const int y0 = EqZeroDbRow(*m_pLayout, m_rcPaint.top);
    const double* curve = pModel ? pModel->m_pCurve1 : nullptr;
    for (int i = 0; i < EQ_POINTS; ++i)
        m_pPoints[i].Y = curve ? EqCurveY(y0, curve[i], *m_pLayout) : static_cast<float>(y0);
}

void SEqGraphics::DrawControl(IRenderTarget* pRT)
{
    if (m_pLayout && m_pLayout->IsValid())
    {
        const EqGraphLayout& L = *m_pLayout;
        m_rcPaint = GetWindowRect();
        for (const auto& entry : m_mapCurves)
        {
            const EqCurveRecord& rec = entry.second;
            // The map runs in ascending id order, so a higher id is drawn over a lower one.
            if (entry.first == L.m_nCurIndex || !rec.m_bVisible) continue;
            EqPlaceCurveX(m_pPoints.get(), EQ_POINTS, L, m_rcPaint.left);
            ComputeCurveY(rec.m_pModel);
            // Each curve on a device context, graphics object and pen of its own.
            GdipCanvas canvas(pRT, Gdiplus::SmoothingModeAntiAlias);
            EqStrokeCurve(canvas.Graphics(), GdipOpaqueColor(rec.m_crLine), static_cast<float>(L.m_nCurveWidth),
                          m_pPoints.get(), EQ_POINTS);
        }
    }
    // The window's own text and focus mark over the curves.
    DrawWindowText(pRT);
    if (IsFocused() && m_bDrawFocusRect && m_bFocusable) PaintFocusMark(pRT);
}

} // namespace SOUI
