// Value forms of attributes: colours, integers, flags, reals, sizes, fonts, scale rules.
#include "UiFixture.h"

#include "SAttrParse.h"
#include "SFontPool.h"
#include "SLayout.h"
#include "SUiDef.h"

using namespace SOUI;

namespace {

class ValuesTest : public UiFixture
{
};

// The cases expect #RRGGBB and #RRGGBBAA to come back with the bytes reversed and alpha on top.
// For example, #4a55a1 gives 0xFFA1554A with alpha FF, and #4A55A180 gives 0x80A1554A. Short hex,
// names, a missing table entry, empty text and a leading space all give 0x00FFFFFF, which is also
// what #ffffff00 reads as.
TEST_F(ValuesTest, ColourFormsGiveToolkitColours)
{
    struct Case
    {
        const wchar_t* text;
        COLORREF expected;
    } cases[] = {
        {L"#000080", 0xFF800000},
        {L"#F97C7CFF", 0xFF7C7CF9},
        {L"#4a55a1", 0xFFA1554A},
        {L"#ffffff00", 0x00FFFFFF},
        {L"#4A55A180", 0x80A1554A},
        {L"rgb(255,0,0)", 0xFF0000FF},
        {L"RGB(1,2,3)", 0xFF030201},
        {L"rgba(0,0,255,128)", 0x80FF0000},
        {L"@color/red", 0xFF0000FF},
        {L"@color/halfblue", 0x80FF0000},
        {L"@color/missing", 0x00FFFFFF},
        {L"#fff", 0x00FFFFFF},
        {L"blue", 0x00FFFFFF},
        {L"rgb(1,2)", 0x00FFFFFF},
        {L"", 0x00FFFFFF},
        {L" #00ff00", 0x00FFFFFF}, // the piece after "a, b" in a colour list
    };
    for (const Case& c : cases) EXPECT_EQ(c.expected, SAttrParse::Color(c.text)) << c.text;
}

TEST_F(ValuesTest, IntegersFlagsAndRealsReadTheSameEverywhere)
{
    // Int reads a 0x prefix as hex and takes a leading number, so 12dp gives 12 and abc gives 0.
    EXPECT_EQ(16, SAttrParse::Int(L"0x10"));
    EXPECT_EQ(37, SAttrParse::Int(L"0x25"));
    EXPECT_EQ(-12, SAttrParse::Int(L"-12"));
    EXPECT_EQ(0, SAttrParse::Int(L"abc"));
    EXPECT_EQ(12, SAttrParse::Int(L"12dp"));
    EXPECT_FALSE(SAttrParse::Bool(L"FALSE"));
    EXPECT_FALSE(SAttrParse::Bool(L"0"));
    // Of these cases, only FALSE and 0 read as false; empty text and yes read as true.
    EXPECT_TRUE(SAttrParse::Bool(L""));
    EXPECT_TRUE(SAttrParse::Bool(L"yes"));
    float f = 7.0f;
    EXPECT_TRUE(SAttrParse::Float(L"10.25", &f));
    EXPECT_FLOAT_EQ(10.25f, f);
    EXPECT_TRUE(SAttrParse::Float(L"-0.5e1", &f));
    EXPECT_FLOAT_EQ(-5.0f, f);
    // The output is reset to 7 so that the failing parse below can show it leaves the output
    // untouched.
    f = 7.0f;
    EXPECT_FALSE(SAttrParse::Float(L"x1", &f));
    EXPECT_FLOAT_EQ(7.0f, f);
    int a = 1, b = 2;
    // A pair with one number returns the count read, 1. It fills only the first output and leaves
    // b at its earlier 2.
    EXPECT_EQ(1, SAttrParse::Pair(L"5", &a, &b));
    EXPECT_EQ(5, a);
    EXPECT_EQ(2, b);
}

TEST_F(ValuesTest, DpSizesScaleWithRounding)
{
    struct Case
    {
        const wchar_t* text;
        int scale, px;
    } cases[] = {
        {L"2dp", 150, 3}, {L"3dp", 150, 5}, {L"2dp", 125, 3}, {L"3dp", 125, 4}, {L"12dp", 125, 15},
        {L"29dp", 200, 58}, {L"10", 200, 10}, {L"10px", 150, 10}, {L"-10dp", 150, -15}, {L"280dp", 114, 319},
    };
    for (const Case& c : cases) EXPECT_EQ(c.px, SLayoutSize::Parse(c.text).ToPixel(c.scale)) << c.text << " @" << c.scale;
    // -1 and -2 are the wrap-content and match-parent markers, not sizes.
    EXPECT_TRUE(SLayoutSize::Parse(L"-1").IsWrapContent());
    EXPECT_TRUE(SLayoutSize::Parse(L"-2").IsMatchParent());
    EXPECT_EQ(3, ScaleToPixel(2, 150));
    EXPECT_EQ(4, ScaleToPixel(3, 125));
}

TEST_F(ValuesTest, ScaleStepsDownToTheTable)
{
    // StepScale goes down to the nearest of 100, 125, 150, 200, 250 and 300, clamped to that
    // range. So 175 gives 150, 299 gives 250, 99 gives 100 and 400 gives 300.
    int cases[][2] = {{99, 100}, {124, 100}, {125, 125}, {175, 150}, {199, 150}, {200, 200}, {299, 250}, {300, 300}, {400, 300}};
    for (auto& c : cases) EXPECT_EQ(c[1], StepScale(c[0])) << c[0];
}

TEST_F(ValuesTest, FontDescriptionsMergeWithTheDefaultFont)
{
    LOGFONTW lf = SFontPool::Describe(L"size:14dp,bold:1", 150);
    // 14dp at 150 is 21 pixels, stored as a negative lfHeight, which GDI reads as the character
    // height.
    EXPECT_EQ(-21, lf.lfHeight);
    EXPECT_EQ(FW_BOLD, lf.lfWeight);
    EXPECT_STREQ(L"Tahoma", lf.lfFaceName); // from the definition's font
    lf = SFontPool::Describe(L"", 200);
    EXPECT_EQ(-24, lf.lfHeight); // the default 12dp at 200
    lf = SFontPool::Describe(L"face:Arial,size:10,italic:1,underline:1", 200);
    EXPECT_EQ(-10, lf.lfHeight); // px are not scaled
    EXPECT_STREQ(L"Arial", lf.lfFaceName);
    EXPECT_EQ(1, lf.lfItalic);
    EXPECT_EQ(1, lf.lfUnderline);
    // The same description at the same scale yields the same font object.
    EXPECT_EQ(SFontPool::Instance().GetFont(L"size:14dp", 150), SFontPool::Instance().GetFont(L"size:14dp", 150));
}

TEST_F(ValuesTest, DefinitionTablesAreReadFromTheResources)
{
    EXPECT_EQ(SStringW(L"Test Title"), SUiDef::Instance().GetString(L"title"));
    EXPECT_EQ(SStringW(L"Hello"), SAttrParse::String(L"@string/hello"));
    EXPECT_EQ(SStringW(L"plain"), SAttrParse::String(L"plain"));
    ASSERT_TRUE(SUiDef::Instance().GetSkin(L"skin_green", 100) != nullptr);
    // Skins come from both the program's tables and the system resources, by name and scale.
    ASSERT_TRUE(SUiDef::Instance().GetSkin(L"_skin.sys.checkbox", 100) != nullptr); // system skin
    EXPECT_TRUE(SUiDef::Instance().GetSkin(L"no_such_skin", 100) == nullptr);
    ISkinObj* check150 = SUiDef::Instance().GetSkin(L"_skin.sys.checkbox", 150);
    ASSERT_TRUE(check150 != nullptr);
    // A skin asked for at 150 reports that scale, and its size is scaled from the 100 size.
    EXPECT_EQ(150, check150->GetScale());
    EXPECT_EQ(24, check150->GetSkinSize().cx); // 16 px at 150
    EXPECT_EQ(8, check150->GetStates());
}

} // namespace
