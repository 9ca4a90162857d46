// The equaliser's filter arithmetic: the frequency grid, the peaking and crossover designs
// checked against their analog prototypes at every grid point, the crossover corner levels and
// section coefficients, unsupported slopes and types, the values that must leave a filter flat,
// the Q table and the saturating conversions.
#include "EqAnalog.h"
#include "eq/EqCrossoverDesign.h"
#include "eq/EqFilterDesign.h"
#include "eq/EqGraphLayout.h"
#include "eq/EqQSteps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <vector>

using namespace SOUI;

namespace {

// NaN and Inf are fed in as frequency, gain, Q, grid start and conversion inputs, to pin down what
// each routine does with values that are not finite.
const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();

// A band with its own response buffer.
struct Band
{
    // Record under test. m_pResponse points into resp, so a copied Band still writes to the
    // original's buffer until the copy re-points it, as
    // ResponseCountsAtMostFourSectionsAndNoneBelowZero does.
    EqFilterBand b;
    // Sized to the grid once and never resized, so the pointer taken in the constructor stays
    // valid for the Band's lifetime.
    std::vector<double> resp = std::vector<double>(EQ_POINTS, 0.0);
    // Crossover cases pass only pass, type, slope and frequency, leaving gain and Q at 1.0.
    Band(int pass, int type, int slope, double f, double gain = 1.0, double q = 1.0)
    {
        b.m_nPassType = pass;
        b.m_nFilterType = type;
        b.m_nSlope = slope;
        b.m_dFreq = f;
        b.m_dGain = gain;
        b.m_dQ = q;
        b.m_pResponse = resp.data();
    }
    // Coefficients must be designed before the response is computed, because the response is
    // evaluated from the sections the design wrote.
    void Design()
    {
        EqDesignFilter(b);
        EqComputeResponse(b);
    }
};

// Fills every coefficient with a value no design writes, to see what a design left alone.
void Poison(EqFilterBand& b)
{
    // Each slot gets a distinct value, 1000 + 10·section + index (section 2, index 1 gives 1021),
    // so any single overwritten coefficient shows up in SameSections.
    for (int s = 0; s < EQ_MAX_SECTIONS; ++s)
        for (int i = 0; i < 3; ++i) b.m_aDen[s][i] = b.m_aNum[s][i] = 1000.0 + s * 10 + i;
    // A count of 3 lets tests tell whether a design rewrote the section count or left it alone.
    b.m_nSections = 3;
}

// Compares sections in the half-open range [from, to) with exact equality, because untouched
// coefficients must stay bit-identical, not merely close.
bool SameSections(const EqFilterBand& a, const EqFilterBand& b, int from, int to)
{
    for (int s = from; s < to; ++s)
        for (int i = 0; i < 3; ++i)
            if (a.m_aDen[s][i] != b.m_aDen[s][i] || a.m_aNum[s][i] != b.m_aNum[s][i]) return false;
    return true;
}

class EqMath : public ::testing::Test
{
protected:
    // Fills the shared grid g_adEqGridOmega from 10 Hz once for all EqMath tests. The plain EqGrid
    // test builds its own local grid instead.
    static void SetUpTestSuite() { EqBuildGrid(10.0); }
};

} // namespace

// --- grid ---

