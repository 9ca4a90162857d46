// Before the process-wide frequency grid exists, responses are flat and the curves keep their
// values; the first rebuild fixes the grid (its start clamped to 10..20 Hz) for every model.
// These cases run in a program of their own, whose grid nothing has built yet.
#include "eq/EqFilterDesign.h"
#include "eq/EqFilterModel.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace SOUI;

TEST(EqGridFirst, NothingIsEvaluatedUntilTheFirstRebuildFixesTheGrid)
{
    ASSERT_LT(g_dEqStartFreq, 0.0);
    EqFilterBand peak;
    peak.m_nFilterType = EQ_FILTER_PEAKING;
    peak.m_dFreq = 1000;
    peak.m_dGain = 6;
    peak.m_dQ = 1;
    EqFilterModel a, b;
    ASSERT_EQ(1, a.CreateBands(&peak, 1));
    ASSERT_EQ(1, b.CreateBands(&peak, 1));
    // Designed, but neither evaluated nor summed.
    EXPECT_EQ(1, a.m_pBands[0].m_nSections);
    for (int k = 0; k < EQ_POINTS; ++k)
    {
        ASSERT_EQ(0.0, a.m_pBands[0].m_pResponse[k]);
        ASSERT_EQ(0.0, a.m_pCurve1[k]);
    }
    a.m_pCurve1[7] = 42;
    a.m_dPeak = 3;
    a.SumCurves();
    EXPECT_EQ(42, a.m_pCurve1[7]);
    EXPECT_EQ(3, a.m_dPeak);

    // The first start frequency (5 Hz, clamped to 10) fixes the grid; a later one is ignored.
    a.RebuildAll(5);
    EXPECT_EQ(10.0, g_dEqStartFreq);
    const double first = g_adEqGridOmega[0];
    EXPECT_NEAR(2 * 3.141592653589793 * 10 / 192000, first, 1e-15);
    b.RebuildAll(20);
    EXPECT_EQ(10.0, g_dEqStartFreq);
    EXPECT_EQ(first, g_adEqGridOmega[0]);
    EqBuildGrid(50);
    EXPECT_EQ(10.0, g_dEqStartFreq);
    for (int k = 0; k < EQ_POINTS; ++k) ASSERT_EQ(a.m_pCurve1[k], b.m_pCurve1[k]);
    EXPECT_NEAR(6.0, a.m_dPeak, 0.01);
}
