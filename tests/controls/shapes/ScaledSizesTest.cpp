// Scaled sizes on hostile layout values: the product does not wrap and the result is clamped to
// the range of int; ordinary values are as they always were.
#include "common/ScaleToPixels.h"

#include <gtest/gtest.h>

#include <climits>

using namespace SOUI;

namespace {

TEST(ScaledSizes, HostileValuesClampInsteadOfWrapping)
{
    // The 32-bit product of these would wrap; the result is clamped to the range of int.
    EXPECT_EQ(INT_MAX, ScaleToPixels(0x7fffffff, 150));
    EXPECT_EQ(INT_MAX, ScaleToPixels(0x7fffffff, 300));
    EXPECT_EQ(INT_MIN, ScaleToPixels(INT_MIN, 150));
    EXPECT_EQ(INT_MIN, ScaleToPixels(-0x7fffffff, 300));
    EXPECT_EQ(INT_MAX, ScaleToPixels(100000000, 2500));
    // At 100 the value comes back as single precision gives it (2^31 - 1 is 2^31 as a float).
    EXPECT_EQ(INT_MAX, ScaleToPixels(0x7fffffff, 100));
    // Ordinary values are as before.
    const int cases[][3] = {{2, 150, 3}, {3, 150, 5}, {2, 125, 3}, {3, 125, 4}, {12, 125, 15}, {-5, 125, -6},
                            {7, 150, 11}, {14, 150, 21}, {0, 150, 0}, {1, 100, 1}, {20000000, 150, 30000000}};
    for (const auto& c : cases) EXPECT_EQ(c[2], ScaleToPixels(c[0], c[1])) << c[0] << " at " << c[1];
    EXPECT_EQ(INT_MAX, TruncToInt(1e30f));
    EXPECT_EQ(INT_MIN, TruncToInt(-1e30f));
    EXPECT_EQ(-3, TruncToInt(-3.9f));
    EXPECT_EQ(191, TruncToInt(191.99998f));
}

} // namespace