TEST(EqGrid, StartsAtTheClampedFrequencyRisesByAConstantRatioAndStaysBelowAQuarterPi)
{
    // Each case pairs a requested start with the start the grid actually uses. Starts are clamped
    // to [10, 20] Hz, NaN and -Inf fall to 10, and Inf goes to 20.
    struct Case
    {
        double start, used;
    } cases[] = {{5, 10}, {10, 10}, {12.5, 12.5}, {20, 20}, {50, 20}, {NaN, 10}, {-Inf, 10}, {Inf, 20}};
    for (const Case& c : cases)
    {
        std::vector<double> w(EQ_POINTS);
        const double used = EqComputeGrid(c.start, w.data());
        EXPECT_EQ(c.used, used) << c.start;
        // Grid values are radians per sample at a 192 kHz rate. For example, 10 Hz gives
        // 2π·10/192000 ≈ 3.27e-4.
        EXPECT_NEAR(2 * EqAnalog::PI * c.used / 192000.0, w[0], 1e-15) << c.start;
        // Points are spaced geometrically. With a 10 Hz start the ratio is 2400^(1/1024) ≈
        // 1.00763, as checked below.
        const double ratio = std::pow(24000.0 / c.used, 1.0 / 1024.0);
        for (int k = 1; k < EQ_POINTS; ++k) ASSERT_NEAR(ratio, w[k] / w[k - 1], 1e-9) << c.start << " at " << k;
        // π/4 is 24 kHz at 192 kHz, since 2π·24000/192000 = π/4, so the grid stays below 24 kHz.
        EXPECT_LT(w[EQ_POINTS - 1], EqAnalog::PI / 4);
        // The last point sits one ratio step below 24 kHz.
        EXPECT_NEAR(24000.0 / ratio, EqAnalog::OmegaToHz(w[EQ_POINTS - 1]), 1e-6) << c.start;
    }
    std::vector<double> w(EQ_POINTS);
    EqComputeGrid(10, w.data());
    EXPECT_NEAR(1.00763, std::pow(24000.0 / 10.0, 1.0 / 1024.0), 1e-5);
    // 24000 / 1.00763 ≈ 23818 Hz for a 10 Hz start.
    EXPECT_NEAR(23818, EqAnalog::OmegaToHz(w[EQ_POINTS - 1]), 1.0);
    EqComputeGrid(20, w.data());
    // With a 20 Hz start the ratio is 1200^(1/1024) ≈ 1.00695, so the top point is ≈ 23834 Hz.
    EXPECT_NEAR(23834, EqAnalog::OmegaToHz(w[EQ_POINTS - 1]), 1.0);
}

// --- peaking ---

TEST_F(EqMath, PeakingResponseIsItsAnalogPrototypeAtEveryGridPoint)
{
    // The last two gains sit just above the thousandth-of-a-decibel threshold below which a
    // peaking band is made flat.
    struct Case
    {
        double f, gain, q;
    } cases[] = {{1000, 6, 1}, {1000, -12, 0.7071}, {40, 3, 4}, {8000, -3, 0.3}, {18000, 12, 10}, {20, 0.002, 1},
                 {250, 0.0015, 20}};
    for (const Case& c : cases)
    {
        // Pass 0 and slope 0 are placeholders; the dispatcher test shows a peaking band is
        // designed whatever its pass value.
        Band band(0, EQ_FILTER_PEAKING, 0, c.f, c.gain, c.q);
        band.Design();
        ASSERT_EQ(1, band.b.m_nSections);
        double worst = 0;
        for (int k = 0; k < EQ_POINTS; ++k)
        {
            const double f = EqAnalog::OmegaToHz(g_adEqGridOmega[k]);
            // Each grid point is mapped back to Hz and compared with the analog peaking curve at
            // the prewarped ratio to the centre. A 1e-6 dB bound means the digital and analog
            // curves coincide after prewarping, not just near the centre.
            const double want = EqAnalog::PeakingDb(c.gain, c.q, EqAnalog::PrewarpedRatio(f, c.f));
            worst = std::max(worst, std::fabs(want - band.resp[k]));
        }
        EXPECT_LT(worst, 1e-6) << c.f << " Hz " << c.gain << " dB Q " << c.q;
        // Evaluating the single section exactly at the centre frequency must return the full gain.
        EXPECT_NEAR(c.gain, EqAnalog::SectionsDb(band.b, 1, c.f), 1e-9);
    }
}

TEST_F(EqMath, PeakingOfSixDbAtOneKilohertzPeaksAtItsGainAndIsFlatAtTheEnds)
{
    Band band(0, EQ_FILTER_PEAKING, 0, 1000, 6, 1);
    band.Design();
    // Linear scan for the grid point nearest 1000 Hz. No grid point is exactly 1000 Hz, which is
    // why the peak is checked to 1e-4 rather than exactly.
    int nearest = 0;
    for (int k = 0; k < EQ_POINTS; ++k)
        if (std::fabs(EqAnalog::OmegaToHz(g_adEqGridOmega[k]) - 1000) <
            std::fabs(EqAnalog::OmegaToHz(g_adEqGridOmega[nearest]) - 1000))
            nearest = k;
    EXPECT_NEAR(6.0, band.resp[nearest], 1e-4);
    // At about 10 Hz and 23.8 kHz, a Q 1 bell centred at 1 kHz has decayed to within 0.02 dB of
    // flat.
    EXPECT_NEAR(0.0, band.resp[0], 0.02);
    EXPECT_NEAR(0.0, band.resp[EQ_POINTS - 1], 0.02);
}

