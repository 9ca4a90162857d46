/*
 * Hosts the equaliser view. It reads margin and axis attributes, finds its handle, grid, curve and
 * graphics children on load, and recomputes the shared EqGraphLayout on each size change before
 * placing the handles from the current model. The children hold a pointer to m_layout, so
 * UpdateAxis must run before they draw, and every frequency/gain-to-pixel conversion here reads
 * the values it computed. SetFilterModel attaches a model, rebuilding it when it differs from the
 * current one, and shows the handles according to its band count and set crossover slots.
 */
#include "eq/SEQ.h"

#include "common/BoundedIntAttribute.h"
#include "SAttrParse.h"
#include "eq/SEqCurve.h"
#include "eq/SEqGraphics.h"
#include "eq/SEqGrid.h"
#include "eq/SMoveThumb.h"
#include "common/ScaleToPixels.h"

#include <cmath>

namespace SOUI {

SEQ::SEQ()
    : m_rcClient{0, 0, 0, 0}, m_pModel(nullptr), m_pGrid(nullptr), m_pCurve(nullptr), m_pGraphics(nullptr),
      m_apBandThumbs{}, m_apXoverThumbs{}, m_pQThumbLeft(nullptr), m_pQThumbRight(nullptr), m_bShowQThumbs(0),
      m_nLDistAttr(36), m_nTDistAttr(18), m_nRDistAttr(0), m_nBDistAttr(16), m_nZeroOffsetLeftAttr(0),
      m_nCurveWidthAttr(2), m_bApplyingXml(false)
{
}

HRESULT SEQ::ApplyAttribute(const SStringW& strName, const SStringW& strValue, BOOL bLoading)
{
    struct IntAttr
    {
        const wchar_t* name;
        int* field;
    };
    // These values are stored unscaled; UpdateAxis scales them on every size change.
    const IntAttr plain[] = {{L"ldist", &m_nLDistAttr},
                             {L"tdist", &m_nTDistAttr},
                             {L"rdist", &m_nRDistAttr},
                             {L"bdist", &m_nBDistAttr},
                             {L"zeroOffsetLeft", &m_nZeroOffsetLeftAttr},
                             {L"curve", &m_nCurveWidthAttr}};
    HRESULT hr = S_FALSE;
    const int v = SAttrParse::Int(strValue);
    const IntAttr* hit = nullptr;
    for (const IntAttr& a : plain)
        if (_wcsicmp(strName, a.name) == 0) hit = &a;
    if (hit) *hit->field = v;
    else if (_wcsicmp(strName, L"dbMax") == 0)
    {
        // While XML is being applied, dbMax and dbMin may arrive in either order, so either may
        // cross the other for a moment. InitFromXml checks the pair afterwards. Outside loading, a
        // value that would not keep dbMax > dbMin is refused with E_FAIL.
        if (m_bApplyingXml || v > m_layout.m_nDbMin) m_layout.m_nDbMax = v;
        else hr = E_FAIL;
    }
    else if (_wcsicmp(strName, L"dbMin") == 0)
    {
        if (m_bApplyingXml || v < m_layout.m_nDbMax) m_layout.m_nDbMin = v;
        else hr = E_FAIL;
    }
    else if (_wcsicmp(strName, L"nKedu") == 0)
        hr = ApplyBoundedIntAttribute(strValue, m_layout.m_nKedu, 1, kMaxGainDivisions, S_FALSE);
    else if (_wcsicmp(strName, L"dbKeduVal") == 0)
    {
        if (v != 0) m_layout.m_nDbKeduVal = v;
        else hr = E_FAIL;
    }
    else if (_wcsicmp(strName, L"zeroXFreq") == 0)
    {
        float f;
        if (SAttrParse::Float(strValue, &f)) // an unreadable value keeps the old one
        {
            if (f > 0.0f && f < 24000.0f) m_layout.m_fZeroXFreq = f;
            else hr = E_FAIL;
        }
    }
    else if (_wcsicmp(strName, L"colorLine") == 0)
    {
        if (strValue.IsEmpty()) hr = E_FAIL;
        else m_layout.m_crLine = SAttrParse::Color(strValue);
    }
    else
        return SWindow::ApplyAttribute(strName, strValue, bLoading);
    return CompleteAttribute(strName, strValue, bLoading, hr);
}

BOOL SEQ::InitFromXml(pugi::xml_node xmlNode)
{
    // Saved so that a pair left crossed after loading is restored as a whole.
    const int dbMax = m_layout.m_nDbMax, dbMin = m_layout.m_nDbMin;
    m_bApplyingXml = true;
    const BOOL loaded = SWindow::InitFromXml(xmlNode);
    m_bApplyingXml = false;
    if (m_layout.m_nDbMax <= m_layout.m_nDbMin)
    {
        m_layout.m_nDbMax = dbMax;
        m_layout.m_nDbMin = dbMin;
    }
    if (!loaded) return FALSE;
    // Handles are collected again from the children. Ids 0..EQ_BAND_THUMBS-1 are band handles, and
    // ids -1..-4 map to crossover slots 0..3.
    for (SMoveThumb*& t : m_apBandThumbs) t = nullptr;
    for (SMoveThumb*& t : m_apXoverThumbs) t = nullptr;
    for (SWindow* child : m_children)
    {
        if (SMoveThumb* thumb = sobj_cast<SMoveThumb>(child))
        {
            const int id = thumb->GetID();
            if (id >= 0 && id < EQ_BAND_THUMBS) m_apBandThumbs[id] = thumb;
            else if (id <= -1 && id >= -EQ_XOVER_SLOTS) m_apXoverThumbs[-id - 1] = thumb;
            else if (id == EQ_THUMB_Q_LEFT) m_pQThumbLeft = thumb;
            else if (id == EQ_THUMB_Q_RIGHT) m_pQThumbRight = thumb;
            // Every handle starts hidden; SetFilterModel shows the ones the model has filters for.
            thumb->SetVisible(FALSE, FALSE);
        }
        else if (SEqGrid* grid = sobj_cast<SEqGrid>(child))
        {
            m_pGrid = grid;
            grid->m_pLayout = &m_layout;
        }
        else if (SEqCurve* curve = sobj_cast<SEqCurve>(child))
        {
            m_pCurve = curve;
            curve->m_pLayout = &m_layout;
            // The model may still be null here; SetFilterModel passes it on later.
            curve->m_pModel = m_pModel;
        }
        else if (SEqGraphics* graphics = sobj_cast<SEqGraphics>(child))
        {
            m_pGraphics = graphics;
            graphics->m_pLayout = &m_layout;
        }
    }
    if (m_pQThumbLeft && m_pQThumbRight) m_qThumbs.Set(m_pQThumbLeft, m_pQThumbRight);
    // Fixed at load time. A later zeroXFreq attribute changes m_fZeroXFreq but not this logarithm,
    // which the axis math uses.
    m_layout.m_dLogZeroXFreq = std::log10(static_cast<double>(m_layout.m_fZeroXFreq));
    return TRUE;
}

BOOL SEQ::RouteMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (uMsg != WM_SIZE) return SWindow::RouteMessage(uMsg, wParam, lParam, pResult);
    SetMsgHandled(TRUE);
    // WM_SIZE is handled here and not routed on; the sizes are read from lParam as signed 16-bit
    // values.
    OnSize(static_cast<UINT>(wParam), static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
    if (pResult) *pResult = 0;
    return TRUE;
}

void SEQ::OnSize()
{
    OnSize(SIZE_RESTORED, m_rcWindow.right - m_rcWindow.left, m_rcWindow.bottom - m_rcWindow.top);
}

void SEQ::OnSize(UINT nType, int cx, int cy)
{
    SWindow::OnSize();
    m_rcClient = GetClientRect();
    UpdateAxis();
    LayoutThumbs();
}

void SEQ::UpdateAxis()
{
    const int s = GetScale();
    EqGraphLayout& L = m_layout;
    L.m_nLDist = ScaleToPixels(m_nLDistAttr, s);
    L.m_nTDist = ScaleToPixels(m_nTDistAttr, s);
    L.m_nRDist = ScaleToPixels(m_nRDistAttr, s);
    L.m_nBDist = ScaleToPixels(m_nBDistAttr, s);
    L.m_nZeroOffsetLeft = ScaleToPixels(m_nZeroOffsetLeftAttr, s);
    L.m_nCurveWidth = ScaleToPixels(m_nCurveWidthAttr, s);
    const int h = m_rcClient.bottom - m_rcClient.top;
    // For example, height 300, margins 18 and 16 and 12 divisions give rows of 22 (266 / 12
    // truncated), a grid of 264, and 18 pixels below the grid.
    L.m_nRowHeight = (h - L.m_nTDist - L.m_nBDist) / L.m_nKedu;
    L.m_nGridHeight = L.m_nRowHeight * L.m_nKedu;
    L.m_nBelowGrid = h - L.m_nTDist - L.m_nGridHeight;
    L.m_nPlotWidth = m_rcClient.right - m_rcClient.left - L.m_nLDist - L.m_nRDist;
    // With a start of 10 Hz the axis spans log10(24000) - 1 ≈ 3.38 decades.
    L.m_dPxPerDecade = L.m_nPlotWidth / (g_dLogMaxFreq - L.m_dLogZeroXFreq);
    L.m_dPointStep = L.m_nPlotWidth * 0.0009765625;
    // For example, a grid of 264 pixels over 12..-24 dB gives about 7.33 px/dB.
    L.m_dPxPerDb = L.m_nGridHeight / (static_cast<double>(L.m_nDbMax) - L.m_nDbMin);
}

double SEQ::ExactX(double dFreq) const
{
    // Measured from the client's left edge plus the margin; the axis shift is not included, and
    // ThumbX adds it.
    return (std::log10(dFreq) - m_layout.m_dLogZeroXFreq) * m_layout.m_dPxPerDecade + (m_rcClient.left + m_layout.m_nLDist);
}

int SEQ::ThumbX(double dFreq) const
{
    return EqTruncToPixel(m_layout.m_nZeroOffsetLeft + ExactX(dFreq));
}

int SEQ::BandThumbY(double dGain) const
{
    return EqTruncToPixel((m_layout.m_nDbMax - dGain) * m_layout.m_dPxPerDb) + m_layout.m_nCurveWidth + m_rcClient.top +
           m_layout.m_nTDist;
}

int SEQ::XoverThumbY() const
{
    // (dbMax + 6) dB below the top is the row of -6 dB, rounded to the nearest pixel; all
    // crossover handles stand on it.
    return EqTruncToPixel((m_layout.m_nDbMax + 6.0) * m_layout.m_dPxPerDb + 0.5) + m_rcClient.top + m_layout.m_nTDist;
}

double SEQ::GainFromY(int y) const
{
    // A whole dB below the exact inverse, and without the pen width the band handles stand lower.
    const long long dy = static_cast<long long>(y) - m_rcClient.top - m_layout.m_nTDist;
    return m_layout.m_nDbMax - static_cast<double>(dy) / m_layout.m_dPxPerDb - 1.0;
}

double SEQ::FreqFromX(const double& x) const
{
    const double decades = (x - m_rcClient.left - m_layout.m_nLDist) / m_layout.m_dPxPerDecade;
    // Rounds to whole Hz with a threshold near 0.45 instead of 0.5. For example, 999.6 gives 1000
    // and 999.5 gives 999.
    return std::floor(std::pow(10.0, decades + m_layout.m_dLogZeroXFreq) + static_cast<double>(0.45f));
}

RECT& SEQ::GetPlotRect(RECT& rc) const
{
    rc = m_rcClient;
    // The axis shift moves only the left edge of the plot.
    rc.left += m_layout.m_nLDist + m_layout.m_nZeroOffsetLeft;
    rc.top += m_layout.m_nTDist;
    rc.right -= m_layout.m_nRDist;
    rc.bottom -= m_layout.m_nBDist;
    return rc;
}

void SEQ::XoverIndices(int* pIndices) const
{
    // Callers reach this only with a model set.
    pIndices[0] = m_pModel->m_nHighPass1;
    pIndices[1] = m_pModel->m_nLowPass1;
    pIndices[2] = m_pModel->m_nHighPass2;
    pIndices[3] = m_pModel->m_nLowPass2;
}

void SEQ::LayoutThumbs()
{
    if (!m_pModel || !m_pModel->HasStorage()) return;
    const EqFilterBand* bands = m_pModel->m_pBands;
    const int n = m_pModel->m_nBandCount;
    const int sel = m_pModel->m_nSelected;
    // Limited by both the model's band count and the number of band handles available.
    for (int i = 0; i < n && i < EQ_BAND_THUMBS; ++i)
    {
        SMoveThumb* thumb = m_apBandThumbs[i];
        if (!thumb) continue;
        const double xe = ExactX(bands[i].m_dFreq);
        const int x = EqTruncToPixel(m_layout.m_nZeroOffsetLeft + xe);
        const int y = BandThumbY(bands[i].m_dGain);
        thumb->SetThumbPos(x, y, xe);
        // The Q pair follows only the selected band, and only while it is enabled.
        if (i == sel && m_bShowQThumbs) m_qThumbs.Place(i, x, y, bands[i].m_dQ);
    }
    // When the selection is a crossover slot or nothing, the Q pair is hidden.
    if (sel < 0 || sel >= n) m_qThumbs.Hide();

    const int y = XoverThumbY();
    int indices[EQ_XOVER_SLOTS];
    XoverIndices(indices);
    for (int j = 0; j < EQ_XOVER_SLOTS; ++j)
    {
        SMoveThumb* thumb = m_apXoverThumbs[j];
        if (!thumb || indices[j] < 0 || !m_pModel->IsRecordIndex(indices[j])) continue;
        // Drawn within the axis: below 20 Hz at 20, above 20 kHz at 22 kHz.
        double f = bands[indices[j]].m_dFreq;
        if (f < 20.0) f = 20.0;
        if (f > 20000.0) f = 22000.0;
        thumb->SetThumbPos(ThumbX(f), y, ExactX(f));
    }
}

void SEQ::SetFilterModel(EqFilterModel* pModel, const int& nIndex)
{
    if (!pModel) return;
    m_layout.m_nCurIndex = nIndex;
    UpdateAxis();
    if (pModel != m_pModel)
    {
        m_pModel = pModel;
        // The grid is built only once per process, so the start frequency used is the one at the
        // first RebuildAll of any model.
        m_pModel->RebuildAll(m_layout.m_fZeroXFreq);
    }
    if (m_pCurve) m_pCurve->m_pModel = m_pModel;
    // A model without storage has no filters to show.
    const int count = m_pModel->HasStorage() ? m_pModel->m_nBandCount : 0;
    // The loop stops at the first missing band handle, so handles after a gap in the ids keep
    // their visibility.
    for (int id = 0; id < EQ_BAND_THUMBS && m_apBandThumbs[id]; ++id) m_apBandThumbs[id]->SetVisible(id < count, FALSE);
    int indices[EQ_XOVER_SLOTS];
    XoverIndices(indices);
    for (int j = 0; j < EQ_XOVER_SLOTS; ++j)
        if (m_apXoverThumbs[j]) m_apXoverThumbs[j]->SetVisible(m_pModel->IsRecordIndex(indices[j]), FALSE);
    LayoutThumbs();
    LayoutThumbs();
    if (m_pCurve) m_pCurve->Invalidate();
}

void SEQ::SetFilterModels(EqFilterModel* pModels, const int& nCount)
{
    if (nCount <= 0) return;
    if (m_pCurve) m_pCurve->SetFilterModels(pModels, nCount);
    // The curve child always receives the array. The models are rebuilt only when the array
    // differs from the current model.
    if (pModels == m_pModel) return;
    m_pModel = pModels;
    if (!pModels) return;
    for (int i = 0; i < nCount; ++i) pModels[i].RebuildAll(m_layout.m_fZeroXFreq);
}

void SEQ::ShowQThumbs(BOOL bShow)
{
    m_bShowQThumbs = bShow;
    const int sel = m_pModel && m_pModel->HasStorage() ? m_pModel->m_nSelected : -1;
    // A selected crossover slot counts as no band here and hides the pair.
    if (bShow && sel >= 0 && sel < m_pModel->m_nBandCount)
    {
        // The band's point without the axis shift and the pen width; the next LayoutThumbs puts
        // the pair beside the band's handle.
        const EqFilterBand& b = m_pModel->m_pBands[sel];
        const int x = EqTruncToPixel((std::log10(b.m_dFreq) - m_layout.m_dLogZeroXFreq) * m_layout.m_dPxPerDecade) +
                      m_rcClient.left + m_layout.m_nLDist;
        const int y = EqTruncToPixel((m_layout.m_nDbMax - b.m_dGain) * m_layout.m_dPxPerDb) + m_rcClient.top +
                      m_layout.m_nTDist;
        m_qThumbs.Place(sel, x, y, b.m_dQ);
    }
    else
        m_qThumbs.Hide();
}

void SEQ::Refresh()
{
    LayoutThumbs();
    // The handles are moved first, then the curve is repainted against the same layout.
    if (m_pCurve) m_pCurve->Invalidate();
}

} // namespace SOUI
