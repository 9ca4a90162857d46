// The equaliser's band handle: the drag and its events (offsets, fixed axes, capture loss,
// release outside, keys and wheel left alone), its move to the top of its siblings, placement at a
// point and by fractions of its parent, and its attributes and identities.
#include "ControlsFixture.h"
#include "EqTestSupport.h"

#include "eq/SMoveThumb.h"

#include <vector>

using namespace SOUI;

namespace {

// Groups the handle tests under one fixture; the hosts come from MakeHost, which every test calls
// with the layout string.
class EqThumb : public ControlsFixture
{
};

// What a moving event carried.
struct Move
{
    // The first five fields copy the event's members in the order the aggregate initialiser in
    // Moves::On gives them.
    int m_nBand, m_nX, m_nY, m_nLeft, m_nTop;
    double m_dOffsetX;
    // The event's object id, which every test compares with EVT_THUMB_MOVING.
    int id;
};

// Collects every EventThumbMoving delivered to it, in arrival order, so a test can count the
// events and read each one afterwards.
struct Moves
{
    std::vector<Move> events;
    // sobj_cast yields null for events of another kind, and those are skipped. It returns false
    // for every event.
    bool On(EventArgs* e)
    {
        EventThumbMoving* m = sobj_cast<EventThumbMoving>(e);
        if (m) events.push_back(Move{m->m_nBand, m->m_nX, m->m_nY, m->m_nLeft, m->m_nTop, m->m_dOffsetX, m->GetObjectId()});
        return false;
    }
};

// In a 300 by 200 host, "t" has its left-top corner at 0.1 and 0.2 of the parent, so (30, 40), and
// with its 20 by 30 size it gives (30, 40, 50, 70). "u" lands at (240, 100). "back" fills the host
// under both.
const wchar_t* kThumbs = LR"(<SOUI width="300" height="200"><root>
  <window name="back" pos="0,0,300,200"/>
  <moveThumb name="t" id="3" size="20,30" xFloat="0.1" yFloat="0.2"/>
  <moveThumb name="u" id="4" size="20,30" xFloat="0.8" yFloat="0.5"/>
</root></SOUI>)";

// Goes through the native window, so the host does the hit testing, hover and capture before the
// handle sees the message. The coordinates are packed into lParam.
void Send(SHostWnd& host, UINT msg, WPARAM wp, int x, int y)
{
    ::SendMessageW(host.GetHwnd(), msg, wp, MAKELPARAM(x, y));
}

// Delivers one message straight to one window, bypassing the host. The handled flag is cleared
// first so a flag left from an earlier message cannot count. The result starts at 1, so the call
// is true only when the window both handles the message and writes 0.
BOOL Routed(SWindow* w, UINT msg, WPARAM wp, LPARAM lp)
{
    LRESULT lr = 1;
    w->SetMsgHandled(FALSE);
    BOOL handled = w->RouteMessage(msg, wp, lp, &lr);
    return handled && lr == 0;
}

} // namespace