TEST_F(EqMath, GainWithinAThousandthOfADecibelIsFlat)
{
    // A gain of 0.0005 dB yields a response of exactly zero everywhere, while 0.002 dB gives a
    // real bump of almost its full height. The flat threshold therefore lies between the two.
    Band flat(0, EQ_FILTER_PEAKING, 0, 1000, 0.0005, 1);
    flat.Design();
    for (double v : flat.resp) ASSERT_EQ(0.0, v);
    Band small(0, EQ_FILTER_PEAKING, 0, 1000, 0.002, 1);
    small.Design();
    EXPECT_GT(*std::max_element(small.resp.begin(), small.resp.end()), 0.0019);
}

// --- crossovers ---

namespace {

// lowDb is the low-pass prototype for a slope and frequency ratio; the high-pass is read from it
// at the reciprocal ratio. cornerDb is indexed by slope/6 − 1.
struct Family
{
    int type;
    const char* name;
    double (*lowDb)(int slope, double w);
    double cornerDb[8]; // level at the corner, 6 to 48 dB per octave
};

// Turns a slope in dB per octave into a filter order, 6 dB per order; Linkwitz-Riley takes the
// slope directly.
double ButterworthBySlope(int slope, double w) { return EqAnalog::ButterworthLowDb(slope / 6, w); }
double BesselBySlope(int slope, double w) { return EqAnalog::BesselLowDb(slope / 6, w); }

// Butterworth is −3.01 dB at the corner for every order, Bessel drops further as the order rises,
// and Linkwitz-Riley is −6.02 dB except at 6 dB per octave.
const Family FAMILIES[] = {
    {EQ_FILTER_BUTTERWORTH, "Butterworth", ButterworthBySlope, {-3.01, -3.01, -3.01, -3.01, -3.01, -3.01, -3.01, -3.01}},
    {EQ_FILTER_BESSEL, "Bessel", BesselBySlope, {-3.01, -4.77, -6.75, -7.53, -9.43, -9.92, -11.80, -12.16}},
    {EQ_FILTER_LINKWITZ_RILEY, "Linkwitz-Riley", EqAnalog::LinkwitzRileyLowDb,
     {-3.01, -6.02, -6.02, -6.02, -6.02, -6.02, -6.02, -6.02}},
};

} // namespace

TEST_F(EqMath, CrossoverResponsesAreTheirAnalogPrototypesAtEveryGridPoint)
{
    for (const Family& fam : FAMILIES)
        for (int pass : {EQ_PASS_HIGH, EQ_PASS_LOW})
            for (int slope = 6; slope <= 48; slope += 6)
                for (double corner : {50.0, 1000.0, 15000.0})
                {
                    Band band(pass, fam.type, slope, corner);
                    band.Design();
                    // One biquad per pair of poles plus one first-order section for an odd order,
                    // i.e. (order+1)/2: 30 dB is order 5, giving 3 sections, and 48 dB gives 4.
                    // Linkwitz-Riley 12 is the exception, built from two first-order sections.
                    const int sections = (fam.type == EQ_FILTER_LINKWITZ_RILEY && slope == 12) ? 2 : (slope / 6 + 1) / 2;
                    ASSERT_EQ(sections, band.b.m_nSections) << fam.name << " " << slope;
                    double worst = 0;
                    for (int k = 0; k < EQ_POINTS; ++k)
                    {
                        const double w = EqAnalog::PrewarpedRatio(EqAnalog::OmegaToHz(g_adEqGridOmega[k]), corner);
                        // A high-pass is the low-pass prototype evaluated at 1/w.
                        const double want = fam.lowDb(slope, pass == EQ_PASS_LOW ? w : 1.0 / w);
                        worst = std::max(worst, std::fabs(want - band.resp[k]));
                    }
                    EXPECT_LT(worst, 1e-6) << fam.name << (pass == EQ_PASS_LOW ? " low " : " high ") << slope
                                           << " dB/oct at " << corner << " Hz";
                }
}

