// The dot, the input button and the input text: attributes, and their shapes per state sampled
// from painted pixels at scales 100 and 150, with the states reached by real pointer messages.
#include "ShapesSupport.h"

#include "SAttrParse.h"
#include "buttons/SDot.h"
#include "buttons/SInputButton.h"
#include "shapes/SInputText.h"

#include <climits>

using namespace SOUI;

namespace {

// Shapes tests for the dot, the input button and the input text.
class DotInputTest : public ShapesFixture
{
};

// --- dot ---

TEST_F(DotInputTest, DotTakesItsAttributes)
{
    auto host = Single(L"<dot name='c' size='20dp,10dp'/>", 30, 20, 100);
    SDot* d = Get<SDot>(*host);
    ASSERT_TRUE(d);
    // The checked colour defaults to 0xFF0000FF. A dot size of 0 means the size comes from the
    // width.
    EXPECT_EQ(0xFF0000FFu, d->m_crBkgndChecked);
    EXPECT_EQ(0, d->m_nDotSize);
    EXPECT_TRUE(d->IsOfType(L"dot") && d->IsOfType(L"button") && d->IsOfType(L"window"));
    // The name matches in any case and the value is read as hexadecimal: 0x10 = 16.
    EXPECT_EQ(S_FALSE, d->SetAttribute(L"DotSize", L"0x10"));
    EXPECT_EQ(16, d->m_nDotSize);
    // An unparsable size still returns S_FALSE and sets 0.
    EXPECT_EQ(S_FALSE, d->SetAttribute(L"dotSize", L"big"));
    EXPECT_EQ(0, d->m_nDotSize);
    EXPECT_EQ(S_FALSE, d->SetAttribute(L"colorBkgndChecked", L"#00ff00"));
    EXPECT_EQ(0xFF00FF00u, d->m_crBkgndChecked);
    // An empty colour fails and keeps green.
    EXPECT_EQ(E_FAIL, d->SetAttribute(L"colorBkgndChecked", L""));
    EXPECT_EQ(0xFF00FF00u, d->m_crBkgndChecked);
}

TEST_F(DotInputTest, DotSizeAndColourFollowItsSizeTheScaleAndTheCheckedFlag)
{
    // The dot's diameter and place, and its unchecked, checked and half-transparent colours, at
    // two scales.
    struct Case
    {
        const wchar_t* element;
        int wDp, hDp, scale;
        std::vector<Sample> inside, outside;
    };
    const Case cases[] = {
        // Size 0: diameter = width - 2 from (1, 1), whatever the height (the window clips it).
        {L"<dot name='c' size='20dp,10dp'/>", 20, 10, 100, {{10, 5}, {10, 2}, {3, 9}}, {{0, 5}, {1, 1}, {18, 1}, {19, 5}}},
        {L"<dot name='c' size='20dp,10dp'/>", 20, 10, 150, {{15, 7}, {15, 3}, {4, 14}}, {{0, 7}, {1, 1}, {28, 1}, {29, 7}}},
        // Size 7: 7 pixels centred at 100, floor(10.5 + 0.5) = 11 at 150.
        {L"<dot name='c' size='20dp,20dp' dotSize='7'/>", 20, 20, 100, {{7, 9}, {12, 9}, {9, 7}, {9, 12}},
         {{5, 9}, {14, 9}, {9, 5}, {9, 14}}},
        {L"<dot name='c' size='20dp,20dp' dotSize='7'/>", 20, 20, 150, {{10, 14}, {19, 14}, {14, 10}, {14, 19}},
         {{8, 14}, {21, 14}, {14, 8}, {14, 21}}},
    };
    // A fresh host per case.
    for (const Case& k : cases)
    {
        auto host = Single(k.element, k.wDp, k.hDp, k.scale);
        SDot* d = Get<SDot>(*host);
        ASSERT_TRUE(d);
        // The label shows the parsed dot size.
        const std::string at = "scale " + std::to_string(k.scale) + " dotSize " + std::to_string(d->m_nDotSize);
        // Unchecked dots paint grey.
        ExpectPixels(*host, k.inside, 0xFF808080, at + " unchecked");
        ExpectPixels(*host, k.outside, 0, at + " unchecked, outside");
        // A full click at (1, 1) must leave the dot unchecked.
        MouseMove(*host, 1, 1);
        MouseDown(*host, 1, 1);
        MouseUp(*host, 1, 1);
        Repaint(*host);
        ExpectPixels(*host, k.inside, 0xFF808080, at + " clicked, which checks nothing");
        // SetChecked repaints the dot red.
        d->SetChecked(TRUE);
        Repaint(*host);
        ExpectPixels(*host, k.inside, 0xFFFF0000, at + " checked");
        ExpectPixels(*host, k.outside, 0, at + " checked, outside");
        // Changing the colour attribute alone schedules no repaint, so the old red remains until
        // Invalidate.
        d->SetAttribute(L"colorBkgndChecked", L"#00ff0080");
        Repaint(*host);
        ExpectPixels(*host, k.inside, 0xFFFF0000, at + " checked, the new colour not yet painted");
        d->Invalidate();
        Repaint(*host);
        // The checked colour keeps its alpha: half green over the cleared surface.
        const DWORD half = PixelAt(*host, k.inside[0].x, k.inside[0].y);
        // A 2-unit tolerance per channel absorbs the blending error.
        EXPECT_TRUE(Near(half, 0xFF008000, 2)) << at << " checked in half-transparent green: " << Hex(half);
    }
}

TEST_F(DotInputTest, DotSetCheckedRepaintsOnlyOnAChange)
{
    // SetChecked repaints only when the state actually changes. Wiping the surface first shows
    // whether a repaint happened.
    auto host = Single(L"<dot name='c' size='20dp,20dp'/>", 30, 30, 100);
    SDot* d = Get<SDot>(*host);
    ASSERT_TRUE(d);
    const RECT all = {0, 0, 30, 30};
    Wipe(*host, all);
    d->SetChecked(FALSE); // as it is: nothing to repaint
    Repaint(*host);
    // Still cleared, so nothing was painted.
    EXPECT_EQ(0u, PixelAt(*host, 10, 10));
    d->SetChecked(TRUE);
    EXPECT_TRUE(d->IsChecked());
    Repaint(*host);
    EXPECT_EQ(Hex(0xFFFF0000), Hex(PixelAt(*host, 10, 10)));
    Wipe(*host, all);
    BOOL again = 5; // any non-zero value is checked
    // The dot is already checked and 5 counts as checked, so nothing repaints and the pixel stays
    // wiped.
    d->SetChecked(again);
    Repaint(*host);
    EXPECT_EQ(0u, PixelAt(*host, 10, 10));
    d->SetChecked(FALSE);
    Repaint(*host);
    // The change back to unchecked repaints grey.
    EXPECT_EQ(Hex(0xFF808080), Hex(PixelAt(*host, 10, 10)));
}

TEST_F(DotInputTest, DotWithAHostileSizeDoesNotOverflow)
{
    // DotSquare's outputs for extreme sizes.
    int left = 0, top = 0, d = 0;
    for (int scale : {100, 150, 300})
    {
        // At every scale the diameter stays INT_MAX, and left is (20 − 2147483647) / 2 =
        // −1073741813.
        SDot::DotSquare(RECT{0, 0, 20, 20}, SAttrParse::Int(L"0x7fffffff"), scale, &left, &top, &d);
        EXPECT_EQ(INT_MAX, d) << scale;
        EXPECT_EQ((20 - INT_MAX) / 2, left) << scale;
        // The most negative size gives 18, the same width − 2 as a size of 0 on this 20-pixel
        // square.
        SDot::DotSquare(RECT{0, 0, 20, 20}, SAttrParse::Int(L"-2147483648"), scale, &left, &top, &d);
        EXPECT_EQ(18, d) << scale;
    }
}

// --- input button ---

TEST_F(DotInputTest, InputButtonIconSitsWhereItsTableSays)
{
    // Client (0, 0, 60, 20) at 100: the triangle (5.5, 4.75) (5.5, 15.25) (13, 10); bars at
    // 19.5, 28 and 36.5, 2.5 wide, from y 2, 16 high; knobs 6.5 across at (17.5, 6), (26, 13),
    // (34.5, 7): knob 2 H - 6 = 12 px below the top of the icon's rectangle.
    SInputButton::Icon icon = SInputButton::Layout(RECT{0, 0, 60, 20}, 100);
    const float triangle[3][2] = {{5.5f, 4.75f}, {5.5f, 15.25f}, {13.0f, 10.0f}};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_FLOAT_EQ(triangle[i][0], icon.triangle[i].X) << i;
        EXPECT_FLOAT_EQ(triangle[i][1], icon.triangle[i].Y) << i;
    }
    // Bars share the y of 2, the width of 2.5 and the height of 16, and knobs share the 6.5
    // square. Only the x positions and knob heights differ.
    const float barX[3] = {19.5f, 28.0f, 36.5f}, knob[3][2] = {{17.5f, 6}, {26, 13}, {34.5f, 7}};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_FLOAT_EQ(barX[i], icon.bars[i].X) << i;
        EXPECT_FLOAT_EQ(2.0f, icon.bars[i].Y) << i;
        EXPECT_FLOAT_EQ(2.5f, icon.bars[i].Width) << i;
        EXPECT_FLOAT_EQ(16.0f, icon.bars[i].Height) << i;
        EXPECT_FLOAT_EQ(knob[i][0], icon.knobs[i].X) << i;
        EXPECT_FLOAT_EQ(knob[i][1], icon.knobs[i].Y) << i;
        EXPECT_FLOAT_EQ(6.5f, icon.knobs[i].Width) << i;
        EXPECT_FLOAT_EQ(6.5f, icon.knobs[i].Height) << i;
    }
    // The skin image by state: a disabled button shows the first one.
    const struct
    {
        DWORD state;
        int index;
    } states[] = {{0, 0}, {WndState_Hover, 1}, {WndState_PushDown, 2}, {WndState_Hover | WndState_PushDown, 2},
                  {WndState_Check, 2}, {WndState_Disable, 0}, {WndState_Disable | WndState_PushDown, 0}};
    // Disabled wins over everything and gives 0. Pushed or checked gives 2, pushed winning over
    // hover. Hover alone gives 1.
    for (const auto& s : states) EXPECT_EQ(s.index, SInputButton::SkinIndex(s.state)) << s.state;
}