// A drag only proposes positions through EVT_THUMB_MOVING. The handle's own rectangle stays where
// it was until someone places it.
TEST_F(EqThumb, ADragProposesPositionsWithoutMovingTheHandle)
{
    auto host = MakeHost(kThumbs);
    SMoveThumb* t = host->FindChildByName2<SMoveThumb>(L"t");
    ASSERT_TRUE(t);
    // 0.1 × 300 = 30 and 0.2 × 200 = 40, plus the 20 by 30 size.
    EXPECT_EQ((RECT{30, 40, 50, 70}), t->GetWindowRect());
    // Every event of this drag must carry this band number.
    t->SetBand(3);
    Moves moves;
    t->SubscribeEvent(EVT_THUMB_MOVING, Subscriber(&Moves::On, &moves));

    // Without a button-down a move is taken but raises nothing.
    EXPECT_TRUE(Routed(t, WM_MOUSEMOVE, 0, MAKELPARAM(35, 45)));
    // A move while no drag is running raises no event.
    EXPECT_TRUE(moves.events.empty());

    // Puts the pointer over "t" before the press, the same way every drag in these tests starts.
    Send(*host, WM_MOUSEMOVE, 0, 33, 50);
    Send(*host, WM_LBUTTONDOWN, MK_LBUTTON, 33, 50); // grabbed 3 pixels right of its left edge
    EXPECT_TRUE(t->IsDragging());
    EXPECT_EQ(t, host->GetSwndCapture());
    // The third move repeats the second point and still raises its own event, so repeated points
    // are not filtered.
    Send(*host, WM_MOUSEMOVE, MK_LBUTTON, 100, 60);
    Send(*host, WM_MOUSEMOVE, MK_LBUTTON, 101, 61);
    Send(*host, WM_MOUSEMOVE, MK_LBUTTON, 101, 61);
    ASSERT_EQ(3u, moves.events.size());
    // x is the pointer less the 3-pixel grab offset: 100 − 3 = 97 and 101 − 3 = 98. y is 60 − 5 =
    // 55 and 61 − 5 = 56, so the 10-pixel vertical grab offset plays no part.
    const int xs[3] = {97, 98, 98}, ys[3] = {55, 56, 56}; // y less half the 10-pixel circle
    for (int i = 0; i < 3; ++i)
    {
        const Move& e = moves.events[i];
        EXPECT_EQ(3, e.m_nBand);
        EXPECT_EQ(xs[i], e.m_nX);
        EXPECT_EQ(ys[i], e.m_nY);
        // Left and top report the handle's unmoved edges, not the proposed ones.
        EXPECT_EQ(30, e.m_nLeft);
        EXPECT_EQ(40, e.m_nTop);
        EXPECT_EQ(xs[i], e.m_dOffsetX); // never placed at an exact x
        EXPECT_EQ(EVT_THUMB_MOVING, e.id);
    }
    // The window rectangle is unchanged because the events only propose a position.
    EXPECT_EQ((RECT{30, 40, 50, 70}), t->GetWindowRect());

    // Released far outside: the drag ends all the same.
    Send(*host, WM_LBUTTONUP, 0, 250, 190);
    // The button-up arrived outside the handle yet still cleared the drag. The next move shows
    // that no further events follow.
    EXPECT_FALSE(t->IsDragging());
    Send(*host, WM_MOUSEMOVE, 0, 102, 62);
    EXPECT_EQ(3u, moves.events.size());

    // Placed at an exact x, the offset is that x moved by the proposed shift.
    const double exact = 120.25;
    // With the 20-pixel width, the handle is centred on x: 120 − 10 = 110.
    t->SetThumbPos(120, 100, exact); // left edge 110
    RECT r = t->GetWindowRect();
    // Grabbed 4 pixels right of the left edge. Moving the pointer 10 pixels right proposes left +
    // 10.
    Send(*host, WM_MOUSEMOVE, 0, r.left + 4, r.top + 10);
    Send(*host, WM_LBUTTONDOWN, MK_LBUTTON, r.left + 4, r.top + 10);
    Send(*host, WM_MOUSEMOVE, MK_LBUTTON, r.left + 14, r.top + 10);
    ASSERT_EQ(4u, moves.events.size());
    EXPECT_EQ(r.left + 10, moves.events[3].m_nX);
    // The exact x shifts by the same 10 pixels: 120.25 + 10 = 130.25.
    EXPECT_DOUBLE_EQ(exact + 10, moves.events[3].m_dOffsetX);
    // Ends the drag before the host goes away.
    Send(*host, WM_LBUTTONUP, 0, r.left + 14, r.top + 10);
}

// With both axes fixed, each move proposes the handle's current edges however far the pointer
// travels.
TEST_F(EqThumb, FixedAxesProposeTheCurrentEdge)
{
    auto host = MakeHost(kThumbs);
    SMoveThumb* t = host->FindChildByName2<SMoveThumb>(L"t");
    t->SetAttribute(L"canXMove", L"0");
    // "0x0" is read as zero, so hexadecimal forms are accepted for these flags.
    t->SetAttribute(L"canYMove", L"0x0");
    EXPECT_EQ(0, t->m_bCanXMove);
    EXPECT_EQ(0, t->m_bCanYMove);
    // A non-zero correction still leaves the offset at 0 while x is fixed.
    t->m_dXCorrection = 7.5;
    Moves moves;
    t->SubscribeEvent(EVT_THUMB_MOVING, Subscriber(&Moves::On, &moves));
    Send(*host, WM_MOUSEMOVE, 0, 40, 50);
    Send(*host, WM_LBUTTONDOWN, MK_LBUTTON, 40, 50);
    // Two moves in opposite directions, one far past the handle and one before it; both must
    // report (30, 40).
    Send(*host, WM_MOUSEMOVE, MK_LBUTTON, 140, 150);
    Send(*host, WM_MOUSEMOVE, MK_LBUTTON, 10, 10);
    Send(*host, WM_LBUTTONUP, 0, 10, 10);
    ASSERT_EQ(2u, moves.events.size());
    for (const Move& e : moves.events)
    {
        EXPECT_EQ(30, e.m_nX);
        EXPECT_EQ(40, e.m_nY);
        EXPECT_EQ(0.0, e.m_dOffsetX); // nothing proposed across
    }
}

