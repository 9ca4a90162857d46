// What the check and radio button family paints: colours and rectangles per state at scales 100
// and 150 (exact for fills, the centre of anti-aliased marks), the family's gallery, and GDI
// objects over create, paint and destroy cycles.
#include "CheckFamilyFixture.h"

#include "buttons/SButtonEx.h"
#include "checks/SCheckBoxButton.h"
#include "checks/SCheckButton.h"
#include "checks/SCheckButtonEx.h"
#include "checks/SCommonGroupLinkCheckBox.h"
#include "checks/SFilterGroupLinkCheckBox.h"
#include "checks/SMuteCheckButton.h"
#include "checks/SRadioButton.h"
#include "checks/SRadioEx.h"
#include "common/ScaleToPixels.h"

#include <string>
#include <vector>

using namespace SOUI;

namespace {

const COLORREF kBlack = 0xFF000000, kWhite = 0xFFFFFFFF, kGrey = 0xFF808080, kLightBlue = 0xFFEEBD6B,
               kRed = 0xFF0000FF;
const COLORREF kFace = 0xFF5F5F5F, kHoverFace = 0xFFEEBD6B, kPushedFace = 0xFFCD7B00;
const COLORREF kTop = 0xFFB7B7B7, kPushedTop = 0xFFF4C561;

// How a state is brought about: state bits added, the window's own enable setting, its parent's.
struct StateSetup
{
    const char* name;
    DWORD bits; // hover, pushed, checked
    bool ownDisabled;
    bool parentDisabled;
};

void Apply(SWindow* w, const StateSetup& s)
{
    if (s.bits) w->ModifyState(s.bits, 0, TRUE);
    if (s.ownDisabled) w->EnableWindow(FALSE);
    if (s.parentDisabled) w->GetParent()->EnableWindow(FALSE);
}

// Undoes Apply, so that one control can show every state in turn.
void Reset(SWindow* w)
{
    w->GetParent()->EnableWindow(TRUE);
    w->EnableWindow(TRUE);
    w->ModifyState(0, WndState_Hover | WndState_PushDown | WndState_Check, TRUE);
}

// A control of the given class in a parent of its own, at (x, y), sized in device pixels.
std::wstring Placed(const std::wstring& tag, int cx, int cy, const std::wstring& attrs = L"",
                    const std::wstring& name = L"c", int x = 10, int y = 10)
{
    const std::wstring size = L"size='" + std::to_wstring(cx) + L"px," + std::to_wstring(cy) + L"px'";
    return L"<window pos='" + std::to_wstring(x) + L"px," + std::to_wstring(y) + L"px' " + size + L"><" + tag +
           L" name='" + name + L"' pos='0,0' " + size + L" " + attrs + L"/></window>";
}

// --- check and radio buttons, drawn mode ---

struct FlatCase
{
    StateSetup state;
    COLORREF checkFace, checkTop; // SCheckButton: colour lists indexed by the state bits
    COLORREF radioFace, radioTop; // SRadioButton: indexed by the draw state
};

const FlatCase kFlatCases[] = {
    {{"normal", 0, false, false}, kFace, kTop, kFace, kTop},
    {{"hover", WndState_Hover, false, false}, kHoverFace, kTop, kHoverFace, kTop},
    {{"pushed", WndState_PushDown, false, false}, kPushedFace, kPushedTop, kPushedFace, kPushedTop},
    // Index 3 for the check button (the normal colours), draw state 2 (pushed) for the radio.
    {{"hover+pushed", WndState_Hover | WndState_PushDown, false, false}, kFace, kTop, kPushedFace, kPushedTop},
    {{"checked", WndState_Check, false, false}, kPushedFace, kPushedTop, kPushedFace, kPushedTop},
    {{"checked+hover", WndState_Check | WndState_Hover, false, false}, kPushedFace, kPushedTop, kPushedFace,
     kPushedTop},
    // Index 7 for the check button; draw state 6 for the radio.
    {{"checked+hover+pushed", WndState_Check | WndState_Hover | WndState_PushDown, false, false}, kPushedFace,
     kPushedTop, kPushedFace, kPushedTop},
    {{"disabled", 0, true, false}, kFace, kTop, kFace, kTop},
    // Index 20 (first entries) for the check button, draw state 7 (last entries) for the radio.
    {{"checked+disabled", WndState_Check, true, false}, kFace, kTop, kFace, kTop},
    {{"disabled through the parent", 0, false, true}, kFace, kTop, kFace, kTop},
    {{"checked+hover, parent disabled", WndState_Check | WndState_Hover, false, true}, kFace, kTop, kFace, kTop},
};

// A pixel of a control and the colour it must have.
struct BoxSample
{
    int x, y;
    COLORREF colour;
};

class CheckPaintTest : public CheckFamilyTest
{
protected:
    static void ExpectSamples(SHostWnd& host, SWindow* c, const std::vector<BoxSample>& samples)
    {
        for (const BoxSample& s : samples)
            EXPECT_EQ(Opaque(s.colour), Px(host, c, s.x, s.y)) << "at " << s.x << "," << s.y;
    }