TEST_F(EqMath, CrossoverLevelAtTheCornerIsTheSameAtAnyFrequency)
{
    for (const Family& fam : FAMILIES)
        for (int pass : {EQ_PASS_HIGH, EQ_PASS_LOW})
            for (int slope = 6; slope <= 48; slope += 6)
                for (double corner : {20.0, 440.0, 20000.0, 60000.0})
                {
                    Band band(pass, fam.type, slope, corner);
                    band.Design();
                    // A tolerance of 0.005 dB covers the two-decimal rounding of the cornerDb
                    // table.
                    EXPECT_NEAR(fam.cornerDb[slope / 6 - 1], EqAnalog::SectionsDb(band.b, band.b.m_nSections, corner),
                                0.005)
                        << fam.name << " " << slope << " at " << corner;
                }
}

// At z = 1 (0 Hz) a section's gain is Σb/Σa, and at z = −1 (96 kHz, half the 192 kHz rate) it is
// (b0−b1+b2)/(a0−a1+a2). Low-pass sections must be unity at the first point and zero at the
// second; high-pass sections the reverse.
TEST_F(EqMath, EverySectionPassesOrBlocksTheEndsOfTheBand)
{
    for (const Family& fam : FAMILIES)
        for (int slope = 6; slope <= 48; slope += 6)
        {
            Band low(EQ_PASS_LOW, fam.type, slope, 3000), high(EQ_PASS_HIGH, fam.type, slope, 3000);
            low.Design();
            high.Design();
            for (int s = 0; s < low.b.m_nSections; ++s)
            {
                const double* b = low.b.m_aNum[s];
                const double* a = low.b.m_aDen[s];
                EXPECT_NEAR(a[0] + a[1] + a[2], b[0] + b[1] + b[2], 1e-12); // unity at 0 Hz
                EXPECT_NEAR(0.0, b[0] - b[1] + b[2], 1e-12);                 // blocks 96 kHz
                // a0 is normalised to exactly 1, which the alternating-sum checks rely on.
                EXPECT_EQ(1.0, a[0]);
            }
            for (int s = 0; s < high.b.m_nSections; ++s)
            {
                const double* b = high.b.m_aNum[s];
                const double* a = high.b.m_aDen[s];
                EXPECT_NEAR(0.0, b[0] + b[1] + b[2], 1e-12);
                EXPECT_NEAR(1.0 - a[1] + a[2], b[0] - b[1] + b[2], 1e-12);
                EXPECT_EQ(1.0, a[0]);
            }
        }
}

TEST_F(EqMath, BesselConstantsAreTheRealPartsOfTheNormalisedBesselPoles)
{
    // Check the design's literals through the sections they produce: a Bessel low-pass at
    // 48 kHz (K = 1, W = 2) has a second-order section a2 = (4 - 2q + 4)/(2q + 8) for its
    // constant q = 4|Re p|, and a first-order one a1 = (2r - 2)/(2r + 2) for its pole scale r.
    for (int order = 2; order <= 8; ++order)
    {
        // Order n is requested as slope 6n. 48 kHz is a quarter of the 192 kHz rate, so the
        // prewarp constant is tan(π/4) = 1.
        Band band(EQ_PASS_LOW, EQ_FILTER_BESSEL, order * 6, 48000);
        band.Design();
        std::vector<double> want;
        double r = 0;
        // Only the real pole of an odd order yields r; each complex pair yields one biquad
        // constant.
        for (const EqAnalog::BesselPole& p : EqAnalog::BesselPoles(order))
            if (p.im == 0.0) r = std::fabs(p.re);
            else want.push_back(4 * std::fabs(p.re));
        std::vector<double> got;
        double gotR = 0;
        for (int s = 0; s < band.b.m_nSections; ++s)
        {
            const double* a = band.b.m_aDen[s];
            // A first-order section is recognised by a2 of exactly 0. The two formulas invert the
            // ones in the comment above: r = (1+a1)/(1−a1) and q = (8−8a2)/(2+2a2).
            if (a[2] == 0.0) gotR = (2 + 2 * a[1]) / (2 - 2 * a[1]);
            else got.push_back((8 - 8 * a[2]) / (2 + 2 * a[2]));
        }
        // Sorting both lists removes any dependence on the order in which sections are stored.
        std::sort(want.begin(), want.end());
        std::sort(got.begin(), got.end());
        ASSERT_EQ(want.size(), got.size()) << order;
        for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(want[i], got[i], 1e-9) << order;
        // Only odd orders have a real pole and therefore a first-order section to check.
        if (order % 2)
        {
            EXPECT_NEAR(r, gotR, 1e-9) << order;
        }
    }
}