// Three ways of losing the drag without a button-up: capture taken by a sibling, capture taken
// away from the native window, and hiding the handle.
TEST_F(EqThumb, ALostCaptureEndsTheDrag)
{
    auto host = MakeHost(kThumbs);
    SMoveThumb* t = host->FindChildByName2<SMoveThumb>(L"t");
    SWindow* back = host->FindChildByName(L"back");
    Moves moves;
    t->SubscribeEvent(EVT_THUMB_MOVING, Subscriber(&Moves::On, &moves));

    Send(*host, WM_MOUSEMOVE, 0, 35, 50);
    Send(*host, WM_LBUTTONDOWN, MK_LBUTTON, 35, 50);
    ASSERT_TRUE(t->IsDragging());
    // Capture moves to another child, and the drag ends at once with no message sent to the
    // handle.
    back->SetCapture(); // another window takes the mouse
    EXPECT_FALSE(t->IsDragging());
    // The handle still takes a move with the button flag set, but it raises nothing now.
    EXPECT_TRUE(Routed(t, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(60, 60)));
    EXPECT_TRUE(moves.events.empty());
    back->ReleaseCapture();

    // The native window loses the capture to another program's window.
    Send(*host, WM_MOUSEMOVE, 0, 35, 50);
    Send(*host, WM_LBUTTONDOWN, MK_LBUTTON, 35, 50);
    ASSERT_TRUE(t->IsDragging());
    // A plain native popup takes the capture from the host window through the API. The test
    // expects this to end the drag as well.
    HWND other = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ::SetCapture(other);
    EXPECT_FALSE(t->IsDragging());
    ::ReleaseCapture();
    ::DestroyWindow(other);

    // Hidden while dragged.
    Send(*host, WM_MOUSEMOVE, 0, 35, 50);
    Send(*host, WM_LBUTTONDOWN, MK_LBUTTON, 35, 50);
    ASSERT_TRUE(t->IsDragging());
    // Hiding the handle mid-drag ends the drag.
    t->SetVisible(FALSE);
    EXPECT_FALSE(t->IsDragging());
    // None of the three drags had a move while dragging, so no event was ever raised.
    EXPECT_TRUE(moves.events.empty());
}

// During a drag, keyboard and wheel messages go unhandled, and the drag continues.
TEST_F(EqThumb, KeysAndWheelAreLeftToTheWindow)
{
    auto host = MakeHost(kThumbs);
    SMoveThumb* t = host->FindChildByName2<SMoveThumb>(L"t");
    Moves moves;
    t->SubscribeEvent(EVT_THUMB_MOVING, Subscriber(&Moves::On, &moves));
    Send(*host, WM_MOUSEMOVE, 0, 35, 50);
    Send(*host, WM_LBUTTONDOWN, MK_LBUTTON, 35, 50);
    // All three keyboard messages carry VK_LEFT, and RouteMessage must return false for each.
    for (UINT msg : {WM_KEYDOWN, WM_KEYUP, WM_CHAR})
    {
        t->SetMsgHandled(FALSE);
        LRESULT lr = 0;
        EXPECT_FALSE(t->RouteMessage(msg, VK_LEFT, 0, &lr)) << msg;
    }
    t->SetMsgHandled(FALSE);
    LRESULT lr = 0;
    // The wheel is refused as well. The next checks show that it neither raises an event nor ends
    // the drag.
    EXPECT_FALSE(t->RouteMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(35, 50), &lr));
    EXPECT_TRUE(moves.events.empty());
    EXPECT_TRUE(t->IsDragging());
    Send(*host, WM_LBUTTONUP, 0, 35, 50);
}

