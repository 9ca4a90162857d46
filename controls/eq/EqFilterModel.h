#pragma once
// The equaliser model: EQ bands followed by four crossover filters (first high-pass, first
// low-pass, second high-pass, second low-pass), each with its response on the grid, and two
// summed curves: the EQ bands with the first crossover pair, and with the second pair.
//
// The model owns its storage (the records, one response per record, the two curves): allocated by
// CreateBands, released by FreeBands and by the destructor. The operations that work on the
// records do nothing on a model without storage.
#include "eq/EqFilterBand.h"

namespace SOUI {

class EqFilterModel
{
public:
    EqFilterModel();
    ~EqFilterModel();
    EqFilterModel(const EqFilterModel&) = delete;
    EqFilterModel& operator=(const EqFilterModel&) = delete;

    // Gives the model nCount EQ bands from the records (type, pass, frequency, gain, Q and the
    // reserved value are copied) and four crossover slots, designs the bands that are not flat
    // and sums the curves; returns 1. Storage held before is freed first and the crossover slots
    // start unset. Allocation failures are raised (std::bad_alloc, or std::bad_array_new_length
    // for a negative count).
    int CreateBands(const EqFilterBand* pRecords, int nCount);
    // Reloads the EQ bands from nCount records; 0 (nothing changed) without storage or when the
    // count is not the band count.
    int LoadBands(const EqFilterBand* pRecords, int nCount);
    // Sets record nIndex (0 to band count + 3) from the record; 1 when the curves were summed
    // again, 0 when the band stays flat or the index names no record.
    int SetBand(const EqFilterBand& record, int nIndex);
    void SetHighPass1(const double& dFreq, const double& dGain, const double& dQ, const int& nFilterType,
                      const int& nSlope);
    void SetLowPass1(const double& dFreq, const double& dGain, const double& dQ, const int& nFilterType,
                     const int& nSlope);
    // The second pair takes no slope: the record keeps the slope it has.
    void SetHighPass2(double dFreq, double dGain, double dQ, int nFilterType);
    void SetLowPass2(double dFreq, double dGain, double dQ, int nFilterType);
    void SetEqBypass(const bool& bBypass);
    // Builds the grid (first call in the process only), designs every active filter, sums.
    void RebuildAll(double dStartFreq);
    void FreeBands();

    // Recomputes both curves and m_dPeak (nothing while the grid is not built).
    void SumCurves();
    // Selects an EQ band, or a crossover slot that is set; anything else selects none (-1).
    void Select(int nIndex);

    // --- queries ---
    EqFilterBand* GetBands() const { return m_pBands; }
    int GetCount() const { return m_nBandCount; }
    int GetSelected() const { return m_nSelected; }
    const double* GetTotalResponse() const { return m_pCurve1; }
    // The selected filter's response; null when none is selected.
    const double* GetSelectedResponse() const;
    // Curve 2; null while neither filter of the second pair is set.
    const double* GetSecondResponse() const;
    bool IsBypassed() const { return m_bEqBypass != 0; }
    // A gain strictly within 0.01 dB of 0 (a record that does not exist counts as flat).
    bool IsBandFlat(int nIndex) const;
    bool HasStorage() const { return m_pBands != nullptr; }
    // Whether nIndex names a record of the storage.
    bool IsRecordIndex(int nIndex) const { return m_pBands && nIndex >= 0 && nIndex < m_nBandCount + EQ_XOVER_SLOTS; }

    EqFilterBand* m_pBands;
    int m_nHighPass1;
    int m_nLowPass1;
    int m_nHighPass2;
    int m_nLowPass2;
    int m_nBandCount;
    double* m_pCurve1;
    double* m_pCurve2;
    int m_nSelected;
    double m_dPeak;
    unsigned char m_bEqBypass;

private:
    void SetCrossover(int& nIndexField, int nSlot, int nPassType, double dFreq, double dGain, double dQ,
                      int nFilterType, const int* pSlope);
    void DesignActiveBands();
    void DesignRecord(EqFilterBand& band);
};

} // namespace SOUI