TEST_F(EqMath, CrossoverSectionsHaveTheWorkedCoefficients)
{
    struct Case
    {
        int pass, type, slope;
        double f;
        int section;
        // Expected a1 and a2 of the denominator and b0 and b1 of the numerator of one section. For
        // the high-pass rows the same denominator appears with b1 negated where K = 1.
        double a1, a2, b0, b1;
    } cases[] = {
        {EQ_PASS_LOW, EQ_FILTER_BUTTERWORTH, 12, 1000, 0, -1.95372795, 0.95477456, 0.000261652695, 0.00052330539},
        {EQ_PASS_LOW, EQ_FILTER_BUTTERWORTH, 6, 1000, 0, -0.967799089, 0, 0.0161004555, 0.0161004555},
        {EQ_PASS_LOW, EQ_FILTER_BUTTERWORTH, 6, 48000, 0, 0, 0, 0.5, 0.5},
        {EQ_PASS_LOW, EQ_FILTER_BUTTERWORTH, 12, 48000, 0, 0, 0.171572875, 0.292893219, 0.585786438},
        {EQ_PASS_LOW, EQ_FILTER_BESSEL, 18, 48000, 1, -0.0300782719, 0, 0.484960864, 0.484960864},
        {EQ_PASS_HIGH, EQ_FILTER_BUTTERWORTH, 6, 48000, 0, 0, 0, 0.5, -0.5},
        {EQ_PASS_HIGH, EQ_FILTER_BUTTERWORTH, 12, 48000, 0, 0, 0.171572875, 0.292893219, -0.585786438},
        {EQ_PASS_HIGH, EQ_FILTER_BESSEL, 18, 48000, 1, 0.0300782719, 0, 0.484960864, -0.484960864},
        {EQ_PASS_HIGH, EQ_FILTER_BUTTERWORTH, 12, 1000, 0, -1.95372795, 0.95477456, 0.977125627, -1.95425125},
    };
    for (const Case& c : cases)
    {
        // Butterworth 12 dB at 48 kHz worked through: with K = 1 and Q = 1/√2 the normaliser is
        // 2+√2 ≈ 3.41421, so b0 = 1/3.41421 ≈ 0.292893 and a2 = (2−√2)/3.41421 ≈ 0.171573.
        Band band(c.pass, c.type, c.slope, c.f);
        band.Design();
        // For Bessel 18 dB the first-order section is section 1, after the biquad. Its a1 of
        // −0.0300783 corresponds to r = (1+a1)/(1−a1) ≈ 0.9416.
        const double* a = band.b.m_aDen[c.section];
        const double* b = band.b.m_aNum[c.section];
        const double tol = 1e-8;
        EXPECT_NEAR(c.a1, a[1], tol) << c.slope << " at " << c.f;
        EXPECT_NEAR(c.a2, a[2], tol) << c.slope << " at " << c.f;
        EXPECT_NEAR(c.b0, b[0], tol) << c.slope << " at " << c.f;
        EXPECT_NEAR(c.b1, b[1], tol) << c.slope << " at " << c.f;
    }
    // This is K for 1 kHz at 192 kHz. The first-order 1 kHz row follows from it: b0 = K/(1+K) ≈
    // 0.0161005 and a1 = (K−1)/(K+1) ≈ −0.967799.
    EXPECT_NEAR(0.0163639221, std::tan(EqAnalog::PI * 1000 / 192000), 1e-10);
}