TEST_F(DotInputTest, InputButtonPaintsItsSkinByStateAndItsIconAtEachScale)
{
    // Registers the skin that the markup below names.
    AddInputSkin();
    struct Case
    {
        int scale;
        // Single sample points for the triangle, each bar and knob, the second knob's top edge,
        // and a skin pixel right of the icon.
        Sample triangle, bars[3], knobs[3], knob2Top, skin;
    };
    // At 150 the client is 90 by 30: inset 2, H 26; bars at 29.5, 41 and 52.5, 3.5 wide, from y
    // 3, 24 high; knobs 9.5 across at (26.5, 7), (38, 22), (49.5, 8).
    const Case cases[] = {
        {100, {8, 10}, {{20, 16}, {29, 5}, {38, 16}}, {{21, 9}, {29, 16}, {38, 10}}, {29, 14}, {55, 10}},
        {150, {12, 15}, {{31, 22}, {43, 8}, {54, 22}}, {{31, 12}, {43, 26}, {54, 13}}, {43, 23}, {80, 15}},
    };
    // Skin colours by image index. The states exercised use indices 0 to 2.
    const COLORREF skin[4] = {0xFF302010, 0xFF403020, 0xFF504030, 0xFF605040};
    for (const Case& k : cases)
    {
        auto host = Single(L"<inputbtn name='c' size='60dp,20dp' skin='shapes_input_bk'/>", 70, 30, k.scale);
        SInputButton* b = Get<SInputButton>(*host);
        ASSERT_TRUE(b);
        EXPECT_TRUE(b->IsOfType(L"inputbtn") && b->IsOfType(L"button"));
        ClickCounter clicks(b);
        const std::string at = "scale " + std::to_string(k.scale);
        // Repaints, then checks white for the triangle, light grey for the bars, darker grey for
        // the knobs, and the skin image for the state.
        auto expectIcon = [&](int skinIndex, const char* state) {
            Repaint(*host);
            const std::string what = at + " " + state;
            ExpectPixels(*host, {k.triangle}, 0xFFFFFFFF, what + " triangle");
            ExpectPixels(*host, {k.bars[0], k.bars[1], k.bars[2]}, 0xFFD1D2D4, what + " bar");
            ExpectPixels(*host, {k.knobs[0], k.knobs[1], k.knobs[2], k.knob2Top}, 0xFF939598, what + " knob");
            ExpectPixels(*host, {k.skin}, Opaque(skin[skinIndex]), what + " skin");
        };
        expectIcon(0, "normal");
        MouseMove(*host, 3, 3);
        expectIcon(1, "hover");
        // Pushed shows image 2, the same as checked below.
        MouseDown(*host, 3, 3);
        expectIcon(2, "pushed");
        MouseUp(*host, 3, 3);
        EXPECT_EQ(1, clicks.n);
        b->ModifyState(WndState_Check, 0);
        expectIcon(2, "checked");
        b->ModifyState(0, WndState_Check);
        // Disabled returns to image 0.
        b->EnableWindow(FALSE);
        expectIcon(0, "disabled");
    }
}

