// The equaliser model: summed curves against the analog prototypes of their filters, bypass and
// peak, the band and crossover setters with their activity rules, selection, loading, creating
// and freeing storage, and a model without storage.
#include "EqAnalog.h"
#include "eq/EqFilterDesign.h"
#include "eq/EqFilterModel.h"
#include "EqTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <vector>

using namespace SOUI;

namespace {

// A frequency or gain that fails every comparison, used in the crossover cases.
const double NaN = std::numeric_limits<double>::quiet_NaN();

// True only if every one of the EQ_POINTS values is exactly zero; a response still all zero was
// never evaluated.
bool AllZero(const double* p)
{
    for (int k = 0; k < EQ_POINTS; ++k)
        if (p[k] != 0.0) return false;
    return true;
}

double HzAt(int k) { return EqAnalog::OmegaToHz(g_adEqGridOmega[k]); }
// The analog peaking prototype at grid point k for a band at f Hz, using the prewarped frequency
// ratio so it matches the digital design.
double PeakDb(double f, double gain, double q, int k) { return EqAnalog::PeakingDb(gain, q, EqAnalog::PrewarpedRatio(HzAt(k), f)); }

class EqModel : public ::testing::Test
{
protected:
    // The grid is built once, starting at 10 Hz; a later build with another start would not move
    // it, so every test sees the same points.
    static void SetUpTestSuite() { EqBuildGrid(10.0); }
    void SetUp() override
    {
        // With three bands, records 3 to 6 are the crossover slots: high-pass 1, low-pass 1,
        // high-pass 2 and low-pass 2 in that order.
        const EqFilterBand bands[3] = {Peak(100, 6, 1), Peak(1000, -4, 2), Peak(5000, 0, 1)};
        m.CreateBands(bands, 3);
    }
    // The EQ bands' sum at grid point k, from their analog prototypes.
    static double EqSumDb(int k) { return PeakDb(100, 6, 1, k) + PeakDb(1000, -4, 2, k); }

    EqFilterModel m;
};

} // namespace

TEST_F(EqModel, EachCurveIsTheBandsInSeriesWithOneCrossoverPair)
{
    const double gain = 1, q = 1;
    const int type = EQ_FILTER_BUTTERWORTH, slope = 24, lrType = EQ_FILTER_LINKWITZ_RILEY;
    m.SetHighPass1(50.0, gain, q, type, slope);
    m.SetLowPass1(15000.0, gain, q, lrType, slope);
    m.RebuildAll(10);
    double worst = 0;
    for (int k = 0; k < EQ_POINTS; ++k)
    {
        const double w = EqAnalog::PrewarpedRatio(HzAt(k), 50), v = EqAnalog::PrewarpedRatio(HzAt(k), 15000);
        // Slope 24 gives a fourth-order Butterworth. The high-pass is the low-pass prototype
        // evaluated at the reciprocal ratio 1/w. The Linkwitz-Riley term takes the slope itself.
        const double want = EqSumDb(k) + EqAnalog::ButterworthLowDb(4, 1 / w) + EqAnalog::LinkwitzRileyLowDb(24, v);
        worst = std::max(worst, std::fabs(want - m.m_pCurve1[k]));
    }
    EXPECT_LT(worst, 1e-6);
    // No second-pair filter is set yet, so there is no second response.
    EXPECT_EQ(nullptr, m.GetSecondResponse());

    // Only the second low-pass set: curve 2 is the bands and that filter; curve 1 keeps the
    // first pair. The second pair takes no slope, so a record whose slope was never set stays
    // flat rather than reading a value nobody wrote.
    m.SetLowPass2(3000, 1, 1, EQ_FILTER_BUTTERWORTH);
    // Slot 6 keeps slope 0, so that low-pass adds nothing and curve 2 equals the bands' sum.
    EXPECT_EQ(0, m.m_pBands[m.m_nLowPass2].m_nSlope);
    ASSERT_EQ(m.m_pCurve2, m.GetSecondResponse());
    for (int k = 0; k < EQ_POINTS; ++k) ASSERT_NEAR(EqSumDb(k), m.m_pCurve2[k], 1e-6) << k;
}

TEST_F(EqModel, SecondPairAloneLeavesCurveOneTheBandsSum)
{
    EqFilterModel other;
    const EqFilterBand bands[1] = {Peak(1000, 6, 1)};
    other.CreateBands(bands, 1);
    other.SetLowPass2(3000, 1, 1, EQ_FILTER_BUTTERWORTH);
    for (int k = 0; k < EQ_POINTS; ++k)
    {
        ASSERT_NEAR(PeakDb(1000, 6, 1, k), other.m_pCurve1[k], 1e-6);
        // Curve 2 matches curve 1 exactly, not just within the tolerance, because the flat
        // low-pass adds nothing to the bands.
        ASSERT_EQ(other.m_pCurve1[k], other.m_pCurve2[k]);
    }
}