TEST_F(EqMath, LinkwitzRileyTwelveIsTwoIdenticalFirstOrderSections)
{
    Band six(EQ_PASS_LOW, EQ_FILTER_LINKWITZ_RILEY, 6, 2000), twelve(EQ_PASS_LOW, EQ_FILTER_LINKWITZ_RILEY, 12, 2000);
    six.Design();
    twelve.Design();
    EXPECT_EQ(1, six.b.m_nSections);
    // An a2 of 0 marks the only section of the 6 dB design as first-order.
    EXPECT_EQ(0.0, six.b.m_aDen[0][2]);
    EXPECT_EQ(2, twelve.b.m_nSections);
    // Linkwitz-Riley 12 consists of two identical copies of the Linkwitz-Riley 6 section.
    EXPECT_TRUE(SameSections(twelve.b, six.b, 0, 1));
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(twelve.b.m_aDen[0][i], twelve.b.m_aDen[1][i]);
        EXPECT_EQ(twelve.b.m_aNum[0][i], twelve.b.m_aNum[1][i]);
    }
}

TEST_F(EqMath, UnsupportedSlopesCountOneSectionAndWriteNoCoefficient)
{
    for (int pass : {EQ_PASS_HIGH, EQ_PASS_LOW})
        for (int type = 0; type <= 2; ++type)
            for (int slope : {0, 5, 7, 13, 47, 49, 54, -5, INT_MIN})
            {
                Band band(pass, type, slope, 1000);
                Poison(band.b);
                const EqFilterBand before = band.b;
                EqDesignFilter(band.b);
                EXPECT_EQ(1, band.b.m_nSections) << slope;
                EXPECT_TRUE(SameSections(band.b, before, 0, EQ_MAX_SECTIONS)) << slope;
                EXPECT_EQ(slope, band.b.m_nSlope);
            }
}

TEST_F(EqMath, ANegativeSlopeDesignsWhatItsMagnitudeDoes)
{
    for (int pass : {EQ_PASS_HIGH, EQ_PASS_LOW})
    {
        // Only the magnitude of the slope is used for the design. 24 dB is order 4, so only
        // sections 0 and 1 are compared.
        Band neg(pass, EQ_FILTER_BESSEL, -24, 700), pos(pass, EQ_FILTER_BESSEL, 24, 700);
        neg.Design();
        pos.Design();
        EXPECT_EQ(pos.b.m_nSections, neg.b.m_nSections);
        EXPECT_TRUE(SameSections(neg.b, pos.b, 0, 2));
        EXPECT_EQ(-24, neg.b.m_nSlope);
    }
}

TEST_F(EqMath, ALowerSlopeRewritesOnlyTheSectionsItNeeds)
{
    Band band(EQ_PASS_HIGH, EQ_FILTER_BUTTERWORTH, 48, 1000);
    band.Design();
    const EqFilterBand before = band.b;
    // Going from 48 dB (four sections) to 12 dB rewrites section 0 and sets the count to 1.
    // Sections 1 to 3 keep their stale values and are ignored only because of the count.
    band.b.m_nSlope = 12;
    EqDesignFilter(band.b);
    EXPECT_EQ(1, band.b.m_nSections);
    EXPECT_FALSE(SameSections(band.b, before, 0, 1));
    EXPECT_TRUE(SameSections(band.b, before, 1, 4));
}

// --- the dispatcher ---

