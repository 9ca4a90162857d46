// The arrow and triangle buttons: attributes, the arrow's corners, and the shapes and colours of
// each state and orientation sampled from painted pixels at scales 100 and 150, with the states
// reached by real pointer and key messages.
#include "ShapesSupport.h"

#include "buttons/SArrowButton.h"
#include "buttons/STriangleButton.h"

using namespace SOUI;

namespace {

// Shapes tests share ShapesFixture's hosts and pixel helpers.
class ArrowTriangleTest : public ShapesFixture
{
};

// --- arrow button ---

TEST_F(ArrowTriangleTest, ArrowButtonTakesItsColoursAndOnlyTheFourOrientationNames)
{
    // A 24dp square arrow button in a 40 by 40 host at scale 100.
    auto host = Single(L"<arrowbtn name='c' size='24dp,24dp'/>", 40, 40, 100);
    SArrowButton* a = Get<SArrowButton>(*host);
    ASSERT_TRUE(a);
    // Each default colour has full alpha: black on white when normal, then the hover and pushed
    // pairs.
    EXPECT_EQ(0xFF000000u, a->m_crNormalBorder);
    EXPECT_EQ(0xFFFFFFFFu, a->m_crNormalBk);
    EXPECT_EQ(0xFFB17F3Cu, a->m_crHoverBorder);
    EXPECT_EQ(0xFFFDE6BEu, a->m_crHoverBk);
    EXPECT_EQ(0xFF8B622Cu, a->m_crDownPushBorder);
    EXPECT_EQ(0xFFF6E5C4u, a->m_crDownPushBk);
    EXPECT_EQ(SArrowButton::Up, a->m_nOrientation);
    EXPECT_TRUE(a->IsOfType(L"arrowbtn") && a->IsOfType(L"button") && a->IsOfType(L"window"));
    EXPECT_FALSE(a->IsOfType(L"ArrowBtn"));

    // A colour attribute returns S_FALSE when taken, and its name matches in any case. "#102030"
    // is stored as 0xFF302010, with its bytes reversed and full alpha.
    EXPECT_EQ(S_FALSE, a->SetAttribute(L"HOVERBKCOLOR", L"#102030"));
    EXPECT_EQ(0xFF302010u, a->m_crHoverBk);
    // An empty colour fails and keeps the previous value.
    EXPECT_EQ(E_FAIL, a->SetAttribute(L"hoverBkColor", L""));
    EXPECT_EQ(0xFF302010u, a->m_crHoverBk);
    // Orientation returns S_OK, unlike the colours, and accepts only the four lower-case names.
    EXPECT_EQ(S_OK, a->SetAttribute(L"orientation", L"left"));
    EXPECT_EQ(SArrowButton::Left, a->m_nOrientation);
    // Capitalised, unknown and empty values all fail and leave "left" in place.
    for (const wchar_t* refused : {L"Left", L"UP", L"north", L""})
    {
        EXPECT_EQ(E_FAIL, a->SetAttribute(L"orientation", refused));
        EXPECT_EQ(SArrowButton::Left, a->m_nOrientation) << "after " << (refused[0] ? "a word" : "nothing");
    }
    // Other names are the button's.
    EXPECT_EQ(S_FALSE, a->SetAttribute(L"accel", L"ctrl+a"));
    EXPECT_NE(0u, a->GetAccel());
}

// The arrow's corners for a client rectangle of 24 by 24: shrunk to (3, 3, 21, 21), quarters of
// 18 are 4, 9 and 13.
TEST_F(ArrowTriangleTest, ArrowPointsFollowTheOrientation)
{
    // Rows in order up, down, left, right. Each row has the tip, then the four body corners going
    // round.
    const RECT rc = {0, 0, 24, 24};
    const POINT expected[4][5] = {
        {{12, 3}, {3, 16}, {3, 21}, {21, 21}, {21, 16}},
        {{12, 21}, {21, 7}, {21, 3}, {3, 3}, {3, 7}},
        {{3, 12}, {16, 21}, {21, 21}, {21, 3}, {16, 3}},
        {{21, 12}, {7, 3}, {3, 3}, {3, 21}, {7, 21}},
    };
    // The loop index is passed directly as the orientation, so the rows must follow the order of
    // those values.
    for (int o = 0; o < 4; ++o)
    {
        POINT pts[5];
        SArrowButton::ArrowPoints(rc, o, pts);
        for (int i = 0; i < 5; ++i)
        {
            EXPECT_EQ(expected[o][i].x, pts[i].x) << "orientation " << o << " point " << i + 1;
            EXPECT_EQ(expected[o][i].y, pts[i].y) << "orientation " << o << " point " << i + 1;
        }
    }
}

// Pixels of an arrow pointing up in a square client of size S, for the other orientations turned.
struct ArrowSamples
{
    int size; // the client square in pixels
    // fill lies inside the arrow, border on its outline, and outside must stay transparent.
    std::vector<Sample> fill, border, outside;
};

// Maps a sample of the up arrow to another orientation. Down mirrors y (tip (12, 3) → (12, 21)),
// left swaps the axes ((12, 3) → (3, 12)), and right also mirrors the swapped x ((12, 3) → (21,
// 12)).
Sample Turn(Sample s, int orientation, int size)
{
    switch (orientation)
    {
    case SArrowButton::Down: return {s.x, size - s.y};
    case SArrowButton::Left: return {s.y, s.x};
    case SArrowButton::Right: return {size - s.y, s.x};
    default: return s;
    }
}

// The same mapping applied to a whole list.
std::vector<Sample> Turn(const std::vector<Sample>& list, int orientation, int size)
{
    std::vector<Sample> out;
    for (const Sample& s : list) out.push_back(Turn(s, orientation, size));
    return out;
}

// Each orientation at scales 100 and 150 is driven through normal, hover, pushed, left, key-pushed
// and disabled states, and the pixels are sampled after each step.
TEST_F(ArrowTriangleTest, ArrowButtonPaintsItsPointsInTheColoursOfEachState)
{
    // Up at scale 100: corners (12,3) (3,16) (3,21) (21,21) (21,16); at 150, 36 pixels with the
    // same unscaled 3-pixel inset: (18,3) (3,25) (3,33) (33,33) (33,25).
    const ArrowSamples scales[2] = {
        {24, {{12, 18}, {12, 10}}, {{12, 21}, {3, 18}, {21, 18}}, {{4, 5}, {20, 5}, {1, 1}, {23, 23}}},
        {36, {{18, 29}, {18, 14}}, {{18, 33}, {3, 29}, {33, 29}}, {{5, 6}, {31, 6}, {1, 1}, {35, 35}}},
    };
    const wchar_t* names[4] = {L"up", L"down", L"left", L"right"};
    // si picks both the scale and the matching sample set.
    for (int si = 0; si < 2; ++si)
    {
        const int scale = si == 0 ? 100 : 150;
        const ArrowSamples& sm = scales[si];
        for (int o = 0; o < 4; ++o)
        {
            auto host = Single(std::wstring(L"<arrowbtn name='c' size='24dp,24dp' orientation='") + names[o] + L"'/>",
                               40, 40, scale);
            SArrowButton* a = Get<SArrowButton>(*host);
            ASSERT_TRUE(a);
            // Counts clicks on the button, so the test can check that the mouse release and the
            // key release each click once.
            ClickCounter clicks(a);
            const std::vector<Sample> fill = Turn(sm.fill, o, sm.size), border = Turn(sm.border, o, sm.size),
                                      outside = Turn(sm.outside, o, sm.size);
            // Repaints, then checks fill, border and the transparent outside, labelled with scale,
            // orientation and state.
            auto expectLook = [&](COLORREF crBorder, COLORREF crFill, const char* state) {
                Repaint(*host);
                const std::string what = std::string("scale ") + std::to_string(scale) + " orientation " +
                                         std::to_string(o) + " " + state;
                ExpectPixels(*host, fill, Opaque(crFill), what + " fill");
                ExpectPixels(*host, border, Opaque(crBorder), what + " border");
                ExpectPixels(*host, outside, 0, what + " outside");
            };
            // c is the centre of the client square. away is two pixels beyond it on both axes, off
            // the button.
            const int c = sm.size / 2, away = sm.size + 2;
            expectLook(0xFF000000, 0xFFFFFFFF, "normal");
            MouseMove(*host, c, c);
            ASSERT_EQ((DWORD)WndState_Hover, a->GetState());
            expectLook(0xFFB17F3C, 0xFFFDE6BE, "hover");
            MouseDown(*host, c, c);
            // Pressed under the pointer, the button is both hovered and pushed, and it paints the
            // pushed colours.
            ASSERT_EQ((DWORD)(WndState_Hover | WndState_PushDown), a->GetState());
            expectLook(0xFF8B622C, 0xFFF6E5C4, "pushed under the pointer");
            MouseUp(*host, c, c);
            EXPECT_EQ(1, clicks.n);
            // Leaving the button returns it to the normal colours.
            MouseMove(*host, away, away);
            expectLook(0xFF000000, 0xFFFFFFFF, "left again");
            // The space key pushes the button without hover, giving the same pushed look.
            Key(*host, WM_KEYDOWN, VK_SPACE);
            ASSERT_EQ((DWORD)WndState_PushDown, a->GetState());
            expectLook(0xFF8B622C, 0xFFF6E5C4, "pushed by the keyboard");
            Key(*host, WM_KEYUP, VK_SPACE);
            EXPECT_EQ(2, clicks.n);
            // The test expects a disabled button to keep the pushed colours.
            a->EnableWindow(FALSE);
            expectLook(0xFF8B622C, 0xFFF6E5C4, "disabled");
        }
    }
}

TEST_F(ArrowTriangleTest, ArrowButtonDrawsItsColoursOpaque)
{
    // Both colours carry low alpha but are painted fully opaque.
    auto host = Single(L"<arrowbtn name='c' size='24dp,24dp' normalBkColor='#ff000040' normalBorderColor='#0000ff10'/>",
                       40, 40, 100);
    // (12, 18) is an up-arrow fill sample and (12, 21) a border sample.
    EXPECT_EQ(Hex(0xFFFF0000), Hex(PixelAt(*host, 12, 18)));
    EXPECT_EQ(Hex(0xFF0000FF), Hex(PixelAt(*host, 12, 21)));
}

// --- triangle button ---

TEST_F(ArrowTriangleTest, TriangleButtonIsGreenOnlyWhileHoveredAndCoversItsClientRectangle)
{
    // The triangle's pixels are white in every state except hovered without a press or a check,
    // when they turn green.
    struct Case
    {
        int scale;
        std::vector<Sample> inside, outside;
    };
    // 15 by 10 at 100: points (0,0), (15,0), (7,10); at 150, 23 by 15: (0,0), (23,0), (11,15).
    const Case cases[] = {
        {100, {{7, 3}, {1, 0}, {13, 0}, {7, 8}}, {{1, 8}, {13, 8}, {16, 3}}},
        {150, {{11, 4}, {1, 0}, {21, 0}, {11, 12}}, {{1, 13}, {21, 13}, {24, 3}}},
    };
    for (const Case& k : cases)
    {
        // The button is 15dp by 10dp in a 30 by 20 host.
        auto host = Single(L"<trianglebtn name='c' size='15dp,10dp'/>", 30, 20, k.scale);
        STriangleButton* t = Get<STriangleButton>(*host);
        ASSERT_TRUE(t);
        EXPECT_TRUE(t->IsOfType(L"trianglebtn") && t->IsOfType(L"button"));
        ClickCounter clicks(t);
        const std::string at = "scale " + std::to_string(k.scale);
        auto expectColour = [&](DWORD argb, const char* state) {
            Repaint(*host);
            ExpectPixels(*host, k.inside, argb, at + " " + state);
            ExpectPixels(*host, k.outside, 0, at + " " + state + " outside");
        };
        // The idle colour is white.
        expectColour(0xFFFFFFFF, "idle");
        MouseMove(*host, 5, 2);
        expectColour(0xFF3AFF00, "hovered");
        MouseDown(*host, 5, 2);
        // Pushing takes the green away even though the pointer stays over the button.
        expectColour(0xFFFFFFFF, "pushed");
        MouseUp(*host, 5, 2);
        EXPECT_EQ(1, clicks.n);
        expectColour(0xFF3AFF00, "hovered after the click");
        // A checked, hovered button paints white.
        t->ModifyState(WndState_Check, 0);
        expectColour(0xFFFFFFFF, "hovered and checked");
        t->ModifyState(0, WndState_Check);
        // The check is cleared before disabling, so only the disabled state is tested here.
        t->EnableWindow(FALSE);
        expectColour(0xFFFFFFFF, "disabled");
    }
}

} // namespace