TEST_F(EqModel, BypassLeavesTheBandsOutAndThePeakNeverFallsBelowZero)
{
    // The peak is the highest point of curve 1; the +6 dB band at 100 Hz puts it just under 6.
    EXPECT_EQ(*std::max_element(m.m_pCurve1, m.m_pCurve1 + EQ_POINTS), m.m_dPeak);
    EXPECT_GT(m.m_dPeak, 5.9);
    // A sentinel: bypass must leave curve 2 untouched.
    m.m_pCurve2[5] = 77; // not written while no second-pair filter is set
    m.SetEqBypass(true);
    EXPECT_TRUE(m.IsBypassed());
    EXPECT_TRUE(AllZero(m.m_pCurve1));
    EXPECT_EQ(77, m.m_pCurve2[5]);
    EXPECT_EQ(0.0, m.m_dPeak);

    m.SetEqBypass(false);
    const EqFilterBand cut[3] = {Peak(100, -6, 1), Peak(1000, -4, 2), Peak(5000, -1, 1)};
    // LoadBands accepts the records because 3 matches the model's band count.
    ASSERT_EQ(1, m.LoadBands(cut, 3));
    for (int k = 0; k < EQ_POINTS; ++k) ASSERT_LT(m.m_pCurve1[k], 0.0);
    // Every point is a cut, yet the peak is held at 0 rather than following the curve below zero.
    EXPECT_EQ(0.0, m.m_dPeak);
}

TEST_F(EqModel, SetBandDesignsSelectsAndSumsOnlyWhatIsNotFlat)
{
    // 0.005 dB on a flat band: nothing re-summed, the selection cleared.
    m.Select(0);
    // A sentinel: if the curve were summed again, this point would be overwritten.
    m.m_pCurve1[3] = 99;
    // 0.005 dB is under the 0.01 dB flatness bound. The band stays undesigned, the call returns 0
    // and the selection is cleared.
    EXPECT_EQ(0, m.SetBand(Peak(5000, 0.005, 1), 2));
    EXPECT_EQ(-1, m.m_nSelected);
    EXPECT_TRUE(AllZero(m.m_pBands[2].m_pResponse));
    EXPECT_EQ(99, m.m_pCurve1[3]);

    // 0 dB on a 6 dB band: summed again without it.
    EXPECT_EQ(1, m.SetBand(Peak(100, 0, 1), 0));
    EXPECT_EQ(-1, m.m_nSelected);
    EXPECT_TRUE(AllZero(m.m_pBands[0].m_pResponse));
    for (int k = 0; k < EQ_POINTS; ++k) ASSERT_NEAR(PeakDb(1000, -4, 2, k), m.m_pCurve1[k], 1e-6);

    // Exactly +-0.01 dB is designed and selected.
    for (double g : {0.01, -0.01})
    {
        // The bound is inclusive: plus or minus 0.01 dB counts as not flat.
        EXPECT_EQ(1, m.SetBand(Peak(300, g, 1), 0));
        EXPECT_EQ(0, m.m_nSelected);
        EXPECT_FALSE(AllZero(m.m_pBands[0].m_pResponse));
    }
    EXPECT_FALSE(m.IsBandFlat(0));
    m.m_pBands[0].m_dGain = 0.009;
    EXPECT_TRUE(m.IsBandFlat(0));
    m.m_pBands[0].m_dGain = -0.009;
    EXPECT_TRUE(m.IsBandFlat(0));

    // The model's slope and response buffer are not taken from the record.
    EqFilterBand rec = Peak(200, 3, 1);
    rec.m_nSlope = 36;
    rec.m_pResponse = nullptr;
    double* buffer = m.m_pBands[1].m_pResponse;
    // Record 1 is not flat, so it is designed and selected; its response is then the selected one.
    EXPECT_EQ(1, m.SetBand(rec, 1));
    EXPECT_EQ(0, m.m_pBands[1].m_nSlope);
    EXPECT_EQ(buffer, m.m_pBands[1].m_pResponse);
    EXPECT_EQ(m.m_pBands[1].m_pResponse, m.GetSelectedResponse());
}