TEST_F(EqMath, TypesThatDesignNothingLeaveTheBandAsItWas)
{
    struct Case
    {
        int pass, type;
    } cases[] = {{0, EQ_FILTER_BESSEL}, {3, EQ_FILTER_BESSEL}, {EQ_PASS_LOW, 4}, {EQ_PASS_HIGH, -1}};
    for (const Case& c : cases)
    {
        Band band(c.pass, c.type, 24, 1000);
        Poison(band.b);
        const EqFilterBand before = band.b;
        EqDesignFilter(band.b);
        EXPECT_EQ(3, band.b.m_nSections) << c.pass << "/" << c.type;
        EXPECT_TRUE(SameSections(band.b, before, 0, EQ_MAX_SECTIONS));
    }
    for (int pass : {0, 1, 2, 7})
    {
        // A peaking band is designed for any pass value and rewrites only section 0 and the count.
        Band band(pass, EQ_FILTER_PEAKING, 0, 1000, 6, 1);
        Poison(band.b);
        // A count of 4 makes the rewrite down to 1 visible.
        band.b.m_nSections = 4;
        const EqFilterBand before = band.b;
        EqDesignFilter(band.b);
        EXPECT_EQ(1, band.b.m_nSections) << pass;
        EXPECT_TRUE(SameSections(band.b, before, 1, 4));
    }
}

TEST_F(EqMath, ValuesNoFilterCanBeDesignedFromLeaveItFlat)
{
    struct Case
    {
        int pass, type;
        double f, gain, q;
    } cases[] = {
        {0, EQ_FILTER_PEAKING, 1000, 6, 0},      {0, EQ_FILTER_PEAKING, 1000, 6, -1},
        {0, EQ_FILTER_PEAKING, 0, 6, 1},         {0, EQ_FILTER_PEAKING, -50, 6, 1},
        {0, EQ_FILTER_PEAKING, 96000, 6, 1},     {0, EQ_FILTER_PEAKING, 1e9, 6, 1},
        {0, EQ_FILTER_PEAKING, NaN, 6, 1},       {0, EQ_FILTER_PEAKING, 1000, NaN, 1},
        {0, EQ_FILTER_PEAKING, 1000, Inf, 1},    {0, EQ_FILTER_PEAKING, 1000, 6, NaN},
        {0, EQ_FILTER_PEAKING, 1000, 6, Inf},    {EQ_PASS_LOW, EQ_FILTER_BUTTERWORTH, 0, 1, 1},
        {EQ_PASS_HIGH, EQ_FILTER_BESSEL, 96000, 1, 1}, {EQ_PASS_HIGH, EQ_FILTER_LINKWITZ_RILEY, -Inf, 1, 1},
        {EQ_PASS_LOW, EQ_FILTER_BUTTERWORTH, NaN, 1, 1},
    };
    for (const Case& c : cases)
    {
        Band band(c.pass, c.type, 24, c.f, c.gain, c.q);
        Poison(band.b);
        band.Design();
        EXPECT_EQ(0, band.b.m_nSections) << c.f << " Hz " << c.gain << " dB Q " << c.q;
        for (double v : band.resp) ASSERT_EQ(0.0, v) << c.f << " Hz " << c.gain << " dB Q " << c.q;
    }
}

TEST_F(EqMath, ARecordNoDesignHasFilledRespondsFlat)
{
    EqFilterBand fresh;
    EXPECT_EQ(0, fresh.m_nSlope);
    EXPECT_EQ(0, fresh.m_nSections);
    // A fresh record holds identity sections: a0 and b0 of 1 with the other four values summing to
    // zero.
    for (int s = 0; s < EQ_MAX_SECTIONS; ++s)
    {
        EXPECT_EQ(1.0, fresh.m_aDen[s][0]);
        EXPECT_EQ(1.0, fresh.m_aNum[s][0]);
        EXPECT_EQ(0.0, fresh.m_aDen[s][1] + fresh.m_aDen[s][2] + fresh.m_aNum[s][1] + fresh.m_aNum[s][2]);
    }
    // A crossover whose slope was never set designs a single identity section.
    Band xover(EQ_PASS_LOW, EQ_FILTER_BUTTERWORTH, EqFilterBand().m_nSlope, 1000);
    xover.Design();
    EXPECT_EQ(1, xover.b.m_nSections);
    for (double v : xover.resp) ASSERT_NEAR(0.0, v, 1e-12);
}

