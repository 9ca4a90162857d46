// Where the sliders put their parts and which values a pointer gives: the shared arithmetic as
// tables, the part rectangles of real sliders at scales 100 and 150, the skin image chosen for a
// state, and a sweep of degenerate and hostile geometry that must neither fault nor move a value.
#include "SliderFixture.h"

#include "common/SkinIndexForState.h"
#include "sliders/SliderGeometry.h"

#include <climits>
#include <string>

using namespace SOUI;

namespace {

// An empty subclass of SliderFixture, so that these tests get its skins and host helpers under
// their own suite name.
class SliderGeometryTest : public SliderFixture
{
};

// Each row gives a track length, a thumb length, a range (minimum, maximum, value and a fourth
// flag) and a part, and expects the span that SliderRangeSpan writes. In these numbers the thumb
// starts at (value - min) x (length - thumb) / (max - min), rounded down. For example, value 50 of
// 0..100 on 200 with a 20 thumb gives 50 x 180 / 100 = 90, so the thumb spans 90..110. The rail
// runs from half a thumb in to half a thumb before the end.
TEST(SliderArithmetic, RangeRuleGivesTheSpansOfEachPart)
{
    struct Case
    {
        long long length, thumb;
        // With the fourth field TRUE, the rows at 220 expect the rail back to cover the whole
        // length and the selection to start at 0 instead of at half a thumb.
        SliderRange range;
        int part;
        // The ends are long long because a value far outside its range puts the thumb far beyond
        // 32 bits: 2147483647 x 280 / 100 = 6012954211.6, so the last row's thumb starts at
        // 6012954211.
        long long a, b;
    } cases[] = {
        // a 220-pixel track with a 20-pixel thumb
        {220, 20, {0, 100, 0, FALSE}, PART_RAIL, 10, 210},
        {220, 20, {0, 100, 0, FALSE}, PART_THUMB, 0, 20},
        {220, 20, {0, 100, 100, FALSE}, PART_THUMB, 200, 220},
        {220, 20, {0, 100, 0, FALSE}, PART_SELECTION, 10, 10},
        {220, 20, {0, 100, 0, TRUE}, PART_SELECTION, 0, 10},
        {220, 20, {0, 100, 0, FALSE}, PART_RAILBACK, 10, 210},
        {220, 20, {0, 100, 0, TRUE}, PART_RAILBACK, 0, 220},
        {200, 20, {0, 100, 50, FALSE}, PART_THUMB, 90, 110},
        {200, 20, {0, 100, 50, FALSE}, PART_SELECTION, 10, 100},
        // the frequency axis laid out as a range from 0 to the height
        {300, 20, {0, 300, 166, FALSE}, PART_THUMB, 154, 174},
        {300, 20, {0, 300, 271, FALSE}, PART_THUMB, 252, 272},
        // an odd thumb halves toward zero
        {101, 9, {-10, 3, -10, FALSE}, PART_RAIL, 4, 97},
        // any other part has no length
        {220, 20, {0, 100, 50, FALSE}, 7, 0, 0},
        {220, 20, {0, 100, 50, FALSE}, PART_NONE, 0, 0},
        // the whole 32-bit range, and a value far outside a small one, without overflow
        {300, 20, {INT_MIN, INT_MAX, INT_MAX, FALSE}, PART_THUMB, 280, 300},
        {300, 20, {INT_MIN, INT_MAX, INT_MIN, FALSE}, PART_THUMB, 0, 20},
        {300, 20, {0, 100, INT_MAX, FALSE}, PART_THUMB, 6012954211LL, 6012954231LL},
    };
    for (const Case& c : cases)
    {
        long long a = -1, b = -1;
        // a and b start at -1, so a call that reports success without writing them fails every
        // row, since no row expects -1.
        ASSERT_TRUE(SliderRangeSpan(c.length, c.thumb, c.range, c.part, &a, &b)) << c.part;
        EXPECT_EQ(c.a, a) << "part " << c.part << " value " << c.range.nValue;
        EXPECT_EQ(c.b, b) << "part " << c.part << " value " << c.range.nValue;
    }
    // An empty range places neither the selection nor the thumb; the rail needs no range.
    long long a = 0, b = 0;
    // Max 50 makes an empty range and max 40 an inverted one. Both refuse the thumb and the
    // selection, which need a place for the value, while the rail is still placed.
    for (long long max : {50LL, 40LL})
    {
        EXPECT_FALSE(SliderRangeSpan(220, 20, {50, max, 50, FALSE}, PART_THUMB, &a, &b));
        EXPECT_FALSE(SliderRangeSpan(220, 20, {50, max, 50, FALSE}, PART_SELECTION, &a, &b));
        EXPECT_TRUE(SliderRangeSpan(220, 20, {50, max, 50, FALSE}, PART_RAIL, &a, &b));
    }
}

// FrequencyAxisPixel maps a frequency to a pixel along a length. In the table, 20 sits at 0 and
// 24000 at the full 300, while 10, which lies below 20, gives -28, so a value outside that band is
// not clamped. A zero length, or a value of zero or below, is refused.
TEST(SliderArithmetic, FrequencyAxisAndDragsGiveTheWorkedValues)
{
    const struct
    {
        long long length;
        double value;
        long long pixel;
    } axis[] = {{300, 1000, 166}, {300, 20, 0}, {300, 5000, 234}, {300, 20000, 292}, {300, 10000, 263}, {300, 24000, 300}, {300, 10, -28}};
    for (const auto& c : axis)
    {
        long long p = 0;
        ASSERT_TRUE(FrequencyAxisPixel(c.length, c.value, &p)) << c.value;
        EXPECT_EQ(c.pixel, p) << c.value;
    }
    long long p = 0;
    EXPECT_FALSE(FrequencyAxisPixel(0, 1000, &p));
    EXPECT_FALSE(FrequencyAxisPixel(300, 0, &p));
    EXPECT_FALSE(FrequencyAxisPixel(300, -5, &p));

    // LogDragValue turns a drag of delta pixels on a rail of scale pixels, begun at value start,
    // into a value held within min..max. Equal drags either way change the value by a ratio, not
    // by a fixed step: on 290 pixels, +20 gives 1630 but -20 gives 613. Drags past either end stop
    // at min or max.
    const struct
    {
        long long scale;
        int min, max, start;
        long long delta;
        int value;
    } drags[] = {
        // a rail of 280 pixels, minimum 20
        {280, 20, 24000, 1000, 10, 1272},
        {280, 20, 24000, 1000, -10, 766},
        // a rail of 290 pixels, range 20 to 20000
        {290, 20, 20000, 1000, 20, 1630},
        {290, 20, 20000, 1000, -20, 613},
        {290, 20, 20000, 1000, -200, 20},
        {290, 20, 20000, 1000, 200, 20000},
        // a rail of 300 pixels
        {300, 20, 20000, 1000, 10, 1280},
        {300, 20, 20000, 1000, -10, 798},
        // no movement keeps the value the drag began with (its pixel alone would give 987, 999
        // or 1011)
        {280, 20, 24000, 1000, 0, 1000},
        {290, 20, 20000, 1000, 0, 1000},
        {300, 20, 20000, 1000, 0, 1000},
        // far beyond the ends
        {290, 20, 20000, 1000, 1LL << 40, 20000},
        {290, 20, 20000, 1000, -(1LL << 40), 20},
    };
    for (const auto& d : drags)
    {
        int v = -1;
        ASSERT_TRUE(LogDragValue(d.scale, d.min, d.max, d.start, d.delta, &v)) << d.delta;
        EXPECT_EQ(d.value, v) << "rail " << d.scale << " moved " << d.delta;
    }
    // No scale, no logarithm: no value.
    int v = -1;
    // The refused calls are a rail length of zero or below, a minimum of zero or below, a start of
    // zero, and a minimum of 24000 with a start of 25000.
    EXPECT_FALSE(LogDragValue(0, 20, 20000, 1000, 10, &v));
    EXPECT_FALSE(LogDragValue(-5, 20, 20000, 1000, 10, &v));
    EXPECT_FALSE(LogDragValue(290, 0, 20000, 1000, 10, &v));
    EXPECT_FALSE(LogDragValue(290, -20, 20000, 1000, 10, &v));
    EXPECT_FALSE(LogDragValue(290, 24000, 30000, 25000, 10, &v));
    EXPECT_FALSE(LogDragValue(290, 20, 20000, 0, 10, &v));
    // A refused call leaves its output untouched, so v is still -1 after all six.
    EXPECT_EQ(-1, v);

    // LinearPointerValue gives base + span x offset / length, rounded down and held within
    // min..max. Offset 100 of 200 with span 101 gives 50.5, so 50. Offset 200 gives 101, held at
    // 100. Offset -5 falls below 0 and is held at 0. Base 40 with offset 10 gives 40 + 5.05 = 45.
    const struct
    {
        long long base, span, offset, length;
        int min, max, value;
    } linear[] = {
        {0, 101, 100, 200, 0, 100, 50},   {0, 101, 199, 200, 0, 100, 100}, {0, 101, 200, 200, 0, 100, 100},
        {0, 101, -5, 200, 0, 100, 0},     {40, 101, 10, 200, 0, 100, 45},  {40, 101, 0, 200, 0, 100, 40},
        {0, 11, 50, 200, 0, 10, 2},       {0, 101, 50, 100, 0, 100, 50},
        // the whole 32-bit range on a long rail: no overflow, the ends held
        {INT_MIN, 1LL << 32, 1 << 30, 1, INT_MIN, INT_MAX, INT_MAX},
        {INT_MAX, 1LL << 32, -(1 << 30), 1, INT_MIN, INT_MAX, INT_MIN},
    };
    // In the last two rows span x offset is 2^62, far beyond int, yet the test expects the held
    // end (INT_MAX or INT_MIN) rather than a wrapped value.
    for (const auto& c : linear)
    {
        int value = -1;
        ASSERT_TRUE(LinearPointerValue(c.base, c.span, c.offset, c.length, c.min, c.max, &value));
        EXPECT_EQ(c.value, value) << c.base << " + " << c.span << " x " << c.offset << " / " << c.length;
    }
    // A rail length of zero or below is refused.
    EXPECT_FALSE(LinearPointerValue(0, 101, 10, 0, 0, 100, &v));
    EXPECT_FALSE(LinearPointerValue(0, 101, 10, -20, 0, 100, &v));
}

// SkinIndexForState picks which of a skin's images to draw. With 4 images, hover gives 1, pushed
// or checked gives 2, and disabled gives 3, winning over the others. With 3 images there is no
// disabled image: disabled alone falls back to 0, while disabled with pushed keeps 2. With 2
// images, only pushed or checked gives 1. Counts of 1, 5 and 8 always give 0.
TEST(SliderArithmetic, SkinImageFollowsTheStateAndTheSkinsImageCount)
{
    const DWORD hover = WndState_Hover, pushed = WndState_PushDown, checked = WndState_Check,
                disabled = WndState_Disable;
    const struct
    {
        DWORD state;
        int index[6]; // for 1, 2, 3, 4, 5 and 8 images
    } cases[] = {
        {0, {0, 0, 0, 0, 0, 0}},
        {hover, {0, 0, 1, 1, 0, 0}},
        {pushed, {0, 1, 2, 2, 0, 0}},
        {checked, {0, 1, 2, 2, 0, 0}},
        {pushed | hover, {0, 1, 2, 2, 0, 0}},
        {disabled, {0, 0, 0, 3, 0, 0}},
        {disabled | pushed, {0, 1, 2, 3, 0, 0}},
        {disabled | hover, {0, 0, 1, 3, 0, 0}},
        {0x08 | 0x100, {0, 0, 0, 0, 0, 0}}, // other bits count for nothing
    };
    const int counts[6] = {1, 2, 3, 4, 5, 8};
    for (const auto& c : cases)
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(c.index[i], SkinIndexForState(c.state, counts[i])) << "state " << c.state << ", " << counts[i] << " images";
    // A count of zero or below gives 0 rather than failing.
    EXPECT_EQ(0, SkinIndexForState(pushed, 0));
    EXPECT_EQ(0, SkinIndexForState(pushed, -1));
}

// One row of the part table: a slider element, the host scale it is made at, the part to measure,
// and the rectangle expected in host pixels.
struct PartCase
{
    const wchar_t* element; // a slider named "s" at 0,0
    int scale;
    int part;
    RECT expected;
};

// At scale 150 each dp length grows by half. Linear50 becomes 330 x 30 with a 30-pixel thumb, so
// the rail runs 15..315 and value 50 puts the thumb at 50 x 300 / 100 = 150.
TEST_F(SliderGeometryTest, PartRectanglesMatchTheWorkedNumbersAtBothScales)
{
    const wchar_t* linear0 = L"<slider name='s' pos='0,0,220dp,20dp' value='0' thumbSkin='sliders.thumb' bkgndSkin='sliders.rail'/>";
    const wchar_t* linear50 = L"<slider name='s' pos='0,0,220dp,20dp' value='50' thumbSkin='sliders.thumb' bkgndSkin='sliders.rail'/>";
    const wchar_t* linear100 = L"<slider name='s' pos='0,0,220dp,20dp' value='100' thumbSkin='sliders.thumb' bkgndSkin='sliders.rail'/>";
    const wchar_t* log1000 = L"<slider name='s' pos='0,0,20dp,300dp' vertical='1' logType='1' min='20' max='24000' value='1000' thumbSkin='sliders.thumb' bkgndSkin='sliders.rail'/>";
    const wchar_t* log20 = L"<slider name='s' pos='0,0,20dp,300dp' vertical='1' logType='1' min='20' max='24000' value='20' thumbSkin='sliders.thumb' bkgndSkin='sliders.rail'/>";
    const wchar_t* log24000 = L"<slider name='s' pos='0,0,20dp,300dp' vertical='1' logType='1' min='20' max='24000' value='24000' thumbSkin='sliders.thumb' bkgndSkin='sliders.rail'/>";
    const wchar_t* log20000 = L"<slider name='s' pos='0,0,20dp,300dp' vertical='1' logType='1' min='20' max='20000' value='20000' thumbSkin='sliders.thumb' bkgndSkin='sliders.rail'/>";
    const wchar_t* log10000 = L"<slider name='s' pos='0,0,20dp,300dp' vertical='1' logType='1' min='20' max='20000' value='10000' thumbSkin='sliders.thumb' bkgndSkin='sliders.rail'/>";
    // The worked number for this case: (12010 - 20) x 200 / 23980 = 100, the left edge the table
    // expects for the thumb.
    const wchar_t* logHorz = L"<slider name='s' pos='0,0,220dp,20dp' logType='1' min='20' max='24000' value='12010' thumbSkin='sliders.thumb' bkgndSkin='sliders.rail'/>";
    const wchar_t* roundH = L"<roundThumbSlider name='s' pos='0,0,200dp,20dp' value='50'/>";
    const wchar_t* roundV = L"<roundThumbSlider name='s' pos='0,0,20dp,200dp' vertical='1' value='50'/>";
    const wchar_t* roundMin = L"<roundThumbSlider name='s' pos='0,0,200dp,20dp' value='0'/>";
    // Like the fourth range field in the first test, thumbInRail makes the selection start at the
    // slider's edge, 0, rather than at half a thumb, 10.
    const wchar_t* roundMinInRail = L"<roundThumbSlider name='s' pos='0,0,200dp,20dp' value='0' thumbInRail='1'/>";
    const wchar_t* roundThin = L"<roundThumbSlider name='s' pos='0,0,200,20' value='50' bkSize='0'/>";
    const wchar_t* roundThin21 = L"<roundThumbSlider name='s' pos='0,0,200,21' value='50' bkSize='0'/>";
    const wchar_t* roundLog = L"<roundThumbSlider name='s' pos='0,0,20dp,200dp' vertical='1' logType='1' min='20' max='24000' value='1000'/>";
    const wchar_t* freq20 = L"<freqSlider name='s' pos='0,0,20dp,300dp' vertical='1' min='20' max='20000' value='20' thumbSkin='sliders.thumb.short' bkgndSkin='sliders.rail'/>";
    const wchar_t* freq1000 = L"<freqSlider name='s' pos='0,0,20dp,300dp' vertical='1' min='20' max='20000' value='1000' thumbSkin='sliders.thumb.short' bkgndSkin='sliders.rail'/>";
    const wchar_t* freq5000 = L"<freqSlider name='s' pos='0,0,20dp,300dp' vertical='1' min='20' max='20000' value='5000' thumbSkin='sliders.thumb.short' bkgndSkin='sliders.rail'/>";
    const wchar_t* freq20000 = L"<freqSlider name='s' pos='0,0,20dp,300dp' vertical='1' min='20' max='20000' value='20000' thumbSkin='sliders.thumb.short' bkgndSkin='sliders.rail'/>";
    const wchar_t* freqHorz = L"<freqSlider name='s' pos='0,0,220dp,20dp' min='20' max='20000' value='10010' thumbSkin='sliders.thumb' bkgndSkin='sliders.rail'/>";

    // The vertical log rows agree with the arithmetic above turned upside down. 1000 lies at pixel
    // 166 of the 300-pixel frequency axis, and the range rule puts that thumb at 154..174.
    // Measured from the bottom this is 126..146, the thumb expected for log1000.
    const PartCase cases[] = {
        {linear0, 100, PART_RAIL, {10, 8, 210, 12}},
        {linear0, 100, PART_RAILBACK, {10, 8, 210, 12}},
        {linear0, 100, PART_THUMB, {0, 0, 20, 20}},
        {linear100, 100, PART_THUMB, {200, 0, 220, 20}},
        {linear50, 150, PART_RAIL, {15, 12, 315, 18}},
        {linear50, 150, PART_THUMB, {150, 0, 180, 30}},
        {linear50, 150, PART_SELECTION, {15, 12, 165, 18}},
        {log1000, 100, PART_THUMB, {0, 126, 20, 146}},
        {log20, 100, PART_THUMB, {0, 280, 20, 300}},
        {log24000, 100, PART_THUMB, {0, 0, 20, 20}},
        {log20000, 100, PART_THUMB, {0, 0, 20, 20}},
        {log10000, 100, PART_THUMB, {0, 28, 20, 48}},
        {log1000, 100, PART_RAIL, {8, 10, 12, 290}},
        {log1000, 150, PART_THUMB, {0, 189, 30, 219}},
        {log1000, 150, PART_SELECTION, {12, 204, 18, 435}},
        {logHorz, 100, PART_THUMB, {100, 0, 120, 20}}, // a horizontal slider stays linear
        {roundH, 100, PART_RAILBACK, {10, 8, 190, 12}},
        {roundH, 100, PART_SELECTION, {10, 8, 100, 12}},
        {roundH, 100, PART_THUMB, {90, 0, 110, 20}},
        {roundV, 100, PART_RAILBACK, {8, 9, 12, 191}},
        {roundV, 100, PART_SELECTION, {8, 100, 12, 191}},
        {roundV, 100, PART_THUMB, {1, 91, 19, 109}},
        {roundV, 150, PART_THUMB, {1, 137, 29, 164}},
        {roundV, 150, PART_RAILBACK, {12, 13, 18, 287}},
        {roundV, 150, PART_SELECTION, {12, 151, 18, 287}},
        {roundH, 150, PART_THUMB, {135, 0, 165, 30}},
        {roundH, 150, PART_RAILBACK, {15, 12, 285, 18}},
        {roundMin, 100, PART_SELECTION, {10, 8, 10, 12}},
        {roundMinInRail, 100, PART_SELECTION, {0, 8, 10, 12}},
        {roundThin, 100, PART_RAILBACK, {10, 10, 190, 10}},
        {roundThin21, 100, PART_RAILBACK, {10, 10, 190, 11}},
        {roundLog, 100, PART_THUMB, {1, 175, 19, 193}}, // value 1000 of 24000: linear, near the bottom
        {freq20, 100, PART_THUMB, {0, 290, 20, 300}},
        {freq1000, 100, PART_THUMB, {0, 130, 20, 140}},
        {freq1000, 100, PART_SELECTION, {8, 135, 12, 295}},
        {freq5000, 100, PART_THUMB, {0, 62, 20, 72}},
        {freq20000, 100, PART_THUMB, {0, 6, 20, 16}},
        {freq1000, 150, PART_THUMB, {0, 196, 30, 211}},
        {freq1000, 150, PART_SELECTION, {12, 204, 18, 443}},
        {freq20000, 150, PART_THUMB, {0, 10, 30, 25}},
        {freqHorz, 100, PART_THUMB, {100, 0, 120, 20}},
    };
    // One host a scale; each case's slider is made in it and destroyed after.
    std::unique_ptr<SHostWnd> hosts[2] = {MakeSliders(L"", 400, 320, 100), MakeSliders(L"", 400, 320, 150)};
    // Every case names its slider "s", so each slider is destroyed before the next one is made,
    // and Find sees only the current one.
    for (const PartCase& c : cases)
    {
        // Any scale other than 100 goes to the second host, which was made at 150; the next line
        // confirms the choice.
        SHostWnd& host = *hosts[c.scale == 100 ? 0 : 1];
        ASSERT_EQ(c.scale, host.GetHostScale());
        host.CreateChildrenFromXml(c.element);
        host.UpdateLayout();
        Slider* s = Find<Slider>(host, L"s");
        ASSERT_TRUE(s != nullptr) << ShotFile::ForLog(c.element);
        RECT rc = Part(s, c.part);
        EXPECT_TRUE(EqualRect(&c.expected, &rc))
            << ShotFile::ForLog(c.element) << " at " << c.scale << ", part " << c.part << ": " << Show(rc)
            << ", expected " << Show(c.expected);
        s->DestroyWindow();
    }
    for (auto& host : hosts) host->DestroyWindow();
}

// At scale 100 the wedge fills a 100 x 30 box with a 10-pixel thumb, so its rail back runs 5..95,
// centred 6 pixels thick at 12..18. Value 40 puts the thumb at 5 + 40 x 90 / 100 = 41 as its
// centre (36..46), which is also where the selection ends.
TEST_F(SliderGeometryTest, WedgeSliderPartsFollowItsRailThicknessAtBothScales)
{
    for (int scale : {100, 150, 200})
    {
        std::unique_ptr<SHostWnd> host = MakeSliders(L"<window name='box' pos='0,0,100dp,30dp'/>", 200, 60, scale);
        // When the box is missing, AddTriangle reports a failed expectation and returns null.
        STriangleSlider* t = AddTriangle(*host, L"box", L"<t pos='0,0,-0,-0' value='40' thumbSkin='sliders.thumb.tall'/>");
        ASSERT_TRUE(t != nullptr);
        const RECT railBack = Part(t, PART_RAILBACK), thumb = Part(t, PART_THUMB), sel = Part(t, PART_SELECTION);
        if (scale == 100)
        {
            EXPECT_EQ(Show(RECT{5, 12, 95, 18}), Show(railBack));
            EXPECT_EQ(Show(RECT{36, 0, 46, 30}), Show(thumb));
            EXPECT_EQ(Show(RECT{5, 12, 41, 18}), Show(sel));
        }
        else if (scale == 150)
        {
            EXPECT_EQ(Show(RECT{7, 19, 143, 26}), Show(railBack));
            EXPECT_EQ(Show(RECT{54, 0, 69, 45}), Show(thumb));
            EXPECT_EQ(Show(RECT{7, 19, 61, 26}), Show(sel));
        }
        else
            EXPECT_EQ(6, railBack.bottom - railBack.top) << "the rail is never scaled"; // (60 - 6) / 2 = 27 each side
        host->DestroyWindow();
    }
}

// Every slider class, with geometry that has no sensible layout: nothing may fault, every part
// rectangle stays far inside 32 bits, and clicks and drags leave the value alone where the
// geometry is degenerate.
TEST_F(SliderGeometryTest, DegenerateAndHostileGeometryNeitherFaultsNorMovesTheValue)
{
    // Every slider class runs through every setup. The wedge slider goes through AddTriangle,
    // which builds an STriangleSlider whatever the tag.
    const wchar_t* tags[] = {L"slider", L"roundThumbSlider", L"freqSlider", L"triangleSlider"};
    struct Setup
    {
        const wchar_t* attrs;
        // The frozen setups are those with zero length along the rail or with a range of a single
        // value. The others may move their value and are checked only for faults and for part
        // edges within 2^30.
        bool frozen; // presses and drags must not change the value
    } setups[] = {
        {L"pos='0,0,0,0' value='5' clickChangeValue='1'", true},
        {L"pos='0,0,40,0' vertical='1' value='5' clickChangeValue='1'", true},
        {L"pos='0,0,200,20' min='7' max='7' value='7' clickChangeValue='1'", true},
        {L"pos='0,0,20,200' vertical='1' min='7' max='7' value='7' clickChangeValue='1'", true},
        {L"pos='0,0,200,20' min='50' max='10' value='30' clickChangeValue='1'", false},
        {L"pos='0,0,200,20' min='-2147483648' max='0x7fffffff' value='0x7fffffff' clickChangeValue='1'", false},
        {L"pos='0,0,20,200' vertical='1' min='-2147483648' max='0x7fffffff' value='-2147483648' clickChangeValue='1' logType='1'", false},
        {L"pos='0,0,20,200' vertical='1' min='0' max='100' value='0' logType='1' clickChangeValue='1'", false},
        {L"pos='0,0,20,200' vertical='1' min='-50' max='-10' value='-20' logType='1'", false},
        {L"pos='0,0,20,200' vertical='1' min='30000' max='40000' value='35000' logType='1'", false},
        {L"pos='0,0,200,20' value='0x7fffffff' max='100' bkSize='0x7fffffff'", false},
        {L"pos='0,0,20,200' vertical='1' value='50' bkSize='-2147483648' thumbSkin='sliders.missing' bkgndSkin='sliders.missing' posSkin='sliders.missing' clickChangeValue='1'", false},
        {L"pos='0,0,200,20' value='50' thumbSkin='' bkgndSkin='' posSkin=''", false},
        {L"pos='0,0,20,200' vertical='1' value='50' thumbSkin='sliders.thumb' bkgndSkin='sliders.thumb' thumbInRail='0x7fffffff'", false},
    };
    // An offscreen 260 x 260 target that each slider is painted into directly, so its drawing runs
    // apart from the host's own update.
    SAutoRefPtr<IRenderTarget> rt;
    rt.Attach(CreateRenderTarget(260, 260));
    // One host; each case's slider is made in its box and destroyed after.
    std::unique_ptr<SHostWnd> host = MakeSliders(L"<window name='box' pos='10,10,-10,-10'/>", 240, 240);
    SWindow* box = host->FindChildByName(L"box");
    ASSERT_TRUE(box != nullptr);
    for (const wchar_t* tag : tags)
        for (const Setup& setup : setups)
        {
            // For slider and the first setup this gives <slider name='s' pos='0,0,0,0' value='5'
            // clickChangeValue='1'/>.
            std::wstring element = std::wstring(L"<") + tag + L" name='s' " + setup.attrs + L"/>";
            if (wcscmp(tag, L"triangleSlider") == 0) AddTriangle(*host, L"box", element.c_str());
            else box->CreateChildrenFromXml(element.c_str());
            host->UpdateLayout();
            // The new slider is taken as the box's first child, which relies on the previous
            // case's slider being destroyed at the end of its loop.
            Slider* s = sobj_cast<Slider>(box->GetChild(0));
            ASSERT_TRUE(s != nullptr) << ShotFile::ForLog(element);
            const std::string what = ShotFile::ForLog(element);

            // Every edge must stay within 2^30 either way, so adding two edges, as Centre does,
            // stays within int.
            for (int part = PART_NONE; part <= 4; ++part)
            {
                RECT rc = Part(s, part);
                for (LONG v : {rc.left, rc.top, rc.right, rc.bottom})
                    EXPECT_TRUE(v >= -(1 << 30) && v <= (1 << 30)) << what << " part " << part << ": " << Show(rc);
            }
            s->SendSwndMessage(WM_PAINT, reinterpret_cast<WPARAM>(static_cast<IRenderTarget*>(rt)));
            host->UpdateHost();

            const int before = s->GetValue();
            RECT wr = s->GetWindowRect();
            // The presses are at the top-left corner, the centre, the bottom-right pixel and near
            // the bottom-left. Each is followed by a drag 37 right and 53 up, then to -32768,
            // 32767, the extreme values that MAKELPARAM's 16-bit halves carry.
            const POINT pts[] = {{wr.left, wr.top}, {(wr.left + wr.right) / 2, (wr.top + wr.bottom) / 2},
                                 {wr.right - 1, wr.bottom - 1}, {wr.left + 3, wr.bottom - 3}};
            for (const POINT& pt : pts)
            {
                s->SendSwndMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
                s->SendSwndMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(pt.x + 37, pt.y - 53));
                s->SendSwndMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(-32768, 32767));
                s->SendSwndMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
            }
            if (setup.frozen)
            {
                EXPECT_EQ(before, s->GetValue()) << what;
            }
            // Keys and the wheel come after the frozen check, so their effect on the value is
            // never tested, only that they run without fault.
            for (UINT vk : {VK_PRIOR, VK_NEXT, VK_HOME, VK_END, VK_UP, VK_DOWN})
                s->SendSwndMessage(WM_KEYDOWN, vk);
            // The wheel message carries lParam 0, a point at the screen origin.
            s->SendSwndMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, -120), 0);
            s->SendSwndMessage(WM_PAINT, reinterpret_cast<WPARAM>(static_cast<IRenderTarget*>(rt)));
            s->DestroyWindow();
        }
    host->DestroyWindow();
}

} // namespace
