/*
 * Keeps the records, responses and curves of EqFilterModel consistent. Each setter copies
 * parameters into a record and zeroes its response. It redesigns the record only when its gain is
 * not near 0 (and, for crossovers, when its frequency is in 20..20000 Hz), then calls SumCurves so
 * the curves and m_dPeak follow. Records 0..m_nBandCount-1 are EQ bands and the next four are
 * crossover slots; the m_nHighPass1..m_nLowPass2 fields hold a slot's index once it is set, and -1
 * before. Responses stay zero while the grid is not built, so RebuildAll redesigns everything once
 * it is.
 */
#include "eq/EqFilterModel.h"

#include "eq/EqFilterDesign.h"

#include <cstddef>
#include <new>

namespace SOUI {

namespace {

// The model designs no filter whose gain lies strictly within 0.01 dB of 0 (NaN is not near).
bool IsNearZero(double dGain) { return dGain > -0.01 && dGain < 0.01; }

// Crossover filters are designed only with their frequency in 20..20000 Hz (NaN is outside).
bool IsInWindow(double dFreq) { return dFreq >= 20.0 && dFreq <= 20000.0; }

void ClearValues(double* p)
{
    if (!p) return;
    for (int k = 0; k < EQ_POINTS; ++k) p[k] = 0.0;
}

// The six fields a record hands to the model; slope, sections and response stay the model's.
void CopyParameters(EqFilterBand& dst, const EqFilterBand& src)
{
    dst.m_nPassType = src.m_nPassType;
    dst.m_nFilterType = src.m_nFilterType;
    dst.m_dFreq = src.m_dFreq;
    dst.m_dGain = src.m_dGain;
    dst.m_dQ = src.m_dQ;
    dst.m_dReserved = src.m_dReserved;
}

} // namespace

EqFilterModel::EqFilterModel()
    : m_pBands(nullptr), m_nHighPass1(-1), m_nLowPass1(-1), m_nHighPass2(-1), m_nLowPass2(-1), m_nBandCount(0),
      m_pCurve1(nullptr), m_pCurve2(nullptr), m_nSelected(-1), m_dPeak(0.0), m_bEqBypass(0)
{
}

EqFilterModel::~EqFilterModel()
{
    FreeBands();
}

void EqFilterModel::DesignRecord(EqFilterBand& band)
{
    EqDesignFilter(band);
    EqComputeResponse(band);
}

void EqFilterModel::DesignActiveBands()
{
    for (int i = 0; i < m_nBandCount; ++i)
        if (!IsNearZero(m_pBands[i].m_dGain)) DesignRecord(m_pBands[i]);
}

int EqFilterModel::CreateBands(const EqFilterBand* pRecords, int nCount)
{
    FreeBands();
    // With every slot unset, SumCurves adds no crossover until a SetHighPass or SetLowPass call
    // sets one.
    m_nHighPass1 = m_nLowPass1 = m_nHighPass2 = m_nLowPass2 = -1;
    m_nSelected = -1;
    if (nCount < 0) throw std::bad_array_new_length();
    m_nBandCount = nCount;
    // For example, nCount 10 gives 14 records, with the crossover slots at indices 10..13.
    const size_t records = static_cast<size_t>(nCount) + EQ_XOVER_SLOTS;
    // Records start value-initialised, so a model whose allocation failed part-way can still be
    // freed: every response not yet allocated is null.
    m_pBands = new EqFilterBand[records]();
    m_pCurve1 = new double[EQ_POINTS]();
    m_pCurve2 = new double[EQ_POINTS]();
    for (size_t i = 0; i < records; ++i)
    {
        // Crossover slots take no parameters here; they keep their value-initialised state of
        // identity sections and gain 0.
        if (i < static_cast<size_t>(nCount)) CopyParameters(m_pBands[i], pRecords[i]);
        m_pBands[i].m_pResponse = new double[EQ_POINTS]();
    }
    DesignActiveBands();
    SumCurves();
    return 1;
}

int EqFilterModel::LoadBands(const EqFilterBand* pRecords, int nCount)
{
    // Only the EQ band records are reloaded. The crossover slots, their indices and their
    // responses are kept.
    if (!m_pBands || nCount != m_nBandCount) return 0;
    m_nSelected = -1;
    ClearValues(m_pCurve1);
    ClearValues(m_pCurve2);
    for (int i = 0; i < m_nBandCount; ++i)
    {
        CopyParameters(m_pBands[i], pRecords[i]);
        // Cleared before designing, so a band that is skipped as near-zero adds 0 to the sums.
        ClearValues(m_pBands[i].m_pResponse);
    }
    DesignActiveBands();
    SumCurves();
    return 1;
}

int EqFilterModel::SetBand(const EqFilterBand& record, int nIndex)
{
    if (!IsRecordIndex(nIndex)) return 0;
    EqFilterBand& band = m_pBands[nIndex];
    // The old gain tells whether the band was already flat. Going from flat to flat returns 0
    // without summing, because the curves never contained it.
    const double dOldGain = band.m_dGain;
    CopyParameters(band, record);
    m_nSelected = -1;
    ClearValues(band.m_pResponse);
    if (IsNearZero(band.m_dGain))
    {
        if (IsNearZero(dOldGain)) return 0;
        SumCurves();
        return 1;
    }
    DesignRecord(band);
    // A band is selected only when it was designed; setting it flat leaves no selection.
    m_nSelected = nIndex;
    SumCurves();
    return 1;
}

void EqFilterModel::SetCrossover(int& nIndexField, int nSlot, int nPassType, double dFreq, double dGain, double dQ,
                                 int nFilterType, const int* pSlope)
{
    if (!m_pBands) return;
    const int nIndex = m_nBandCount + nSlot;
    // The index field is set even when nothing is designed. The slot then counts as set for
    // SumCurves, Select and the handle visibility.
    nIndexField = nIndex;
    EqFilterBand& band = m_pBands[nIndex];
    band.m_nPassType = nPassType;
    band.m_nFilterType = nFilterType;
    if (pSlope) band.m_nSlope = *pSlope;
    band.m_dFreq = dFreq;
    band.m_dGain = dGain;
    band.m_dQ = dQ;
    band.m_dReserved = 1.0;
    ClearValues(band.m_pResponse);
    if (IsInWindow(dFreq) && !IsNearZero(dGain)) DesignRecord(band);
    SumCurves();
    // Selection depends only on the frequency window, so a slot with gain near 0 inside the window
    // is still selected.
    m_nSelected = IsInWindow(dFreq) ? nIndex : -1;
}

void EqFilterModel::SetHighPass1(const double& dFreq, const double& dGain, const double& dQ, const int& nFilterType,
                                 const int& nSlope)
{
    SetCrossover(m_nHighPass1, 0, EQ_PASS_HIGH, dFreq, dGain, dQ, nFilterType, &nSlope);
}

void EqFilterModel::SetLowPass1(const double& dFreq, const double& dGain, const double& dQ, const int& nFilterType,
                                const int& nSlope)
{
    SetCrossover(m_nLowPass1, 1, EQ_PASS_LOW, dFreq, dGain, dQ, nFilterType, &nSlope);
}

void EqFilterModel::SetHighPass2(double dFreq, double dGain, double dQ, int nFilterType)
{
    SetCrossover(m_nHighPass2, 2, EQ_PASS_HIGH, dFreq, dGain, dQ, nFilterType, nullptr);
}

void EqFilterModel::SetLowPass2(double dFreq, double dGain, double dQ, int nFilterType)
{
    SetCrossover(m_nLowPass2, 3, EQ_PASS_LOW, dFreq, dGain, dQ, nFilterType, nullptr);
}

void EqFilterModel::SetEqBypass(const bool& bBypass)
{
    m_bEqBypass = bBypass ? 1 : 0;
    SumCurves();
}

void EqFilterModel::RebuildAll(double dStartFreq)
{
    EqBuildGrid(dStartFreq);
    if (!m_pBands) return;
    DesignActiveBands();
    // Unset slots hold -1, and IsRecordIndex skips them.
    const int slots[EQ_XOVER_SLOTS] = {m_nHighPass1, m_nLowPass1, m_nHighPass2, m_nLowPass2};
    for (int idx : slots)
    {
        if (!IsRecordIndex(idx)) continue;
        EqFilterBand& band = m_pBands[idx];
        if (IsInWindow(band.m_dFreq) && !IsNearZero(band.m_dGain)) DesignRecord(band);
    }
    SumCurves();
}

void EqFilterModel::FreeBands()
{
    if (m_pBands)
    {
        for (int i = 0; i < m_nBandCount + EQ_XOVER_SLOTS; ++i)
        {
            delete[] m_pBands[i].m_pResponse;
            m_pBands[i].m_pResponse = nullptr;
        }
        delete[] m_pBands;
        m_pBands = nullptr;
    }
    delete[] m_pCurve1;
    m_pCurve1 = nullptr;
    delete[] m_pCurve2;
    m_pCurve2 = nullptr;
}

void EqFilterModel::SumCurves()
{
    if (g_dEqStartFreq < 0.0 || !m_pBands || !m_pCurve1 || !m_pCurve2) return;
    auto response = [this](int idx, int k) {
        const double* r = IsRecordIndex(idx) ? m_pBands[idx].m_pResponse : nullptr;
        return r ? r[k] : 0.0;
    };
    // Curve 2 is written only when a second-pair filter is set; otherwise its values are left as
    // they were.
    const bool bSecondPair = m_nHighPass2 >= 0 || m_nLowPass2 >= 0;
    m_dPeak = 0.0;
    for (int k = 0; k < EQ_POINTS; ++k)
    {
        double e = 0.0;
        // Bypass removes the EQ bands from both curves, but the crossover filters still add their
        // responses.
        if (!m_bEqBypass)
            for (int i = 0; i < m_nBandCount; ++i) e += response(i, k);
        double v = e;
        if (m_nHighPass1 >= 0) v += response(m_nHighPass1, k);
        if (m_nLowPass1 >= 0) v += response(m_nLowPass1, k);
        m_pCurve1[k] = v;
        // The peak starts at 0, so curves lying wholly below 0 dB give a peak of 0.
        if (v > m_dPeak) m_dPeak = v;
        if (!bSecondPair) continue;
        v = e;
        if (m_nHighPass2 >= 0) v += response(m_nHighPass2, k);
        if (m_nLowPass2 >= 0) v += response(m_nLowPass2, k);
        m_pCurve2[k] = v;
        if (v > m_dPeak) m_dPeak = v;
    }
}

void EqFilterModel::Select(int nIndex)
{
    m_nSelected = -1;
    if (nIndex >= 0 && nIndex < m_nBandCount)
    {
        m_nSelected = nIndex;
        return;
    }
    const int slots[EQ_XOVER_SLOTS] = {m_nHighPass1, m_nLowPass1, m_nHighPass2, m_nLowPass2};
    for (int j = 0; j < EQ_XOVER_SLOTS; ++j)
        if (nIndex == m_nBandCount + j && slots[j] != -1) m_nSelected = nIndex;
}

const double* EqFilterModel::GetSelectedResponse() const
{
    return IsRecordIndex(m_nSelected) ? m_pBands[m_nSelected].m_pResponse : nullptr;
}

const double* EqFilterModel::GetSecondResponse() const
{
    return (m_nHighPass2 < 0 && m_nLowPass2 < 0) ? nullptr : m_pCurve2;
}

bool EqFilterModel::IsBandFlat(int nIndex) const
{
    return !IsRecordIndex(nIndex) || IsNearZero(m_pBands[nIndex].m_dGain);
}

} // namespace SOUI