TEST_F(EqMath, ResponseCountsAtMostFourSectionsAndNoneBelowZero)
{
    Band four(EQ_PASS_HIGH, EQ_FILTER_BUTTERWORTH, 48, 500);
    four.Design();
    // The copy still points at four.resp, so it is given its own buffer before writing. Otherwise
    // the comparison below would compare a buffer with itself.
    Band more = four;
    more.resp.assign(EQ_POINTS, 0.0);
    more.b.m_pResponse = more.resp.data();
    // The section count is clamped to four for the response: 9 produces the same curve as 4, and 0
    // or a negative count produces an all-zero response.
    more.b.m_nSections = 9;
    EqComputeResponse(more.b);
    EXPECT_EQ(four.resp, more.resp);
    for (int n : {0, -3, INT_MIN})
    {
        more.b.m_nSections = n;
        EqComputeResponse(more.b);
        for (double v : more.resp) ASSERT_EQ(0.0, v) << n;
    }
    EqFilterBand noBuffer = four.b;
    noBuffer.m_pResponse = nullptr;
    EqComputeResponse(noBuffer); // nothing to write to: nothing happens
}

// --- Q table ---

TEST(EqQ, NearestStepIsTheClosestEntryAndTheLowerOneOnATie)
{
    struct Case
    {
        // Keys index g_awEqQSteps by nearest entry, with ties going to the lower index.
        unsigned key;
        int step;
    } cases[] = {{0, 0},     {40, 0},    {41, 0},     {43, 1},     {205, 28},  {206, 29},
                 {1375, 61}, {1376, 62}, {12800, 100}, {13000, 100}, {65535, 100}};
    for (const Case& c : cases) EXPECT_EQ(c.step, FindNearestQStep(static_cast<unsigned short>(c.key))) << c.key;
    // Exhaustive check over every 16-bit key against a linear scan. Its strict < keeps the first,
    // lowest index on a tie.
    for (unsigned key = 0; key <= 65535; ++key)
    {
        int best = 0;
        for (int i = 1; i < EQ_Q_STEPS; ++i)
            if (std::abs((int)g_awEqQSteps[i] - (int)key) < std::abs((int)g_awEqQSteps[best] - (int)key)) best = i;
        ASSERT_EQ(best, FindNearestQStep(static_cast<unsigned short>(key))) << key;
    }
}

TEST(EqQ, KeyIsQTimesThreeHundredHeldWithinSixteenBits)
{
    struct Case
    {
        // The key is q·300 truncated and saturated to [0, 65535]. For example, 0.7071·300 = 212.13
        // gives 212, and 0.29·300 computes just below 87, giving 86. 218.45·300 = 65535 exactly,
        // while 218.46 overshoots and is clamped. Negative values and NaN give 0, and Inf gives
        // 65535.
        double q;
        unsigned key;
    } cases[] = {{0.29, 86},     {1.0, 300},     {0.7071, 212}, {0.0, 0},     {-1.0, 0},
                 {218.45, 65535}, {218.46, 65535}, {1e9, 65535},  {Inf, 65535}, {NaN, 0}};
    for (const Case& c : cases) EXPECT_EQ(c.key, EqQKey(c.q)) << c.q;
}

TEST(EqNumeric, DoublesBecomeIntsTowardZeroWithinTheirRange)
{
    struct Case
    {
        // Both conversions truncate toward zero (−2.9 becomes −2) and send NaN to 0. The int
        // conversion saturates at INT_MIN and INT_MAX, the pixel one at ±EQ_PIXEL_LIMIT. The last
        // two cases truncate onto INT_MAX and INT_MIN exactly, at the edge of the int range.
        double v;
        int i, px;
    } cases[] = {{2.9, 2, 2},
                 {-2.9, -2, -2},
                 {NaN, 0, 0},
                 {1e300, INT_MAX, EQ_PIXEL_LIMIT},
                 {-1e300, INT_MIN, -EQ_PIXEL_LIMIT},
                 {Inf, INT_MAX, EQ_PIXEL_LIMIT},
                 {-Inf, INT_MIN, -EQ_PIXEL_LIMIT},
                 {2147483647.5, INT_MAX, EQ_PIXEL_LIMIT},
                 {-2147483648.5, INT_MIN, -EQ_PIXEL_LIMIT}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.i, EqTruncToInt(c.v)) << c.v;
        EXPECT_EQ(c.px, EqTruncToPixel(c.v)) << c.v;
    }
}