// --- input text ---

TEST_F(DotInputTest, InputTextBracketFollowsItsTextHeightAndTheScale)
{
    // The bracket figure for each size and scale, checked once as rectangles and then over every
    // painted pixel.
    struct Case
    {
        int wDp, hDp, textHeight, scale;
        SInputText::Figure f;
    };
    const Case cases[] = {
        // 40 by 30 at 100: x0 = 19, m = 8, bars 2 thick.
        {40, 30, 14, 100, {{19, 0, 40, 2}, {19, 0, 21, 8}, {0, 8, 40, 22}, {19, 22, 21, 30}, {19, 28, 40, 30}}},
        // One pixel higher: the same figure, ending a pixel above the bottom.
        {40, 31, 14, 100, {{19, 0, 40, 2}, {19, 0, 21, 8}, {0, 8, 40, 22}, {19, 22, 21, 30}, {19, 28, 40, 30}}},
        // 60 by 45 at 150: the band 21 high, bars 3 thick, x0 = 28, m = 12.
        {40, 30, 14, 150, {{28, 0, 60, 3}, {28, 0, 31, 12}, {0, 12, 60, 33}, {28, 33, 31, 45}, {28, 42, 60, 45}}},
        // The band as high as the window: the bars lie at its top and bottom edges.
        {40, 14, 14, 100, {{19, 0, 40, 2}, {19, 0, 21, 0}, {0, 0, 40, 14}, {19, 14, 21, 14}, {19, 12, 40, 14}}},
    };
    // Each case gets a host 10 pixels larger than the control.
    for (const Case& k : cases)
    {
        const std::string at = "scale " + std::to_string(k.scale) + " height " + std::to_string(k.hDp);
        auto host = Single(L"<inputText name='c' size='" + std::to_wstring(k.wDp) + L"dp," + std::to_wstring(k.hDp) +
                               L"dp' textHeight='" + std::to_wstring(k.textHeight) + L"'/>",
                           k.wDp + 10, k.hDp + 10, k.scale);
        SInputText* t = Get<SInputText>(*host);
        ASSERT_TRUE(t);
        // The figure is computed from the window rectangle and the parsed text height.
        const SInputText::Figure f = SInputText::Layout(t->GetWindowRect(), t->m_nTextHeight, k.scale);
        const RECT* got[5] = {&f.topBar, &f.upperStem, &f.band, &f.lowerStem, &f.bottomBar};
        const RECT* want[5] = {&k.f.topBar, &k.f.upperStem, &k.f.band, &k.f.lowerStem, &k.f.bottomBar};
        for (int i = 0; i < 5; ++i)
            EXPECT_TRUE(EqualRect(got[i], want[i])) << at << " part " << i << ": " << got[i]->left << ","
                                                    << got[i]->top << "," << got[i]->right << "," << got[i]->bottom;
        // Painted: every pixel of the bars and stems white, the rest of the window untouched
        // (no text is set).
        const RECT wnd = t->GetWindowRect();
        // The scan runs two pixels past the right and bottom edges, so nothing may be painted just
        // outside.
        for (int y = wnd.top; y < wnd.bottom + 2; ++y)
            for (int x = wnd.left; x < wnd.right + 2; ++x)
            {
                POINT pt = {x, y};
                bool white = false;
                // Only the bars and stems are white. The band, index 2, stays unpainted while
                // there is no text.
                for (int i : {0, 1, 3, 4})
                    if (PtInRect(want[i], pt)) white = true;
                const DWORD px = PixelAt(*host, x, y);
                if (px != (white ? 0xFFFFFFFFu : 0u))
                {
                    ADD_FAILURE() << at << " pixel " << x << "," << y << " is " << Hex(px);
                    // Pushing y past its bound and breaking out stops the scan at the first wrong
                    // pixel, so a case reports one failure.
                    y = wnd.bottom + 2;
                    break;
                }
            }
    }
}