// Pressing a handle moves it to the end of its parent's child list, where it is hit first, and
// keeps its parent.
TEST_F(EqThumb, AGrabbedHandleComesToTheTopOfItsSiblings)
{
    auto host = MakeHost(kThumbs);
    SMoveThumb* t = host->FindChildByName2<SMoveThumb>(L"t");
    SMoveThumb* u = host->FindChildByName2<SMoveThumb>(L"u");
    // Centred at x 40 with its bottom one pixel below 70, "u" overlaps "t" over most of t's area.
    u->SetThumbPos(40, 70, 40.0); // over t: (30, 41) to (50, 71)
    // Before the press, the later sibling "u" wins the hit test in the overlap.
    EXPECT_EQ(u, host->HitTest(POINT{40, 60}));
    Send(*host, WM_MOUSEMOVE, 0, 40, 40);
    // At y 40, "u" (from 41) is not there, so the press lands on "t".
    Send(*host, WM_LBUTTONDOWN, MK_LBUTTON, 40, 40); // only t is there
    // Order after the press: "back", "u", "t". "t" moved from index 1 to the last index.
    ASSERT_EQ(3u, host->GetChildrenCount());
    EXPECT_EQ(t, host->GetChild(2));
    EXPECT_EQ(u, host->GetChild(1));
    EXPECT_EQ(t, host->GetSwndCapture());
    EXPECT_EQ(host.get(), t->GetParent());
    Send(*host, WM_LBUTTONUP, 0, 40, 40);
    // After release "t" stays last, so it now wins the same overlap point.
    EXPECT_EQ(t, host->HitTest(POINT{40, 60}));
}

// At each scale, SetThumbPos centres the handle horizontally on x, puts its bottom at y or one
// pixel below it, keeps the size, and records the correction. A relayout then reproduces the same
// rectangle.
TEST_F(EqThumb, PlacedAtAPointItStaysThereThroughRelayouts)
{
    struct Case
    {
        // bottomBelowY is the expected bottom minus y: 1 at scales 100 and 200, 0 at 125 and 150.
        int scale, textInTop, bottomBelowY;
    } cases[] = {{100, 1, 1}, {125, 1, 0}, {150, 1, 0}, {200, 1, 1}};
    for (const Case& c : cases)
    {
        auto host = MakeHost(kThumbs, c.scale);
        SMoveThumb* t = host->FindChildByName2<SMoveThumb>(L"t");
        const RECT before = t->GetWindowRect();
        // The size is taken before the placement and then checked after it, since placement must
        // not resize the handle.
        const int w = before.right - before.left, h = before.bottom - before.top;
        t->SetThumbPos(101, 77, 100.5);
        RECT r = t->GetWindowRect();
        // At scale 100 with width 20: 101 − 10 = 91.
        EXPECT_EQ(101 - w / 2, r.left) << c.scale;
        EXPECT_EQ(77 + c.bottomBelowY, r.bottom) << c.scale;
        EXPECT_EQ(h, r.bottom - r.top);
        // The correction is the integer left edge less the exact x, for example 91 − 100.5 = −9.5
        // at scale 100.
        EXPECT_DOUBLE_EQ(r.left - 100.5, t->m_dXCorrection);
        // A full relayout must put the handle back at the placed rectangle, so placement must have
        // updated the fractions the layout uses.
        host->RequestHostRelayout();
        host->UpdateLayout();
        EXPECT_EQ(r, t->GetWindowRect()) << c.scale;
        // Each scale gets its own host, which is destroyed before the next one.
        host->DestroyWindow();
    }
    // Without the label on top the circle is centred on the point.
    auto host = MakeHost(kThumbs, 150);
    SMoveThumb* t = host->FindChildByName2<SMoveThumb>(L"t");
    // Turning the label off switches the vertical rule from bottom-at-y to centre-at-y.
    t->SetAttribute(L"textShowInTop", L"0");
    t->SetThumbPos(100, 100, 100.0);
    // Integer halving gives 15 / 2 = 7, so the top is 93.
    EXPECT_EQ(100 - 15 / 2, t->GetWindowRect().top);
    // Left of the parent's rectangle the fraction goes negative and the handle stays outside.
    t->SetThumbPos(-40, 100, -40.0);
    // The fraction is not clamped at zero.
    EXPECT_LT(t->m_fXFloat, 0.0f);
    host->RequestHostRelayout();
    host->UpdateLayout();
    // After a relayout the handle is still left of the parent's origin, not pulled back inside.
    EXPECT_EQ(-50, t->GetWindowRect().left);
}