    // The drawn look of a (cx x cy) button at the scale: borders, background and the pixels it
    // leaves alone, in the given state.
    void ExpectFlat(SHostWnd& host, SWindow* c, int scale, int cx, int cy, const StateSetup& s, COLORREF face,
                    COLORREF top)
    {
        Reset(c);
        Apply(c, s);
        const int b = ScaleToPixels(2, scale);
        const int R = cx, B = cy, mid = cx / 2, midY = cy / 2;
        SCOPED_TRACE(std::string(s.name) + ", scale " + std::to_string(scale) + ", " +
                     (c->IsOfType(L"radio") ? "radiobtn" : "checkbtn"));
        EXPECT_EQ(Opaque(top), Px(host, c, mid, 0)) << "top border";
        EXPECT_EQ(Opaque(top), Px(host, c, 0, b - 2 < 0 ? 0 : b - 2)) << "top border, left end";
        EXPECT_EQ(Opaque(face), Px(host, c, mid, b - 1)) << "background over the top border's last row";
        EXPECT_EQ(Opaque(face), Px(host, c, 3, midY)) << "background";
        EXPECT_EQ(Opaque(face), Px(host, c, R - b - 2, midY)) << "background's last column";
        EXPECT_EQ(Opaque(kBlack), Px(host, c, R - b - 1, midY)) << "right border";
        EXPECT_EQ(Opaque(kBlack), Px(host, c, R - 2, midY)) << "right border";
        EXPECT_EQ(Opaque(kBlack), Px(host, c, mid, B - b - 1)) << "bottom border";
        EXPECT_EQ(Opaque(kBlack), Px(host, c, mid, B - 2)) << "bottom border";
        EXPECT_EQ(Opaque(kBackground), Px(host, c, R - 1, midY)) << "rightmost column unpainted";
        EXPECT_EQ(Opaque(kBackground), Px(host, c, mid, B - 1)) << "bottom row unpainted";
        EXPECT_EQ(Opaque(kBackground), Px(host, c, R - b + 0, 0)) << "no top border over the right border";
    }
};

TEST_F(CheckPaintTest, CheckAndRadioButtonsPaintTheirColourListsByState)
{
    for (int scale : {100, 150})
    {
        // The rectangles of the examples: (0, 0, 100, 35) at 100 and (0, 0, 150, 52) at 150.
        const int cx = scale == 100 ? 100 : 150, cy = scale == 100 ? 35 : 52;
        auto host = Host(Placed(L"checkbtn", cx, cy, L"skin=''", L"check") +
                             Placed(L"radiobtn", cx, cy, L"skin=''", L"radio", 10, 100),
                         scale);
        SWindow* check = host->FindChildByName(L"check");
        SWindow* radio = host->FindChildByName(L"radio");
        ASSERT_TRUE(check && radio);
        for (const FlatCase& k : kFlatCases)
        {
            ExpectFlat(*host, check, scale, cx, cy, k.state, k.checkFace, k.checkTop);
            ExpectFlat(*host, radio, scale, cx, cy, k.state, k.radioFace, k.radioTop);
        }
    }
}

TEST_F(CheckPaintTest, ShortColourListsAndNoBorder)
{
    // One background colour paints every state; a two-colour right-and-bottom list is black from
    // index 2 up; borderSize 0 leaves the background alone over the whole width.
    auto host = Host(Placed(L"checkbtn", 100, 35,
                            L"skin='' bkgndColor='#102030' rightbottomBorderColor='#ff0000,#00ff00'"));
    SWindow* c = host->FindChildByName(L"c");
    ASSERT_TRUE(c);
    EXPECT_EQ(Opaque(0xFF302010), Px(*host, c, 50, 20));
    EXPECT_EQ(Opaque(0xFF0000FF), Px(*host, c, 97, 20));
    c->ModifyState(WndState_Hover, 0, TRUE);
    EXPECT_EQ(Opaque(0xFF302010), Px(*host, c, 50, 20));
    EXPECT_EQ(Opaque(0xFF00FF00), Px(*host, c, 97, 20));
    c->ModifyState(WndState_Check, 0, TRUE);
    EXPECT_EQ(Opaque(0xFF302010), Px(*host, c, 50, 20));
    EXPECT_EQ(Opaque(kBlack), Px(*host, c, 97, 20));

    c->SetAttribute(L"borderSize", L"0");
    c->Invalidate();
    EXPECT_EQ(Opaque(0xFF302010), Px(*host, c, 99, 20));
    EXPECT_EQ(Opaque(0xFF302010), Px(*host, c, 50, 0));
    EXPECT_EQ(Opaque(kBackground), Px(*host, c, 50, 34)); // the background is (L, T - 1, R, B - 1)
}

TEST_F(CheckPaintTest, ArrowCornerAndColourAsTheStartButtonsArrow)
{
    struct ArrowCase
    {
        int scale, cx, cy;
        int x, y;   // a pixel inside the triangle
        int ox, oy; // a pixel just above it
    };
    // Points (85,25), (91,25), (88,29) at 100; (127,37), (136,37), (132,43) at 150.
    const ArrowCase cases[] = {{100, 100, 35, 88, 26, 88, 23}, {150, 150, 52, 131, 39, 131, 35}};
    for (const ArrowCase& k : cases)
    {
        SCOPED_TRACE("scale " + std::to_string(k.scale));
        for (const wchar_t* tag : {L"checkbtn", L"radiobtn"})
        {
            auto host = Host(Placed(tag, k.cx, k.cy, L"skin='' showArrow='1'"), k.scale);
            SWindow* c = host->FindChildByName(L"c");
            ASSERT_TRUE(c);
            EXPECT_EQ(Opaque(kWhite), Px(*host, c, k.x, k.y));
            EXPECT_EQ(Opaque(kFace), Px(*host, c, k.ox, k.oy));
            // The same colour written #0000ff paints a red arrow and a blue background.
            c->SetAttribute(L"arrowBkgnd", L"#0000ff");
            c->SetAttribute(L"bkgndColor", L"#0000ff");
            c->Invalidate();
            EXPECT_EQ(Opaque(kRed), Px(*host, c, k.x, k.y));
            EXPECT_EQ(Opaque(0xFFFF0000), Px(*host, c, k.ox, k.oy));
        }
    }

    // The start button hands the same colour over the same way.
    auto host = Host(L"<buttonex name='ex' pos='10px,10px' size='100px,35px' showArrow='1' arrowBkgnd='#0000ff'/>");
    SWindow* ex = host->FindChildByName(L"ex");
    ASSERT_TRUE(ex);
    EXPECT_EQ(Opaque(kRed), Px(*host, ex, 90, 25));
}

// The start button's class: its colour lists picked by the state flags taken as a number (hover
// 1, pushed 2, checked 4, disabled 16), its optional left edge, its right-and-bottom list with
// black past its end, and the arrow's offsets, at scales 100 and 150.
TEST_F(CheckPaintTest, ButtonExPaintsItsListsByTheStateNumber)
{
    const COLORREF kLeft[4] = {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFF00FFFF}; // red, green, blue, yellow
    const COLORREF kEdge[2] = {0xFFFF00FF, 0xFFFFFF00};                          // magenta, cyan
    struct StateCase
    {
        StateSetup state;
        COLORREF face, top;  // the default lists
        COLORREF left, edge; // the lists of the second button
    };
    const StateCase cases[] = {
        {{"normal", 0, false, false}, kFace, kTop, kLeft[0], kEdge[0]},
        {{"hover", WndState_Hover, false, false}, kHoverFace, kTop, kLeft[1], kEdge[1]},
        {{"pushed", WndState_PushDown, false, false}, kPushedFace, kPushedTop, kLeft[2], kBlack},
        // Index 3, not the pushed look of a four-state skin.
        {{"hover+pushed", WndState_Hover | WndState_PushDown, false, false}, kFace, kTop, kLeft[3], kBlack},
        // Past the end of every list: the first entries, and black edges.
        {{"checked", WndState_Check, false, false}, kFace, kTop, kLeft[0], kBlack},
        {{"disabled", 0, true, false}, kFace, kTop, kLeft[0], kBlack},
        {{"disabled+hover", WndState_Hover, true, false}, kFace, kTop, kLeft[0], kBlack},
    };
    for (int scale : {100, 150})
    {
        const int cx = scale == 100 ? 100 : 150, cy = scale == 100 ? 35 : 52;
        const int b = ScaleToPixels(2, scale), midY = cy / 2;
        auto host = Host(Placed(L"buttonex", cx, cy, L"", L"plain") +
                             Placed(L"buttonex", cx, cy,
                                    L"leftBorderColor='#ff0000,#00ff00,#0000ff,#ffff00' "
                                    L"rightbottomBorderColor='#ff00ff,#00ffff'",
                                    L"lists", 10, 100),
                         scale);
        SWindow* plain = host->FindChildByName(L"plain");
        SWindow* lists = host->FindChildByName(L"lists");
        ASSERT_TRUE(plain && lists);
        for (const StateCase& k : cases)
        {
            // The fills in painting order: background (L, T, R-b, B-b), left edge
            // (L, T+b-1, L+b, B-1), top edge (L, T, R-b, T+b), right edge (R-b-1, T+b-1, R-1, B-1),
            // bottom edge (L, B-b-1, R-b, B-1); the later ones cover the earlier.
            for (SWindow* c : {plain, lists})
            {
                const bool own = c == lists;
                const COLORREF left = own ? k.left : k.face, edge = own ? k.edge : kBlack;
                Reset(c);
                Apply(c, k.state);
                SCOPED_TRACE(std::string(k.state.name) + ", scale " + std::to_string(scale) +
                             (own ? ", own lists" : ", default lists"));
                const int R = cx, B = cy, mid = cx / 2;
                EXPECT_EQ(Opaque(k.top), Px(*host, c, mid, 0)) << "top edge";
                EXPECT_EQ(Opaque(k.top), Px(*host, c, mid, b - 1)) << "top edge, last row";
                EXPECT_EQ(Opaque(k.top), Px(*host, c, 0, b - 1)) << "the top edge covers the left edge";
                EXPECT_EQ(Opaque(k.face), Px(*host, c, mid, b)) << "background below the top edge";
                EXPECT_EQ(Opaque(k.face), Px(*host, c, R - b - 2, midY)) << "background's last column";
                EXPECT_EQ(Opaque(left), Px(*host, c, 0, midY)) << (own ? "left edge" : "no left edge");
                EXPECT_EQ(Opaque(left), Px(*host, c, b - 1, midY)) << "left edge, inner column";
                EXPECT_EQ(Opaque(left), Px(*host, c, 0, b)) << "left edge below the top edge";
                EXPECT_EQ(Opaque(left), Px(*host, c, 0, B - b - 2)) << "left edge above the bottom edge";
                EXPECT_EQ(Opaque(k.face), Px(*host, c, b, midY)) << "background beside the left edge";
                EXPECT_EQ(Opaque(edge), Px(*host, c, 0, B - b - 1)) << "the bottom edge covers the left edge";
                EXPECT_EQ(Opaque(edge), Px(*host, c, R - b - 1, midY)) << "right edge, inner column";
                EXPECT_EQ(Opaque(edge), Px(*host, c, R - 2, midY)) << "right edge";
                EXPECT_EQ(Opaque(edge), Px(*host, c, R - b - 1, b - 1)) << "right edge's top row";
                EXPECT_EQ(Opaque(edge), Px(*host, c, mid, B - b - 1)) << "bottom edge, inner row";
                EXPECT_EQ(Opaque(edge), Px(*host, c, mid, B - 2)) << "bottom edge";
                EXPECT_EQ(Opaque(kBackground), Px(*host, c, R - 1, midY)) << "rightmost column unpainted";
                EXPECT_EQ(Opaque(kBackground), Px(*host, c, mid, B - 1)) << "bottom row unpainted";
                EXPECT_EQ(Opaque(kBackground), Px(*host, c, R - b, 0)) << "nothing right of the top edge";
            }
        }
    }

    // offsetRight 10 and offsetBottom 8 move the arrow left and up by their scaled sizes:
    // at 100 the points are (82,21), (88,21), (85,25); at 150, where the background ends at
    // (147, 49), x0 is 15, y0 12, w 8.75 and h 5.75: (123.25,31.25), (132,31.25), (127.625,37).
    struct ArrowCase
    {
        int scale, cx, cy;
        int x, y;   // inside the moved triangle
        int dx, dy; // inside the triangle at the default offsets
    };
    const ArrowCase arrows[] = {{100, 100, 35, 85, 22, 90, 25}, {150, 150, 52, 127, 33, 134, 37}};
    for (const ArrowCase& k : arrows)
    {
        SCOPED_TRACE("arrow offsets, scale " + std::to_string(k.scale));
        auto host = Host(Placed(L"buttonex", k.cx, k.cy, L"showArrow='1' offsetRight='10' offsetBottom='8'", L"moved") +
                             Placed(L"buttonex", k.cx, k.cy, L"showArrow='1'", L"default", 10, 100),
                         k.scale);
        SWindow* moved = host->FindChildByName(L"moved");
        SWindow* fixed = host->FindChildByName(L"default");
        ASSERT_TRUE(moved && fixed);
        EXPECT_EQ(Opaque(kWhite), Px(*host, moved, k.x, k.y));
        EXPECT_EQ(Opaque(kFace), Px(*host, moved, k.dx, k.dy));
        EXPECT_EQ(Opaque(kWhite), Px(*host, fixed, k.dx, k.dy));
        EXPECT_EQ(Opaque(kFace), Px(*host, fixed, k.x, k.y));
    }
}

TEST_F(CheckPaintTest, SkinModeDrawsTheStateSkinByDrawState)
{
    // With the built-in skin the colour lists and the arrow change nothing: the box image is
    // stretched over the client rectangle, its part picked by the draw state. The image's fill:
    // white normal, (229,241,251) hovered, (244,244,244) disabled; the checked parts carry a mark
    // across the centre.
    const COLORREF fillNormal = 0xFFFFFFFF, fillHover = 0xFFFBF1E5, fillDisabled = 0xFFF4F4F4;
    for (const wchar_t* tag : {L"checkbtn", L"radiobtn"})
    {
        auto host = Host(Placed(tag, 40, 40, L"showArrow='1' bkgndColor='#ff0000'"));
        SWindow* c = host->FindChildByName(L"c");
        ASSERT_TRUE(c);
        EXPECT_EQ(Opaque(fillNormal), Px(*host, c, 20, 20));
        c->ModifyState(WndState_Hover, 0, TRUE);
        EXPECT_EQ(Opaque(fillHover), Px(*host, c, 20, 20));
        c->ModifyState(WndState_Hover | WndState_Check, 0, TRUE);
        const DWORD checkedHover = Px(*host, c, 20, 20);
        EXPECT_NE(Opaque(fillHover), checkedHover);
        c->ModifyState(0, WndState_Hover | WndState_Check, TRUE);
        c->EnableWindow(FALSE);
        EXPECT_EQ(Opaque(fillDisabled), Px(*host, c, 20, 20));
    }
    // The focus mark: the toolkit's dotted frame over the client rectangle in skin mode (the box
    // image leaves its outer pixels clear), none in drawn mode or with drawFocusRect 0.
    auto focus = Host(Placed(L"checkbtn", 40, 40) + L"<checkbtn name='flat' pos='100px,10px' size='40px,40px' skin=''/>"
                      L"<checkbtn name='off' pos='200px,10px' size='40px,40px' drawFocusRect='0'/>");
    SWindow* f = focus->FindChildByName(L"c");
    SWindow* flat = focus->FindChildByName(L"flat");
    SWindow* off = focus->FindChildByName(L"off");
    ASSERT_TRUE(f && flat && off);
    EXPECT_EQ(Opaque(kBackground), Px(*focus, f, 0, 0));
    f->SetFocus();
    EXPECT_NE(Opaque(kBackground), Px(*focus, f, 0, 0));
    flat->SetFocus();
    EXPECT_EQ(Opaque(kBackground), Px(*focus, flat, 39, 20));
    EXPECT_EQ(Opaque(kBackground), Px(*focus, flat, 20, 39));
    off->SetFocus();
    EXPECT_EQ(Opaque(kBackground), Px(*focus, off, 0, 0));

    // The variants paint their own picture even with a skin.
    auto box = Host(Placed(L"checkboxbtn", 20, 20));
    SWindow* b = box->FindChildByName(L"c");
    ASSERT_TRUE(b);
    EXPECT_EQ(Opaque(kGrey), Px(*box, b, 19, 10));
}

// --- the variants ---


TEST_F(CheckPaintTest, CheckBoxButtonBoxAndMark)
{
    struct Case
    {
        int scale;
        DWORD bits;
        std::vector<BoxSample> samples;
    };
    const Case cases[] = {
        // 20 x 20 at 100, not hovered: box {1,1,20,20}, grey right {18,1,20,20} and bottom
        // {1,18,20,20}; row 0 and column 0 unpainted.
        {100, 0, {{0, 5, kBackground}, {5, 0, kBackground}, {1, 1, kBlack}, {10, 10, kBlack}, {17, 10, kBlack},
                  {18, 10, kGrey}, {19, 10, kGrey}, {10, 18, kGrey}, {10, 19, kGrey}}},
        // Checked: the mark {7,7,13,13}.
        {100, WndState_Check, {{7, 7, kRed}, {12, 12, kRed}, {6, 6, kBlack}, {13, 13, kBlack}, {18, 10, kGrey}}},
        // Pushed and disabled boxes look normal.
        {100, WndState_PushDown | WndState_Disable, {{1, 1, kBlack}, {18, 10, kGrey}, {0, 5, kBackground}}},
        // 150, hovered and checked: no shift, light blue edges 3 wide, mark {5,5,15,15}.
        {150, WndState_Hover | WndState_Check,
         {{0, 0, kLightBlue}, {2, 10, kLightBlue}, {3, 3, kBlack}, {17, 10, kLightBlue}, {10, 19, kLightBlue},
          {5, 5, kRed}, {14, 14, kRed}, {15, 15, kBlack}, {4, 10, kBlack}}},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE("scale " + std::to_string(k.scale) + ", state " + std::to_string(k.bits));
        auto host = Host(Placed(L"checkboxbtn", 20, 20), k.scale);
        SWindow* c = host->FindChildByName(L"c");
        ASSERT_TRUE(c);
        c->ModifyState(k.bits, 0, TRUE);
        ExpectSamples(*host, c, k.samples);
    }
}

TEST_F(CheckPaintTest, GroupLinkBoxesAndTheirLines)
{
    struct Case
    {
        const wchar_t* tag;
        int scale, cx, cy;
        DWORD bits;
        std::vector<BoxSample> samples;
    };
    const Case cases[] = {
        // Common, 40 x 20 at 100, checked: left link {0,0,3,10} and {0,9,13,12}; box {13,3,27,17}
        // shifted to {14,4,27,17}; grey right {25,4,27,17} and bottom {14,15,27,17}; mark
        // {17,7,23,13}; right link {37,0,40,10} and {27,9,40,12}.
        {L"commonGroupLinkCheckBox", 100, 40, 20, WndState_Check,
         {{1, 1, kBlack}, {2, 9, kBlack}, {12, 11, kBlack}, {13, 10, kBackground}, {3, 2, kBackground},
          {13, 3, kBackground}, {14, 4, kBlack}, {25, 8, kGrey}, {20, 16, kGrey}, {17, 7, kRed}, {22, 12, kRed},
          {23, 13, kBlack}, {38, 1, kBlack}, {27, 9, kBlack}, {39, 11, kBlack}, {36, 2, kBackground},
          {30, 12, kBackground}}},
        // 41 wide: the box keeps its place, the right link starts at 28.
        {L"commonGroupLinkCheckBox", 100, 41, 20, 0, {{27, 10, kBackground}, {28, 10, kBlack}, {26, 10, kGrey}}},
        // Hovered: the box is not shifted and its edges are light blue.
        {L"commonGroupLinkCheckBox", 100, 40, 20, WndState_Hover,
         {{13, 3, kLightBlue}, {13, 10, kLightBlue}, {26, 16, kLightBlue}, {15, 5, kBlack}}},
        // 60 x 30 at 150: box 21, off 19, lines 5, edges 3; box {19,4,40,25} shifted by 2 to
        // {21,6,40,25}; mark {25,10,34,19}; right link {55,0,60,15} and {41,14,60,19}.
        {L"commonGroupLinkCheckBox", 150, 60, 30, WndState_Check,
         {{4, 1, kBlack}, {5, 1, kBackground}, {18, 18, kBlack}, {19, 16, kBackground}, {20, 16, kBackground},
          {21, 6, kBlack}, {37, 8, kGrey}, {36, 8, kBlack}, {25, 10, kRed}, {33, 18, kRed}, {34, 19, kBlack},
          {40, 16, kBackground}, {41, 16, kBlack}, {55, 1, kBlack}, {54, 1, kBackground}}},
        // Filter, 20 x 40 at 100: top link {0,0,10,3} and {9,0,12,13}; box {4,14,17,27} (not
        // hovered); bottom link {0,37,10,40} and {9,27,12,40}.
        {L"filterGropLinkCheck", 100, 20, 40, WndState_Check,
         {{5, 1, kBlack}, {10, 2, kBlack}, {10, 12, kBlack}, {12, 5, kBackground}, {3, 20, kBackground},
          {4, 14, kBlack}, {15, 20, kGrey}, {5, 38, kBlack}, {10, 28, kBlack}, {12, 30, kBackground},
          {9, 19, kRed}, {15, 38, kBackground}}},
        {L"filterGropLinkCheck", 100, 20, 40, WndState_Hover,
         {{3, 13, kLightBlue}, {3, 20, kLightBlue}, {16, 26, kLightBlue}, {10, 20, kBlack}}},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(std::string(k.tag, k.tag + wcslen(k.tag)) + " " + std::to_string(k.cx) + "x" +
                     std::to_string(k.cy) + " scale " + std::to_string(k.scale));
        auto host = Host(Placed(k.tag, k.cx, k.cy), k.scale);
        SWindow* c = host->FindChildByName(L"c");
        ASSERT_TRUE(c);
        c->ModifyState(k.bits, 0, TRUE);
        ExpectSamples(*host, c, k.samples);
    }
}

TEST_F(CheckPaintTest, BoxedCheckButtonFrame)
{
    for (int scale : {100, 150})
    {
        const int cx = scale == 100 ? 40 : 60, cy = scale == 100 ? 20 : 30, b = ScaleToPixels(2, scale);
        SCOPED_TRACE("scale " + std::to_string(scale));
        auto host = Host(Placed(L"checkbtnex", cx, cy), scale);
        SWindow* c = host->FindChildByName(L"c");
        ASSERT_TRUE(c);
        for (DWORD bits : {0ul, (DWORD)WndState_Check, (DWORD)WndState_PushDown})
        {
            c->ModifyState(bits, WndState_Check | WndState_PushDown, TRUE);
            EXPECT_EQ(Opaque(kBlack), Px(*host, c, 0, 0));
            EXPECT_EQ(Opaque(kBlack), Px(*host, c, cx / 2, cy / 2));
            EXPECT_EQ(Opaque(kGrey), Px(*host, c, cx - b, cy / 2));
            EXPECT_EQ(Opaque(kGrey), Px(*host, c, cx - 1, 0));
            EXPECT_EQ(Opaque(kGrey), Px(*host, c, cx / 2, cy - b));
            EXPECT_EQ(Opaque(kBlack), Px(*host, c, cx - b - 1, cy - b - 1));
        }
        c->ModifyState(WndState_Hover, WndState_Check | WndState_PushDown, TRUE);
        EXPECT_EQ(Opaque(kLightBlue), Px(*host, c, 0, cy / 2));
        EXPECT_EQ(Opaque(kLightBlue), Px(*host, c, b - 1, cy / 2));
        EXPECT_EQ(Opaque(kBlack), Px(*host, c, b, cy / 2));
        EXPECT_EQ(Opaque(kLightBlue), Px(*host, c, cx / 2, 0));
        EXPECT_EQ(Opaque(kLightBlue), Px(*host, c, cx - 1, cy / 2));
        EXPECT_EQ(Opaque(kLightBlue), Px(*host, c, cx / 2, cy - 1));
    }
}

TEST_F(CheckPaintTest, MuteButtonSpeakerAndFrame)
{
    struct Case
    {
        StateSetup state;
        COLORREF speaker;
    };
    const Case cases[] = {
        {{"normal", 0, false, false}, kWhite},
        {{"checked", WndState_Check, false, false}, kRed},
        {{"hovered and checked", WndState_Check | WndState_Hover, false, false}, kRed},
        {{"disabled", 0, true, false}, kGrey},
        {{"checked and disabled", WndState_Check, true, false}, kGrey},
        {{"disabled through the parent", 0, false, true}, kWhite},
        {{"checked, parent disabled", WndState_Check, false, true}, kRed},
    };
    for (int scale : {100, 150})
    {
        // Body, inner arc and outer arc at their centres; the gap between the arcs.
        const int cx = scale == 100 ? 40 : 60, cy = scale == 100 ? 20 : 30;
        const POINT body = scale == 100 ? POINT{15, 9} : POINT{23, 14};
        const POINT inner = scale == 100 ? POINT{26, 10} : POINT{38, 14};
        const POINT outer = scale == 100 ? POINT{30, 10} : POINT{44, 14};
        const POINT gap = scale == 100 ? POINT{28, 10} : POINT{41, 14};
        auto host = Host(Placed(L"mutecheckbtn", cx, cy), scale);
        SWindow* c = host->FindChildByName(L"c");
        ASSERT_TRUE(c);
        for (const Case& k : cases)
        {
            SCOPED_TRACE(std::string(k.state.name) + ", scale " + std::to_string(scale));
            Reset(c);
            Apply(c, k.state);
            EXPECT_EQ(Opaque(k.speaker), Px(*host, c, body.x, body.y)) << "body";
            EXPECT_EQ(0, Nearest(Px(*host, c, inner.x, inner.y), {k.speaker, kBlack})) << "inner arc";
            EXPECT_EQ(0, Nearest(Px(*host, c, outer.x, outer.y), {k.speaker, kBlack})) << "outer arc";
            EXPECT_EQ(Opaque(kBlack), Px(*host, c, gap.x, gap.y)) << "between the arcs";
            EXPECT_EQ(Opaque(kBlack), Px(*host, c, 3, 3));
            const bool hovered = (k.state.bits & WndState_Hover) != 0;
            EXPECT_EQ(Opaque(hovered ? kLightBlue : kGrey), Px(*host, c, cx - 1, cy / 2)) << "right";
            EXPECT_EQ(Opaque(hovered ? kLightBlue : kGrey), Px(*host, c, cx / 2, cy - 1)) << "bottom";
            EXPECT_EQ(Opaque(hovered ? kLightBlue : kBlack), Px(*host, c, 0, cy / 2)) << "left";
        }
    }
}

TEST_F(CheckPaintTest, CircleRadioRingAndDot)
{
    const COLORREF ringGrey = 0xFFB7B7B7, ringBlue = 0xFFEEBD6B; // toolkit layout
    struct Case
    {
        StateSetup state;
        COLORREF ring;
        bool dot;
    };
    const Case cases[] = {
        {{"normal", 0, false, false}, ringGrey, false},
        {{"hover", WndState_Hover, false, false}, ringBlue, false},
        {{"hover+pushed", WndState_Hover | WndState_PushDown, false, false}, ringGrey, false},
        {{"disabled", 0, true, false}, ringBlue, false},
        {{"disabled through the parent", 0, false, true}, ringBlue, false},
        {{"checked", WndState_Check, false, false}, ringGrey, true},
        {{"checked+hover", WndState_Check | WndState_Hover, false, false}, ringBlue, true},
        {{"checked+disabled", WndState_Check, true, false}, ringBlue, true},
    };
    for (int scale : {100, 150})
    {
        // Ring box (0,4,12,12) with a 1.5 pen and dot (3,7,6,6) in a 100 x 20 control at 100;
        // ring (0,6,18,18) with a 2.0 pen and dot (5,11,8,8) in 100 x 30 at 150.
        const int cy = scale == 100 ? 20 : 30;
        const POINT ringTop = scale == 100 ? POINT{6, 4} : POINT{9, 6};
        const POINT centre = scale == 100 ? POINT{6, 10} : POINT{9, 15};
        const POINT inside = scale == 100 ? POINT{2, 10} : POINT{3, 15}; // between ring and dot
        auto host = Host(Placed(L"radioex", 100, cy), scale);
        SWindow* c = host->FindChildByName(L"c");
        ASSERT_TRUE(c);
        for (const Case& k : cases)
        {
            SCOPED_TRACE(std::string(k.state.name) + ", scale " + std::to_string(scale));
            Reset(c);
            Apply(c, k.state);
            EXPECT_EQ(0, Nearest(Px(*host, c, ringTop.x, ringTop.y), {k.ring, ringGrey == k.ring ? ringBlue : ringGrey,
                                                                      kBackground}));
            EXPECT_EQ(Opaque(k.dot ? kBlack : kBackground), Px(*host, c, centre.x, centre.y));
            EXPECT_EQ(Opaque(kBackground), Px(*host, c, inside.x, inside.y));
        }
    }
    // A focused circle radio shows no focus mark; circleSize 20,10 draws an ellipse.
    auto host = Host(Placed(L"radioex", 100, 20, L"circleSize='20,10' checked='1'"));
    SWindow* c = host->FindChildByName(L"c");
    ASSERT_TRUE(c);
    c->SetFocus();
    EXPECT_EQ(Opaque(kBackground), Px(*host, c, 99, 10));
    EXPECT_EQ(Opaque(kBackground), Px(*host, c, 50, 0));
    EXPECT_EQ(Opaque(kBlack), Px(*host, c, 10, 10));   // dot (3,8,14,4)
    EXPECT_EQ(Opaque(kBackground), Px(*host, c, 10, 7)); // above the dot, inside the ring
}

// --- the gallery and GDI objects ---

const wchar_t* const kGalleryClasses[][2] = {
    {L"checkbtn", L"checkbtn"},     {L"skinned", L"checkbtn"},        {L"arrow", L"checkbtn"},
    {L"radiobtn", L"radiobtn"},     {L"checkboxbtn", L"checkboxbtn"}, {L"common", L"commonGroupLinkCheckBox"},
    {L"filter", L"filterGropLinkCheck"}, {L"checkbtnex", L"checkbtnex"}, {L"mute", L"mutecheckbtn"},
    {L"radioex", L"radioex"},
};

// Gives the gallery's "_hover", "_pushed" and "_checkhover" columns their states.
void SetGalleryStates(SHostWnd& host)
{
    for (const auto& row : kGalleryClasses)
    {
        const std::wstring base = row[0];
        if (SWindow* w = host.FindChildByName((base + L"_hover").c_str())) w->ModifyState(WndState_Hover, 0, TRUE);
        if (SWindow* w = host.FindChildByName((base + L"_pushed").c_str()))
            w->ModifyState(WndState_Hover | WndState_PushDown, 0, TRUE);
        if (SWindow* w = host.FindChildByName((base + L"_checkhover").c_str())) w->ModifyState(WndState_Hover, 0, TRUE);
    }
}

TEST_F(CheckPaintTest, GalleryAtBothScales)
{
    const wchar_t* const columns[] = {L"_normal", L"_hover", L"_pushed", L"_checked", L"_checkhover", L"_disabled",
                                      L"_parentoff"};
    for (int scale : {100, 150})
    {
        auto host = MakeGallery(L"LAYOUT:CHECKBTN_GALLERY", scale);
        ASSERT_TRUE(host->m_hWnd);
        for (const auto& row : kGalleryClasses)
            for (const wchar_t* col : columns)
            {
                const std::wstring name = std::wstring(row[0]) + col;
                SWindow* w = host->FindChildByName(name.c_str());
                ASSERT_TRUE(w) << std::string(name.begin(), name.end());
                EXPECT_STREQ(row[1], w->GetTypeName());
            }
        SetGalleryStates(*host);
        const std::wstring path = SaveShot(*host, L"checkbtn_gallery");
        EXPECT_FALSE(path.empty());
        // A few pixels of the picture: the hovered check button's face and the checked mute
        // button's red speaker.
        SWindow* hover = host->FindChildByName(L"checkbtn_hover");
        EXPECT_EQ(Opaque(kHoverFace), Px(*host, hover, 3, hover->GetWindowRect().bottom - hover->GetWindowRect().top - 5));
        SWindow* mute = host->FindChildByName(L"mute_checked");
        EXPECT_EQ(Opaque(kRed), Px(*host, mute, ScaleToPixels(15, scale), ScaleToPixels(9, scale)));
        host->DestroyWindow();
    }
}

TEST_F(CheckPaintTest, GdiObjectsStayFlatOverCreatePaintDestroyCycles)
{
    auto cycle = [this]() {
        auto host = MakeGallery(L"LAYOUT:CHECKBTN_GALLERY", 100);
        SetGalleryStates(*host);
        host->FindChildByName(L"checkbtn_normal")->SetFocus();
        host->UpdateHost();
        host->FindChildByName(L"checkbtn_normal")->SetCheck(TRUE);
        host->UpdateHost();
        Pump();
        host->DestroyWindow();
        Pump();
    };
    for (int i = 0; i < 3; ++i) cycle(); // warm the pools
    const DWORD gdi0 = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    for (int i = 0; i < 8; ++i) cycle();
    const DWORD gdi1 = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    EXPECT_LE(gdi1, gdi0 + 2);
}

} // namespace