// Compares the text pixels with a plain window that draws the same text once over the band's
// rectangle.
TEST_F(DotInputTest, InputTextDrawsItsTextOnceInTheBand)
{
    // The text in the band must be exactly what one drawing of it in a window of the band's
    // rectangle gives: no second copy elsewhere (at 150, heights 28, 29, 32 and 33 would put a
    // copy in the text area one pixel off the band's), and none outside the band.
    struct Case
    {
        int scale, hDp;
        const wchar_t* extra;
    };
    // Scales and heights, including a padded case, so that the band's position varies.
    const Case cases[] = {{100, 30, L""}, {100, 31, L""}, {100, 30, L" padding='8dp,0,0,4dp'"}, {125, 29, L""},
                          {150, 28, L""}, {150, 29, L""}, {150, 30, L""}, {150, 33, L""}};
    for (const Case& k : cases)
    {
        const std::string at = "scale " + std::to_string(k.scale) + " height " + std::to_string(k.hDp);
        // This closes the opening tag and supplies red text, so both hosts draw identical content.
        const std::wstring style = L" colorText='#ff0000'>IN 1g";
        auto host = Single(L"<inputText name='c' size='60dp," + std::to_wstring(k.hDp) + L"dp'" + k.extra + style +
                               L"</inputText>",
                           70, k.hDp + 4, k.scale);
        SInputText* t = Get<SInputText>(*host);
        ASSERT_TRUE(t);
        const RECT wnd = t->GetWindowRect();
        const SInputText::Figure f = SInputText::Layout(wnd, t->m_nTextHeight, k.scale);
        // The reference window sits at the band's position and size in a host of the same size and
        // scale.
        auto once = Single(L"<window name='c' pos='" + std::to_wstring(f.band.left) + L"," + std::to_wstring(f.band.top) +
                               L"' size='" + std::to_wstring(f.band.right - f.band.left) + L"," +
                               std::to_wstring(f.band.bottom - f.band.top) + L"'" + style + L"</window>",
                           70, k.hDp + 4, k.scale);
        // text counts the reference's drawn pixels. wrong counts mismatches, of which only the
        // first three are reported.
        int text = 0, wrong = 0;
        for (int y = wnd.top; y < wnd.bottom; ++y)
            for (int x = wnd.left; x < wnd.right; ++x)
            {
                POINT pt = {x, y};
                bool bar = false;
                for (const RECT* r : {&f.topBar, &f.upperStem, &f.lowerStem, &f.bottomBar})
                    if (PtInRect(r, pt)) bar = true;
                // Bar and stem pixels belong to the figure, not to the text, so they are left out
                // of the comparison.
                if (bar) continue;
                const DWORD a = PixelAt(*host, x, y), b = PixelAt(*once, x, y);
                if (b) ++text;
                if (a != b && ++wrong <= 3) ADD_FAILURE() << at << " pixel " << x << "," << y << ": " << Hex(a) << ", drawn once " << Hex(b);
            }
        // More than 20 text pixels must be drawn, so the comparison cannot pass with nothing
        // drawn.
        EXPECT_GT(text, 20) << at;
    }
}