TEST_F(EqModel, SetBandRefusesAnIndexThatNamesNoRecord)
{
    const double before = m.m_pCurve1[100];
    // Record indices run from 0 to 6 (3 bands plus 4 crossover slots). So -1, 7 and 1000 are
    // refused and leave the curve untouched.
    for (int index : {-1, 7, 1000})
    {
        EXPECT_EQ(0, m.SetBand(Peak(100, 6, 1), index)) << index;
        EXPECT_FALSE(m.IsRecordIndex(index));
        EXPECT_TRUE(m.IsBandFlat(index));
    }
    EXPECT_EQ(before, m.m_pCurve1[100]);
    EXPECT_EQ(1, m.SetBand(Peak(100, 6, 1), 6)); // the last crossover slot is a record
}

TEST_F(EqModel, CrossoversAreDesignedInsideTheWindowAndSelectedWhenTheirFrequencyIsInIt)
{
    struct Case
    {
        double f, gain;
        bool designed, selected;
    } cases[] = {{20, 1, true, true},     {20000, 1, true, true},  {19.9, 1, false, false},
                 {20000.5, 1, false, false}, {1000, 0, false, true}, {NaN, 1, false, false},
                 {1000, NaN, true, true}};
    // The crossover window is 20 to 20000 Hz, inclusive. Whether the slot is selected depends only
    // on the frequency being inside it. It is designed only when the gain is also not flat: 0 dB
    // is not designed, but a NaN gain is not taken as flat. A NaN frequency fails both tests.
    for (const Case& c : cases)
    {
        const int slope = 12, type = EQ_FILTER_BUTTERWORTH;
        const double q = 1;
        m.SetHighPass1(c.f, c.gain, q, type, slope);
        EXPECT_EQ(3, m.m_nHighPass1);
        EXPECT_EQ(12, m.m_pBands[3].m_nSlope);
        // m_dReserved is set to 1.0 on every call, whatever the inputs.
        EXPECT_EQ(1.0, m.m_pBands[3].m_dReserved);
        EXPECT_EQ(EQ_PASS_HIGH, m.m_pBands[3].m_nPassType);
        EXPECT_EQ(!c.designed, AllZero(m.m_pBands[3].m_pResponse)) << c.f << " Hz " << c.gain << " dB";
        EXPECT_EQ(c.selected ? 3 : -1, m.m_nSelected) << c.f << " Hz " << c.gain << " dB";
    }
    // Unlike SetHighPass1, SetHighPass2 takes no slope and leaves slot 5's value as it was.
    m.m_pBands[5].m_nSlope = 18; // the second pair keeps whatever slope its record has
    m.SetHighPass2(1000, 1, 1, EQ_FILTER_BESSEL);
    EXPECT_EQ(18, m.m_pBands[5].m_nSlope);
    EXPECT_EQ(5, m.m_nHighPass2);
    EXPECT_EQ(EQ_PASS_HIGH, m.m_pBands[5].m_nPassType);
}

TEST_F(EqModel, SelectNamesEqBandsAndCrossoverSlotsThatAreSet)
{
    struct Case
    {
        int index, selected;
    } cases[] = {{0, 0}, {2, 2}, {3, -1}, {4, 4}, {5, -1}, {7, -1}, {-1, -1}};
    const int slope = 12, type = 0;
    const double f = 500, g = 1, q = 1;
    m.SetLowPass1(f, g, q, type, slope);
    for (const Case& c : cases)
    {
        m.Select(c.index);
        EXPECT_EQ(c.selected, m.GetSelected()) << c.index;
    }
    EqFilterModel none;
    none.CreateBands(nullptr, 0);
    // With no bands, index 0 is the high-pass 1 slot. It can be selected only once that filter is
    // set.
    none.Select(0);
    EXPECT_EQ(-1, none.GetSelected());
    none.SetHighPass1(f, g, q, type, slope);
    none.Select(0);
    EXPECT_EQ(0, none.GetSelected());
}

TEST_F(EqModel, LoadBandsNeedsTheModelsOwnCount)
{
    m.Select(1);
    const double before = m.m_pCurve1[10];
    const EqFilterBand two[2] = {Peak(100, 1, 1), Peak(200, 1, 1)};
    // A count other than the model's own is refused. The curve and the selection are left as they
    // were.
    EXPECT_EQ(0, m.LoadBands(two, 2));
    EXPECT_EQ(1, m.m_nSelected);
    EXPECT_EQ(before, m.m_pCurve1[10]);

    const int slope = 24, type = 0;
    const double f = 40, g = 1, q = 1;
    m.SetHighPass1(f, g, q, type, slope);
    // A copy of the crossover's response, to show that LoadBands leaves it as it was.
    const std::vector<double> xover(m.m_pBands[3].m_pResponse, m.m_pBands[3].m_pResponse + EQ_POINTS);
    const EqFilterBand three[3] = {Peak(100, 0, 1), Peak(2000, 3, 1), Peak(5000, 0, 1)};
    EXPECT_EQ(1, m.LoadBands(three, 3));
    EXPECT_EQ(-1, m.m_nSelected);
    EXPECT_EQ(3, m.m_nHighPass1);
    EXPECT_EQ(xover, std::vector<double>(m.m_pBands[3].m_pResponse, m.m_pBands[3].m_pResponse + EQ_POINTS));
    // The flat records add nothing, so curve 1 is the 2 kHz band plus the kept crossover.
    for (int k = 0; k < EQ_POINTS; ++k) ASSERT_NEAR(PeakDb(2000, 3, 1, k) + xover[k], m.m_pCurve1[k], 1e-9);
}