// The float layout places the left-top corner at the fractions times the parent's rectangle and
// records that rectangle.
TEST_F(EqThumb, FloatingLayoutTakesFractionsOfTheParentsRectangle)
{
    auto host = MakeHost(LR"(<SOUI width="101" height="60"><root>
      <moveThumb name="t" size="10,10" xFloat="0.5" yFloat="0.5"/></root></SOUI>)");
    SMoveThumb* t = host->FindChildByName2<SMoveThumb>(L"t");
    // 0.5 × 101 = 50.5 ends up as 50, and 0.5 × 60 = 30.
    EXPECT_EQ((RECT{50, 30, 60, 40}), t->GetWindowRect());
    // The parent rectangle the layout last used, which SetThumbPos later turns back into
    // fractions.
    EXPECT_EQ((RECT{0, 0, 101, 60}), t->m_rcParent);

    // Never laid out: a placement keeps the fractions it has.
    SAutoRefPtr<SMoveThumb> loose;
    // A handle with no parent and no layout, built only to test placement.
    loose.Attach(new SMoveThumb);
    loose->m_fXFloat = 0.25f;
    loose->m_fYFloat = 0.75f;
    // Without a parent rectangle, placement keeps the stored fractions but still sets the
    // correction from its new left edge.
    loose->SetThumbPos(10, 20, 9.0);
    EXPECT_EQ(0.25f, loose->m_fXFloat);
    EXPECT_EQ(0.75f, loose->m_fYFloat);
    EXPECT_EQ(loose->GetWindowRect().left - 9.0, loose->m_dXCorrection);
}

// Defaults, attribute parsing, type names and the moving event's identity.
TEST_F(EqThumb, AttributesAndIdentities)
{
    SAutoRefPtr<SMoveThumb> t;
    t.Attach(new SMoveThumb);
    // Without SetBand the band is −1.
    EXPECT_EQ(-1, t->m_nBand);
    EXPECT_TRUE(t->IsFloat());
    struct SolidCase
    {
        const wchar_t* value;
        int solid;
    } solids[] = {{L"0", 0}, {L"false", 0}, {L"FALSE", 0}, {L"no", 1}, {L"1", 1}};
    for (const SolidCase& c : solids)
    {
        t->SetAttribute(L"solid", c.value);
        EXPECT_EQ(c.solid, t->m_bSolid) << c.value;
    }
    // Attribute names match in any case. A single number sets only the width and keeps the height:
    // 16 replaces 12, 14 stays.
    t->SetAttribute(L"moveThumbSize", L"12,14");
    EXPECT_EQ((SIZE{12, 14}), t->m_szThumb);
    t->SetAttribute(L"MOVETHUMBSIZE", L"16");
    EXPECT_EQ((SIZE{16, 14}), t->m_szThumb);
    t->SetAttribute(L"centerColor", L"#ff0000");
    // "#ff0000" is stored with full alpha and with its bytes in the reverse order of the string.
    // The empty value that follows leaves it unchanged.
    EXPECT_EQ(0xFF0000FFu, t->m_crCenter);
    t->SetAttribute(L"centerColor", L"");
    EXPECT_EQ(0xFF0000FFu, t->m_crCenter);
    t->SetAttribute(L"xFloat", L"0.375");
    // An unparsable float keeps the last good value, 0.375.
    t->SetAttribute(L"xFloat", L"abc");
    EXPECT_EQ(0.375f, t->m_fXFloat);
    t->SetAttribute(L"canOutsize", L"1");
    EXPECT_EQ(1, t->m_bCanOutsize);
    t->SetAttribute(L"id", L"-5");
    // An attribute the handle does not claim, such as id, still reaches the base window.
    EXPECT_EQ(-5, t->GetID()); // the window takes every attribute too

    // Type names are case-sensitive, and the handle also answers to its base type "window".
    EXPECT_TRUE(t->IsOfType(L"moveThumb"));
    EXPECT_TRUE(t->IsOfType(L"window"));
    EXPECT_FALSE(t->IsOfType(L"MoveThumb"));
    EXPECT_STREQ(L"moveThumb", t->GetTypeName());
    EXPECT_EQ(OT_WINDOW, t->GetObjectKind());

    // Built with a sender, the event takes idFrom from that window's id, −5 here.
    EventThumbMoving e(t);
    EXPECT_TRUE(e.IsOfType(L"on_thumb_moving"));
    EXPECT_TRUE(e.IsOfType(L"eventargs"));
    EXPECT_FALSE(e.IsOfType(L"EventArgs"));
    // The numeric id equals EVT_THUMB_MOVING, as in the drag test.
    EXPECT_EQ(29100, e.GetObjectId());
    EXPECT_STREQ(L"on_thumb_moving", e.GetObjectName());
    EXPECT_EQ(OT_EVENT, e.GetObjectKind());
    EXPECT_EQ(-5, e.idFrom);
    // Without a sender, idFrom and the offset both start at zero.
    EventThumbMoving orphan;
    EXPECT_EQ(0, orphan.idFrom);
    EXPECT_EQ(0.0, orphan.m_dOffsetX);
}