TEST_F(DotInputTest, InputTextTakesItsTextHeightAndIsOnlyItselfAndAWindow)
{
    auto host = Single(L"<inputText name='c' size='40dp,30dp'/>", 50, 40, 100);
    SInputText* t = Get<SInputText>(*host);
    ASSERT_TRUE(t);
    // The default text height is 14.
    EXPECT_EQ(14, t->m_nTextHeight);
    EXPECT_TRUE(t->IsOfType(L"inputText") && t->IsOfType(L"window"));
    // The type name is case-sensitive.
    EXPECT_FALSE(t->IsOfType(L"inputtext"));
    // The name matches in any case and the value is read as hexadecimal: 0x20 = 32.
    EXPECT_EQ(S_FALSE, t->SetAttribute(L"TEXTHEIGHT", L"0x20"));
    EXPECT_EQ(32, t->m_nTextHeight);
    // An unparsable value gives 0.
    EXPECT_EQ(S_FALSE, t->SetAttribute(L"textHeight", L"tall"));
    EXPECT_EQ(0, t->m_nTextHeight);
    // A hostile height neither overflows nor crashes.
    for (const wchar_t* v : {L"0x7fffffff", L"-2147483647", L"-2147483648"})
    {
        t->SetAttribute(L"textHeight", v);
        // Each extreme height goes through Layout at two scales and through a repaint with text
        // set. The test only requires that all of this completes.
        for (int scale : {100, 150}) (void)SInputText::Layout(t->GetWindowRect(), t->m_nTextHeight, scale);
        t->SetWindowText(L"x");
        Repaint(*host);
    }
}

} // namespace
