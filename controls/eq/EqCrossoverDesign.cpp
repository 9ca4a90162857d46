#include "eq/EqCrossoverDesign.h"

#include "eq/EqFilterDesign.h"

#include <cmath>

namespace SOUI {

namespace {

// One section of a cascade: a second-order section with damping c (prototype
// 1/(s^2 + c s + 1), c = 1/Q), or a first-order section with pole factor r.
struct Section
{
    bool bFirstOrder;
    double dValue; // damping c, or factor r
};

struct Cascade
{
    int nCount;
    Section aSec[EQ_MAX_SECTIONS];
};

const Section FIRST = {true, 1.0};
Section Damp(double c) { return Section{false, c}; }
Section First(double r) { return Section{true, r}; }

// The tables hold the constants as fixed literals (not derived at run time). The low-pass forms
// take the same dampings; their 2/Q constants are exactly twice these literals.
const Cascade BUTTERWORTH[8] = {
    {1, {FIRST}},
    {1, {Damp(1.41421356237309)}},
    {2, {Damp(1), FIRST}},
    {2, {Damp(0.76536686473018), Damp(1.84775906502257)}},
    {3, {Damp(0.618033988749893), Damp(1.61803398874989), FIRST}},
    {3, {Damp(0.51763809020504), Damp(1.41421356237309), Damp(1.93185165257814)}},
    {4, {Damp(0.44504186791263), Damp(1.24697960371747), Damp(1.80193773580484), FIRST}},
    {4, {Damp(0.39018064403226), Damp(1.1111404660392), Damp(1.66293922460509), Damp(1.96157056080646)}},
};

// Bessel: the real parts of the pole pairs only (the pairs keep their corner at f); the odd
// orders end with a first-order section whose corner moves by its factor.
const Cascade BESSEL[8] = {
    {1, {FIRST}},
    {1, {Damp(1.73205080756888)}},
    {2, {Damp(1.49128077169616), First(0.94160002653321)}},
    {2, {Damp(1.31442234334377), Damp(1.80951759357649)}},
    {3, {Damp(1.7031072387376), Damp(1.18115188922384), First(0.92644207738776)}},
    {3, {Damp(1.81878136609445), Damp(1.59930837166566), Damp(1.07710536333862)}},
    {4, {Damp(1.76000586830467), Damp(1.50547108681864), Damp(0.993383451334464), First(0.919487155649029)}},
    {4, {Damp(1.81936630933058), Damp(1.69465016047187), Damp(1.42227636169708), Damp(0.92434808250642)}},
};

// Linkwitz-Riley: two Butterworth cascades in a row (the 36 dB one as 4th by 2nd order), the
// 6 dB one the Butterworth section alone.
const Cascade LINKWITZ_RILEY[8] = {
    {1, {FIRST}},
    {2, {FIRST, FIRST}},
    {2, {Damp(1.41421356237309), FIRST}},
    {2, {Damp(1.41421356237309), Damp(1.41421356237309)}},
    {3, {Damp(0.76536686473018), Damp(1.84775906502257), FIRST}},
    {3, {Damp(0.76536686473018), Damp(1.84775906502257), Damp(1.41421356237309)}},
    {4, {Damp(0.51763809020504), Damp(1.41421356237309), Damp(1.93185165257814), FIRST}},
    {4, {Damp(0.76536686473018), Damp(1.84775906502257), Damp(0.76536686473018), Damp(1.84775906502257)}},
};

void Design(EqFilterBand& b, const Cascade* table, bool bHighPass)
{
    const double K = std::tan(b.m_dFreq * 6.283185307179586 / EQ_SAMPLE_RATE * 0.5);
    const double W = K + K;
    const double X = K * W;
    b.m_nSections = 1;
    const int slope = b.m_nSlope;
    if (slope < -48 || slope > 48) return; // also the most negative int
    const int n = slope < 0 ? -slope : slope;
    if (n < 6 || n % 6 != 0) return;
    const Cascade& c = table[n / 6 - 1];
    for (int s = 0; s < c.nCount; ++s)
    {
        const Section& sec = c.aSec[s];
        double* den = b.m_aDen[s];
        double* num = b.m_aNum[s];
        if (bHighPass)
        {
            if (sec.bFirstOrder) EqSectionHighPass1(den, num, W, X, sec.dValue);
            else EqSectionHighPass2(den, num, W, X, sec.dValue);
        }
        else
        {
            if (sec.bFirstOrder) EqSectionLowPass1(den, num, W, sec.dValue);
            else EqSectionLowPass2(den, num, W, sec.dValue);
        }
    }
    b.m_nSections = c.nCount;
}

} // namespace

void EqDesignLowPassButterworth(EqFilterBand& band) { Design(band, BUTTERWORTH, false); }
void EqDesignLowPassBessel(EqFilterBand& band) { Design(band, BESSEL, false); }
void EqDesignLowPassLinkwitzRiley(EqFilterBand& band) { Design(band, LINKWITZ_RILEY, false); }
void EqDesignHighPassButterworth(EqFilterBand& band) { Design(band, BUTTERWORTH, true); }
void EqDesignHighPassBessel(EqFilterBand& band) { Design(band, BESSEL, true); }
void EqDesignHighPassLinkwitzRiley(EqFilterBand& band) { Design(band, LINKWITZ_RILEY, true); }

void EqDesignCrossover(EqFilterBand& band)
{
    static const Cascade* const TABLES[3] = {BUTTERWORTH, BESSEL, LINKWITZ_RILEY};
    if (band.m_nFilterType < EQ_FILTER_BUTTERWORTH || band.m_nFilterType > EQ_FILTER_LINKWITZ_RILEY) return;
    if (band.m_nPassType != EQ_PASS_HIGH && band.m_nPassType != EQ_PASS_LOW) return;
    Design(band, TABLES[band.m_nFilterType], band.m_nPassType == EQ_PASS_HIGH);
}

} // namespace SOUI
