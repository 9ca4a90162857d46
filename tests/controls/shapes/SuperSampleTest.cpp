// The supersampled drawing surface: exact box averages at factors 1, 2 and 4, every target pixel
// computed, the fourth byte kept, no work on a surface that is not ready, and sizes checked.
#include "shapes/CSuperSampleDC.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

using namespace SOUI;

namespace {

// A known pattern: every byte depends on its pixel and channel, with values across 0..255.
unsigned char PatternByte(size_t x, size_t y, int c)
{
    return (unsigned char)((x * 37 + y * 91 + c * 53 + (x * y) % 17 * 11) & 0xFF);
}

TEST(SuperSample, DownSampleIsTheExactBoxAverageOfEveryBlockAtFactorsOneTwoAndFour)
{
    // Sizes below 4 and not multiples of anything, so the last rows and columns count.
    const RECT targets[] = {{0, 0, 5, 3}, {10, 20, 17, 29}, {0, 0, 1, 1}, {0, 0, 8, 8}};
    for (int factor : {1, 2, 4})
        for (const RECT& rc : targets)
        {
            CSuperSampleDC ss;
            ASSERT_TRUE(ss.Create(factor, rc));
            ASSERT_TRUE(ss.IsReady());
            const size_t W = rc.right - rc.left, H = rc.bottom - rc.top, N = factor;
            const size_t NW = N * W, NH = N * H;
            std::vector<unsigned char> super(NW * NH * 4), target(W * H * 4);
            for (size_t y = 0; y < NH; ++y)
                for (size_t x = 0; x < NW; ++x)
                    for (int c = 0; c < 4; ++c) super[(y * NW + x) * 4 + c] = PatternByte(x, y, c);
            for (size_t i = 0; i < target.size(); ++i) target[i] = (unsigned char)(i * 7 + 3);
            ASSERT_EQ((LONG)super.size(), SetBitmapBits(ss.GetSuperBitmap(), (DWORD)super.size(), super.data()));
            ASSERT_EQ((LONG)target.size(), SetBitmapBits(ss.GetTargetBitmap(), (DWORD)target.size(), target.data()));

            EXPECT_EQ((int)target.size(), ss.DownSample()) << "factor " << factor;
            std::vector<unsigned char> out(target.size());
            ASSERT_EQ((LONG)out.size(), GetBitmapBits(ss.GetTargetBitmap(), (LONG)out.size(), out.data()));
            int wrong = 0;
            for (size_t y = 0; y < H; ++y)
                for (size_t x = 0; x < W; ++x)
                    for (int c = 0; c < 4; ++c)
                    {
                        const size_t at = (y * W + x) * 4 + c;
                        unsigned expected = target[at]; // the fourth byte keeps its value
                        if (c < 3)
                        {
                            unsigned sum = 0;
                            for (size_t sy = N * y; sy < N * y + N; ++sy)
                                for (size_t sx = N * x; sx < N * x + N; ++sx) sum += PatternByte(sx, sy, c);
                            expected = sum / (N * N);
                        }
                        if (out[at] != expected && ++wrong <= 5)
                            ADD_FAILURE() << "factor " << factor << " target " << W << "x" << H << " pixel " << x
                                          << "," << y << " byte " << c << ": " << (int)out[at] << ", expected "
                                          << expected;
                    }
        }
}

TEST(SuperSample, WhatIsDrawnIntoTheSupersampledContextArrivesAveraged)
{
    CSuperSampleDC ss;
    ASSERT_TRUE(ss.Create(4, RECT{0, 0, 4, 2}));
    // Target pixel 0: 16 samples whose red adds up to 2047 (15 of 128, one of 127): red 127.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) SetPixel(ss.GetSuperDC(), x, y, RGB(x + y == 0 ? 127 : 128, 0, 0));
    // Target pixel (3, 1): the supersampled block 12..15 x 4..7 half white.
    for (int y = 4; y < 8; ++y)
        for (int x = 12; x < 14; ++x) SetPixel(ss.GetSuperDC(), x, y, RGB(255, 255, 255));
    ASSERT_EQ(4 * 2 * 4, ss.DownSample());
    EXPECT_EQ(RGB(127, 0, 0), GetPixel(ss.GetTargetDC(), 0, 0));
    EXPECT_EQ(RGB(127, 127, 127), GetPixel(ss.GetTargetDC(), 3, 1));
    EXPECT_EQ(RGB(0, 0, 0), GetPixel(ss.GetTargetDC(), 1, 0));
}

TEST(SuperSample, NothingIsDoneOnASurfaceThatIsNotReadyOrOfInvalidSize)
{
    CSuperSampleDC ss;
    EXPECT_FALSE(ss.IsReady());
    EXPECT_EQ(0, ss.DownSample()); // never created
    const struct
    {
        int factor;
        RECT rc;
    } refused[] = {
        {4, {0, 0, 0, 5}},                  // empty
        {4, {10, 10, 5, 20}},               // negative width
        {0, {0, 0, 8, 8}},                  // factor below 1
        {-2, {0, 0, 8, 8}},
        {2, {0, 0, INT_MAX, 1}},            // N W beyond int
        {70000, {0, 0, 40000, 1}},          // N W far beyond int
        {4, {INT_MIN, 0, INT_MAX, 4}},      // a width that overflows int
        {65536, {0, 0, 1, 1}},              // N x N x 4 bytes beyond what GDI takes
    };
    for (const auto& r : refused)
    {
        EXPECT_FALSE(ss.Create(r.factor, r.rc)) << r.factor << " " << r.rc.right - r.rc.left;
        EXPECT_FALSE(ss.IsReady());
        EXPECT_EQ(0, ss.DownSample());
    }
    ASSERT_TRUE(ss.Create(2, RECT{0, 0, 3, 3}));
    EXPECT_EQ(36, ss.DownSample());
    ss.Release();
    EXPECT_FALSE(ss.IsReady());
    EXPECT_EQ(0, ss.DownSample());
}

TEST(SuperSample, ASecondCreateLeavesNothingOfTheFirstBehind)
{
    CSuperSampleDC ss;
    ASSERT_TRUE(ss.Create(4, RECT{0, 0, 10, 10}));
    const DWORD gdi0 = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(ss.Create(1 + i % 4, RECT{0, 0, 5 + i, 7}));
    EXPECT_EQ(gdi0, GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS));
    ss.Release();
    EXPECT_LE(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), gdi0);
}

} // namespace