TEST_F(EqModel, CreateBandsFreesWhatTheModelHeldAndStartsWithoutCrossovers)
{
    const int slope = 24, type = 0;
    const double f = 40, g = 1, q = 1;
    m.SetHighPass1(f, g, q, type, slope);
    m.SetLowPass2(f, g, q, type);
    const EqFilterBand one[1] = {Peak(400, 2, 1)};
    EXPECT_EQ(1, m.CreateBands(one, 1));
    EXPECT_EQ(1, m.m_nBandCount);
    EXPECT_EQ(-1, m.m_nHighPass1);
    EXPECT_EQ(-1, m.m_nLowPass2);
    EXPECT_EQ(nullptr, m.GetSecondResponse());
    // Slots 1 to 4 are the new crossover records: allocated, zeroed, with slope and sections 0.
    for (int i = 1; i < 5; ++i)
    {
        ASSERT_NE(nullptr, m.m_pBands[i].m_pResponse);
        EXPECT_TRUE(AllZero(m.m_pBands[i].m_pResponse));
        EXPECT_EQ(0, m.m_pBands[i].m_nSlope);
        EXPECT_EQ(0, m.m_pBands[i].m_nSections);
    }
    for (int k = 0; k < EQ_POINTS; ++k) ASSERT_NEAR(PeakDb(400, 2, 1, k), m.m_pCurve1[k], 1e-6);

    // Zero bands is allowed; only the four crossover slots remain, at indices 0 to 3.
    EXPECT_EQ(1, m.CreateBands(nullptr, 0));
    EXPECT_EQ(0, m.m_nBandCount);
    EXPECT_TRUE(m.IsRecordIndex(3));
    EXPECT_FALSE(m.IsRecordIndex(4));

    // A negative count makes the array allocation throw, and the model is left with no storage.
    EXPECT_THROW(m.CreateBands(nullptr, -1), std::bad_array_new_length);
    EXPECT_FALSE(m.HasStorage());
}

TEST_F(EqModel, FreeBandsReleasesOnceAndKeepsCountIndicesAndSelection)
{
    const int slope = 24, type = 0;
    const double f = 40, g = 1, q = 1;
    m.SetHighPass1(f, g, q, type, slope);
    m.FreeBands();
    EXPECT_FALSE(m.HasStorage());
    EXPECT_EQ(nullptr, m.m_pCurve1);
    EXPECT_EQ(nullptr, m.m_pCurve2);
    EXPECT_EQ(3, m.m_nBandCount);
    EXPECT_EQ(3, m.m_nHighPass1);
    EXPECT_EQ(3, m.m_nSelected);
    // A second FreeBands on a model already without storage is harmless.
    m.FreeBands();
    EXPECT_FALSE(m.HasStorage());
}

TEST(EqModelWithoutStorage, WritesNothingAndDoesNotFail)
{
    // A model that never had CreateBands called has no storage. Every call below returns 0 or
    // null, or changes nothing but the bypass flag.
    EqFilterModel m;
    const int slope = 24, type = 0;
    const double f = 40, g = 1, q = 1;
    EXPECT_EQ(0, m.SetBand(Peak(100, 6, 1), 0));
    m.SetHighPass1(f, g, q, type, slope);
    m.SetLowPass1(f, g, q, type, slope);
    m.SetHighPass2(f, g, q, type);
    m.SetLowPass2(f, g, q, type);
    EXPECT_EQ(-1, m.m_nHighPass1);
    EXPECT_EQ(-1, m.m_nLowPass2);
    EXPECT_EQ(0, m.LoadBands(nullptr, 0));
    m.RebuildAll(10);
    m.SumCurves();
    m.SetEqBypass(true);
    EXPECT_TRUE(m.IsBypassed());
    EXPECT_EQ(nullptr, m.GetTotalResponse());
    EXPECT_EQ(nullptr, m.GetSelectedResponse());
    EXPECT_EQ(-1, m.m_nSelected);
    EXPECT_EQ(0.0, m.m_dPeak);
}
