// The sliders driven by real messages through their host window: attributes and identity, keys,
// the wheel, presses that move the value, drags (linear and logarithmic), the input switch, hover
// tracking, and the shared value tooltip.
#include "SliderFixture.h"

#include "tips/SSimpleToolTip.h"

#include <climits>
#include <string>

using namespace SOUI;

namespace {

class SliderInputTest : public SliderFixture
{
protected:
    // A horizontal slider 220 wide with a 20-pixel thumb: its rail runs from 10 to 210.
    std::unique_ptr<SHostWnd> MakeLinear(const wchar_t* extra, Slider** ppSlider)
    {
        std::wstring body = L"<slider name='s' pos='0,0,220,20' thumbSkin='sliders.thumb' bkgndSkin='sliders.rail' "
                            L"posSkin='sliders.pos' " +
                            std::wstring(extra) + L"/>";
        std::unique_ptr<SHostWnd> host = MakeSliders(body.c_str(), 400, 320);
        *ppSlider = Find<Slider>(*host, L"s");
        EXPECT_TRUE(*ppSlider != nullptr);
        return host;
    }
};

// A native window that can take the mouse capture away from a host.
struct OtherWindow
{
    HWND hwnd = CreateWindowExW(0, L"STATIC", L"other", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    ~OtherWindow()
    {
        if (GetCapture() == hwnd) ReleaseCapture();
        DestroyWindow(hwnd);
    }
};

TEST_F(SliderInputTest, AttributesDefaultsAndIdentity)
{
    std::unique_ptr<SHostWnd> host = MakeSliders(
        L"<slider name='s'/><roundThumbSlider name='r'/><freqSlider name='f'/><window name='box' pos='0,0,100,30'/>",
        400, 100);
    Slider* s = Find<Slider>(*host, L"s");
    SRoundThumbSlider* r = Find<SRoundThumbSlider>(*host, L"r");
    SFreqSlider* f = Find<SFreqSlider>(*host, L"f");
    STriangleSlider* t = AddTriangle(*host, L"box", L"<t/>");
    ASSERT_TRUE(s && r && f && t);

    EXPECT_TRUE(s->IsInputEnabled());
    EXPECT_FALSE(s->IsClickChangeValue());
    EXPECT_FALSE(s->IsLogType());
    EXPECT_TRUE(s->GetValueTip() == nullptr);
    EXPECT_EQ(PART_NONE, s->GetHoverPart());
    EXPECT_EQ(3, r->m_nBkSize);
    EXPECT_FALSE(r->m_bShowDisable);
    EXPECT_EQ(0xFF000000u, t->m_crBkColor);
    EXPECT_EQ(0xFF0000FFu, t->m_crPosColor);
    EXPECT_EQ(6, t->m_nBkSize);

    // Identity: exact names, the base chain, kind 1.
    const struct
    {
        Slider* ctrl;
        const wchar_t* own;
        const wchar_t* wrongCase;
    } ids[] = {{s, L"slider", L"Slider"}, {r, L"roundThumbSlider", L"RoundThumbSlider"},
               {f, L"freqSlider", L"FreqSlider"}, {t, L"triangleSlider", L"TriangleSlider"}};
    for (const auto& id : ids)
    {
        EXPECT_STREQ(id.own, id.ctrl->GetTypeName());
        EXPECT_EQ(1, id.ctrl->GetObjectKind());
        for (const wchar_t* name : {id.own, L"slider", L"sliderbar", L"progress", L"window"})
            EXPECT_TRUE(id.ctrl->IsOfType(name)) << ShotFile::ForLog(id.own) << " is " << ShotFile::ForLog(name);
        EXPECT_FALSE(id.ctrl->IsOfType(id.wrongCase));
    }
    // No layout tag creates the wedge slider.
    EXPECT_TRUE(host->CreateChildrenFromXml(L"<triangleSlider name='nt'/>") == nullptr);

    // The own flags: "0" and "false" in any case are off, anything else (empty too) is on; stored
    // with code 1 (neither relayout nor repaint).
    const struct
    {
        const wchar_t* name;
        const wchar_t* value;
        BOOL on;
    } flags[] = {{L"clickChangeValue", L"1", TRUE}, {L"CLICKCHANGEVALUE", L"False", FALSE}, {L"logType", L"", TRUE},
                 {L"LOGTYPE", L"FALSE", FALSE},     {L"logtype", L"no", TRUE},             {L"logType", L"0", FALSE}};
    for (const auto& fl : flags)
    {
        EXPECT_EQ(S_FALSE, s->SetAttribute(fl.name, fl.value)) << ShotFile::ForLog(fl.name);
        const BOOL got = (fl.name[0] == L'c' || fl.name[0] == L'C') ? s->IsClickChangeValue() : s->IsLogType();
        EXPECT_EQ(fl.on, got) << ShotFile::ForLog(fl.name) << "=" << ShotFile::ForLog(fl.value);
    }
    EXPECT_EQ(S_FALSE, r->SetAttribute(L"bkSize", L"0x10"));
    EXPECT_EQ(16, r->m_nBkSize);
    r->SetAttribute(L"BKSIZE", L"abc");
    EXPECT_EQ(0, r->m_nBkSize);
    EXPECT_EQ(S_FALSE, r->SetAttribute(L"showDisable", L""));
    EXPECT_TRUE(r->m_bShowDisable);
    r->SetAttribute(L"showdisable", L"False");
    EXPECT_FALSE(r->m_bShowDisable);
    EXPECT_EQ(S_FALSE, t->SetAttribute(L"bkColor", L"#ff0000"));
    EXPECT_EQ(0xFF0000FFu, t->m_crBkColor);
    EXPECT_EQ(E_FAIL, t->SetAttribute(L"posColor", L""));
    EXPECT_EQ(0xFF0000FFu, t->m_crPosColor);
    t->SetAttribute(L"POSCOLOR", L"junk");
    EXPECT_EQ(0x00FFFFFFu, t->m_crPosColor);
    t->SetAttribute(L"bkSize", L"9");
    EXPECT_EQ(9, t->m_nBkSize);
    // The toolkit's own slider attributes still reach it.
    f->SetAttribute(L"thumbInRail", L"1");
    f->SetAttribute(L"max", L"20000");
    f->SetAttribute(L"value", L"300");
    EXPECT_EQ(300, f->GetValue());
    host->DestroyWindow();
}

TEST_F(SliderInputTest, KeysStepByTheTableAndAlwaysRaiseTheEvent)
{
    Slider* s = nullptr;
    std::unique_ptr<SHostWnd> host = MakeLinear(L"", &s);
    ASSERT_TRUE(s);
    s->SetFocus();
    ASSERT_TRUE(s->IsFocused());
    const struct
    {
        int min, max, value;
        UINT vk;
        int expected;
    } cases[] = {
        {0, 100, 50, VK_PRIOR, 70},   {0, 100, 50, VK_NEXT, 30},     {0, 100, 90, VK_PRIOR, 100},
        {0, 100, 50, VK_HOME, 100},   {0, 100, 50, VK_END, 0},       {0, 100, 50, VK_UP, 51},
        {0, 100, 50, VK_RIGHT, 51},   {0, 100, 50, VK_DOWN, 49},     {0, 100, 50, VK_LEFT, 49},
        {0, 4, 2, VK_PRIOR, 2},       {0, 4, 2, VK_NEXT, 2},         {-10, 3, 0, VK_PRIOR, 2},
        {-10, 3, 0, VK_NEXT, -2},     {0, 100, 100, VK_UP, 100},     {0, 100, 100, VK_HOME, 100},
        {0, 100, 0, VK_END, 0},       {0, 100, 0, VK_DOWN, 0},
        {INT_MIN, INT_MAX, INT_MAX, VK_UP, INT_MAX},
        {INT_MIN, INT_MAX, INT_MIN, VK_NEXT, INT_MIN},
        {INT_MIN, INT_MAX, 0, VK_PRIOR, 858993459},
    };
    PosLog log(s);
    for (const auto& c : cases)
    {
        s->SetAttribute(L"min", std::to_wstring(c.min).c_str());
        s->SetAttribute(L"max", std::to_wstring(c.max).c_str());
        s->SetAttribute(L"value", std::to_wstring(c.value).c_str());
        log.values.clear();
        Key(*host, c.vk);
        EXPECT_EQ(c.expected, s->GetValue()) << c.min << ".." << c.max << " from " << c.value << " key " << c.vk;
        EXPECT_EQ(std::vector<int>{c.expected}, log.values) << "key " << c.vk;
    }

    // Other keys go on to the toolkit slider, which leaves them.
    LRESULT lr = -1;
    EXPECT_FALSE(s->RouteMessage(WM_KEYDOWN, 'A', 0, &lr));
    EXPECT_FALSE(s->RouteMessage(WM_KEYDOWN, VK_SPACE, 0, &lr));
    EXPECT_TRUE(s->RouteMessage(WM_KEYDOWN, VK_PRIOR, 0, &lr));

    // With input off every key is taken and nothing happens.
    s->SetAttribute(L"min", L"0");
    s->SetAttribute(L"max", L"100");
    s->SetAttribute(L"value", L"50");
    log.values.clear();
    s->SetInputEnabled(FALSE);
    for (UINT vk : {(UINT)VK_PRIOR, (UINT)VK_HOME, (UINT)VK_UP, (UINT)'A', (UINT)VK_SPACE})
    {
        lr = -1;
        EXPECT_TRUE(s->RouteMessage(WM_KEYDOWN, vk, 0, &lr)) << vk;
        EXPECT_EQ(0, lr);
        Key(*host, vk);
    }
    EXPECT_EQ(50, s->GetValue());
    EXPECT_TRUE(log.values.empty());
    host->DestroyWindow();
}

TEST_F(SliderInputTest, WheelStepsByOneWhateverTheDeltaAndTakesTheFocus)
{
    Slider* s = nullptr;
    std::unique_ptr<SHostWnd> host = MakeLinear(L"value='50'", &s);
    ASSERT_TRUE(s);
    PosLog log(s);
    Move(*host, 150, 10);
    EXPECT_FALSE(s->IsFocused());
    const struct
    {
        short delta;
        int value;
    } steps[] = {{120, 51}, {240, 52}, {0, 53}, {-120, 52}, {-240, 51}, {1, 52}};
    for (const auto& st : steps)
    {
        Wheel(*host, 150, 10, st.delta);
        EXPECT_EQ(st.value, s->GetValue()) << st.delta;
    }
    EXPECT_TRUE(s->IsFocused());
    EXPECT_EQ((std::vector<int>{51, 52, 53, 52, 51, 52}), log.values);
    LRESULT lr = 0;
    EXPECT_TRUE(s->RouteMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0, &lr));
    EXPECT_EQ(1, lr);
    // At the end the event still comes, with the end value.
    s->SetAttribute(L"value", L"100");
    log.values.clear();
    Wheel(*host, 150, 10, 120);
    EXPECT_EQ(std::vector<int>{100}, log.values);

    s->SetInputEnabled(FALSE);
    log.values.clear();
    lr = 0;
    EXPECT_TRUE(s->RouteMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, -120), 0, &lr));
    EXPECT_EQ(1, lr);
    Wheel(*host, 150, 10, -120);
    EXPECT_EQ(100, s->GetValue());
    EXPECT_TRUE(log.values.empty());
    host->DestroyWindow();
}

TEST_F(SliderInputTest, PressMovesTheValueToThePressedPlaceAndDragsFromThere)
{
    Slider* s = nullptr;
    std::unique_ptr<SHostWnd> host = MakeLinear(L"clickChangeValue='1'", &s);
    ASSERT_TRUE(s);
    const struct
    {
        int start, x, value;
    } presses[] = {
        {0, 110, 50},   // 100 pixels along the 200-pixel rail: 101 x 100 / 200
        {0, 209, 100},  // 199 pixels
        {0, 210, 100},  // the rail's end gives 101, held at the maximum
        {100, 5, 0},    // 5 pixels before the rail gives -2, held at the minimum
        {100, 150, 70}, // on the selection: 101 x 140 / 200
    };
    PosLog log(s);
    for (const auto& p : presses)
    {
        s->SetAttribute(L"value", std::to_wstring(p.start).c_str());
        log.values.clear();
        Press(*host, p.x, 10);
        EXPECT_EQ(p.value, s->GetValue()) << "press at " << p.x;
        EXPECT_EQ(std::vector<int>{p.value}, log.values) << "press at " << p.x;
        EXPECT_TRUE(s->IsDragging());
        Release(*host, p.x, 10);
        EXPECT_FALSE(s->IsDragging());
        EXPECT_EQ(std::vector<int>{p.value}, log.values) << "no event at the release";
    }

    // The drag starts from the pressed place: 10 pixels on from 50 gives 55.
    s->SetAttribute(L"value", L"0");
    log.values.clear();
    Press(*host, 110, 10);
    Move(*host, 120, 10, MK_LBUTTON);
    EXPECT_EQ(55, s->GetValue());
    Release(*host, 120, 10);
    EXPECT_EQ((std::vector<int>{50, 55}), log.values);

    // A press on the thumb only starts a drag.
    s->SetAttribute(L"value", L"40"); // thumb from 80 to 100
    log.values.clear();
    Press(*host, 90, 10);
    EXPECT_TRUE(s->IsDragging());
    EXPECT_EQ(40, s->GetValue());
    Release(*host, 90, 10);
    EXPECT_TRUE(log.values.empty());

    // Without clickChangeValue a press on the rail does nothing more than any window's press.
    s->SetAttribute(L"clickChangeValue", L"0");
    Press(*host, 150, 10);
    EXPECT_EQ(40, s->GetValue());
    EXPECT_FALSE(s->IsDragging());
    EXPECT_TRUE(s->IsFocused());
    Release(*host, 150, 10);
    EXPECT_TRUE(log.values.empty());
    host->DestroyWindow();

    // Vertical: the value grows upward; rail from 10 to 210, range 0 to 10: (210 - 160) x 11 / 200.
    host = MakeSliders(L"<slider name='v' pos='0,0,20,220' vertical='1' max='10' clickChangeValue='1' "
                       L"thumbSkin='sliders.thumb' bkgndSkin='sliders.rail'/>",
                       400, 320);
    Slider* v = Find<Slider>(*host, L"v");
    ASSERT_TRUE(v);
    Press(*host, 10, 160);
    EXPECT_EQ(2, v->GetValue());
    Release(*host, 10, 160);
    host->DestroyWindow();
}

TEST_F(SliderInputTest, LinearDragFollowsThePointerAndRaisesOnlyOnChange)
{
    Slider* s = nullptr;
    std::unique_ptr<SHostWnd> host = MakeLinear(L"value='40'", &s); // thumb 80 to 100
    ASSERT_TRUE(s);
    PosLog log(s);
    Press(*host, 90, 10);
    Move(*host, 90, 10, MK_LBUTTON);  // no movement
    Move(*host, 100, 10, MK_LBUTTON); // 101 x 10 / 200 = 5
    EXPECT_EQ(45, s->GetValue());
    Move(*host, 101, 14, MK_LBUTTON); // still 45
    Move(*host, 90, 10, MK_LBUTTON);  // back to the origin
    EXPECT_EQ(40, s->GetValue());
    Move(*host, 900, 10, MK_LBUTTON); // far beyond the end, outside the window too
    Release(*host, 900, 10);
    EXPECT_EQ((std::vector<int>{45, 40, 100}), log.values);
    host->DestroyWindow();

    // A vertical slider grows when dragged up.
    host = MakeSliders(L"<slider name='v' pos='0,0,20,220' vertical='1' value='40' thumbSkin='sliders.thumb' "
                       L"bkgndSkin='sliders.rail'/>",
                       400, 320);
    Slider* v = Find<Slider>(*host, L"v");
    ASSERT_TRUE(v);
    POINT c = Centre(v, PART_THUMB);
    EXPECT_EQ(130, c.y);
    Press(*host, c.x, c.y);
    Move(*host, c.x, c.y - 10, MK_LBUTTON);
    EXPECT_EQ(45, v->GetValue());
    Release(*host, c.x, c.y - 10);
    host->DestroyWindow();
}

struct DragStep
{
    int dx, dy;      // from the press
    int value;       // after the move
};

TEST_F(SliderInputTest, LogarithmicDragsGiveTheWorkedValues)
{
    struct Scenario
    {
        const wchar_t* element;
        std::vector<DragStep> steps;
        std::vector<int> events;
    } scenarios[] = {
        // logType on a 300-pixel slider with a 20-pixel thumb: a rail of 280, minimum 20
        {L"<slider name='s' pos='0,0,20,300' vertical='1' logType='1' min='20' max='24000' value='1000' "
         L"thumbSkin='sliders.thumb' bkgndSkin='sliders.rail'/>",
         {{0, 0, 1000}, {0, -10, 1272}, {0, 10, 766}, {0, 0, 1000}},
         {1272, 766, 1000}},
        // the frequency slider, 300 high with a 10-pixel thumb: a rail of 290
        {L"<freqSlider name='s' pos='0,0,20,300' vertical='1' min='20' max='20000' value='1000' "
         L"thumbSkin='sliders.thumb.short' bkgndSkin='sliders.rail'/>",
         {{0, 0, 1000}, {0, -20, 1630}, {0, 20, 613}, {0, 200, 20}, {0, -200, 20000}, {0, 0, 1000}},
         {1630, 613, 20, 20000, 1000}},
        // the frequency slider, 310 high: a rail of 300; a sideways move is no movement
        {L"<freqSlider name='s' pos='0,0,20,310' vertical='1' min='20' max='20000' value='1000' "
         L"thumbSkin='sliders.thumb.short' bkgndSkin='sliders.rail'/>",
         {{15, 0, 1000}, {0, -10, 1280}, {0, 10, 798}},
         {1280, 798}},
        // the frequency slider drags by the logarithm whatever logType says
        {L"<freqSlider name='s' pos='0,0,20,300' vertical='1' logType='0' min='20' max='20000' value='1000' "
         L"thumbSkin='sliders.thumb.short' bkgndSkin='sliders.rail'/>",
         {{0, -20, 1630}},
         {1630}},
    };
    for (const Scenario& sc : scenarios)
    {
        std::unique_ptr<SHostWnd> host = MakeSliders(sc.element, 400, 320);
        Slider* s = Find<Slider>(*host, L"s");
        ASSERT_TRUE(s) << ShotFile::ForLog(sc.element);
        PosLog log(s);
        const POINT c = Centre(s, PART_THUMB);
        Press(*host, c.x, c.y);
        ASSERT_TRUE(s->IsDragging()) << ShotFile::ForLog(sc.element);
        for (const DragStep& st : sc.steps)
        {
            Move(*host, c.x + st.dx, c.y + st.dy, MK_LBUTTON);
            EXPECT_EQ(st.value, s->GetValue()) << ShotFile::ForLog(sc.element) << " moved " << st.dy;
        }
        Release(*host, c.x, c.y);
        EXPECT_EQ(sc.events, log.values) << ShotFile::ForLog(sc.element);
        host->DestroyWindow();
    }
}

TEST_F(SliderInputTest, FrequencySliderIgnoresPointerMovesOutsideADrag)
{
    std::unique_ptr<SHostWnd> host = MakeSliders(
        L"<freqSlider name='s' pos='0,0,20,300' vertical='1' min='20' max='20000' value='1000' showPercent='1' "
        L"thumbSkin='sliders.thumb.short' bkgndSkin='sliders.rail'/>",
        400, 320);
    SFreqSlider* f = Find<SFreqSlider>(*host, L"s");
    ASSERT_TRUE(f);
    const POINT c = Centre(f, PART_THUMB);
    LRESULT lr = -1;
    EXPECT_TRUE(f->RouteMessage(WM_MOUSEMOVE, 0, MAKELPARAM(c.x, c.y), &lr));
    EXPECT_EQ(0, lr);
    Move(*host, c.x, c.y);
    EXPECT_EQ(PART_NONE, f->GetHoverPart());
    EXPECT_TRUE(f->GetValueTip() == nullptr);
    EXPECT_EQ(1000, f->GetValue());
    // The release after a press tracks the hover part once, with the slider's own step.
    Press(*host, c.x, c.y);
    Release(*host, c.x, c.y);
    EXPECT_EQ(PART_THUMB, f->GetHoverPart());
    host->DestroyWindow();
}

// The frequency axis holds a stored value outside the range within it when it places the thumb
// (a paint or a hit test), without an event: the thumb and the value then agree.
TEST_F(SliderInputTest, FrequencyAxisPullsAStrayValueIntoTheRangeWithoutAnEvent)
{
    const wchar_t* elements[] = {
        L"<freqSlider name='s' pos='0,0,20,300' vertical='1' max='20000' value='10' min='20' "
        L"thumbSkin='sliders.thumb.short' bkgndSkin='sliders.rail'/>",
        L"<slider name='s' pos='0,0,20,300' vertical='1' logType='1' max='20000' value='10' min='20' "
        L"thumbSkin='sliders.thumb.short' bkgndSkin='sliders.rail'/>",
    };
    for (const wchar_t* element : elements)
    {
        std::unique_ptr<SHostWnd> host = MakeSliders(element, 400, 320);
        Slider* s = Find<Slider>(*host, L"s");
        ASSERT_TRUE(s);
        EXPECT_EQ(10, s->GetValue()) << "as the attributes left it";
        PosLog log(s);
        host->Invalidate();
        host->UpdateHost();
        EXPECT_EQ(20, s->GetValue()) << ShotFile::ForLog(element);
        EXPECT_EQ(Show(RECT{0, 290, 20, 300}), Show(Part(s, PART_THUMB)));
        EXPECT_TRUE(log.values.empty());
        host->DestroyWindow();
    }
}

// A drag must not outlive its button: switching input off, a release while it is off, or a lost
// capture ends it, so that later moves without a button leave the value alone.
TEST_F(SliderInputTest, DragEndsWhenInputGoesOffAtEveryReleaseAndOnCaptureLoss)
{
    const wchar_t* elements[] = {
        L"<slider name='s' pos='0,0,220,20' value='40' showPercent='1' thumbSkin='sliders.thumb' bkgndSkin='sliders.rail'/>",
        L"<freqSlider name='s' pos='0,0,20,300' vertical='1' min='20' max='20000' value='1000' showPercent='1' "
        L"thumbSkin='sliders.thumb.short' bkgndSkin='sliders.rail'/>",
    };
    enum Ending
    {
        OFF_THEN_RELEASE, // input off, the release comes while it is off, input on again
        OFF_AND_ON,       // input off and on again with the button still down
        CAPTURE_LOST,     // another window takes the mouse
    };
    for (const wchar_t* element : elements)
        for (Ending ending : {OFF_THEN_RELEASE, OFF_AND_ON, CAPTURE_LOST})
        {
            std::unique_ptr<SHostWnd> host = MakeSliders(element, 400, 320);
            Slider* s = Find<Slider>(*host, L"s");
            ASSERT_TRUE(s);
            const std::string what = ShotFile::ForLog(element) + " ending " + std::to_string(ending);
            const POINT c = Centre(s, PART_THUMB);
            Press(*host, c.x, c.y);
            Move(*host, c.x + 10, c.y - 10, MK_LBUTTON); // the value moves: the tooltip shows
            ASSERT_TRUE(s->IsDragging()) << what;
            ASSERT_TRUE(g_pSimpleToolTip && IsWindowVisible(g_pSimpleToolTip->m_hWnd)) << what;
            const int held = s->GetValue();
            if (ending == CAPTURE_LOST)
            {
                OtherWindow other;
                ::SetCapture(other.hwnd);
                EXPECT_FALSE(s->IsDragging()) << what;
            }
            else
            {
                s->SetInputEnabled(FALSE);
                EXPECT_FALSE(s->IsDragging()) << what;
                if (ending == OFF_THEN_RELEASE) Release(*host, c.x + 10, c.y - 10);
                s->SetInputEnabled(TRUE);
            }
            EXPECT_FALSE(IsWindowVisible(g_pSimpleToolTip->m_hWnd)) << what;
            PosLog log(s);
            for (int i = 1; i <= 5; ++i) Move(*host, c.x + 17 * i, c.y - 23 * i);
            EXPECT_EQ(held, s->GetValue()) << what;
            EXPECT_TRUE(log.values.empty()) << what;
            Release(*host, c.x, c.y);
            host->DestroyWindow();
        }
}

TEST_F(SliderInputTest, InputOffStillTakesTheFocusAndCaptureButTracksNothing)
{
    Slider* s = nullptr;
    std::unique_ptr<SHostWnd> host = MakeLinear(L"value='40' clickChangeValue='1' showPercent='1'", &s);
    ASSERT_TRUE(s);
    s->SetInputEnabled(FALSE);
    PosLog log(s);
    Move(*host, 90, 10); // onto the thumb
    EXPECT_EQ(PART_NONE, s->GetHoverPart());
    EXPECT_TRUE(s->GetValueTip() == nullptr);
    Press(*host, 90, 10);
    EXPECT_TRUE(s->IsFocused());
    EXPECT_EQ(s, host->GetSwndCapture());
    EXPECT_FALSE(s->IsDragging());
    Move(*host, 150, 10, MK_LBUTTON);
    Release(*host, 150, 10);
    Press(*host, 180, 10); // off the thumb, clickChangeValue on
    Release(*host, 180, 10);
    EXPECT_EQ(40, s->GetValue());
    EXPECT_TRUE(log.values.empty());
    host->DestroyWindow();
}

TEST_F(SliderInputTest, HoverFollowsOnlyTheThumbAndShowsTheValue)
{
    Slider* s = nullptr;
    // Value 50: thumb 100 to 120, selection 10 to 110, rail 10 to 210 (rows 8 to 12).
    std::unique_ptr<SHostWnd> host = MakeLinear(L"value='50' showPercent='1'", &s);
    ASSERT_TRUE(s);
    Move(*host, 110, 10);
    EXPECT_EQ(PART_THUMB, s->GetHoverPart());
    ASSERT_TRUE(s->GetValueTip() != nullptr);
    EXPECT_EQ(s->GetValueTip(), g_pSimpleToolTip);
    EXPECT_TRUE(IsWindowVisible(g_pSimpleToolTip->m_hWnd));
    EXPECT_EQ(SStringW(L"50"), g_pSimpleToolTip->GetTipText());
    Move(*host, 150, 10); // onto the rail
    EXPECT_EQ(PART_RAIL, s->GetHoverPart());
    EXPECT_FALSE(IsWindowVisible(g_pSimpleToolTip->m_hWnd));
    Move(*host, 50, 10); // on to the selection: nothing changes
    EXPECT_EQ(PART_RAIL, s->GetHoverPart());
    Move(*host, 300, 200); // out of the slider, from the rail
    EXPECT_EQ(PART_RAIL, s->GetHoverPart());
    Move(*host, 110, 10);
    EXPECT_EQ(PART_THUMB, s->GetHoverPart());
    Move(*host, 300, 200); // out of the slider, from the thumb
    EXPECT_EQ(PART_NONE, s->GetHoverPart());
    EXPECT_FALSE(IsWindowVisible(g_pSimpleToolTip->m_hWnd));
    EXPECT_EQ(1, g_pSimpleToolTip->GetRefCount()) << "one reference, kept while hidden";

    // During a drag the tooltip follows every change; the release hides it.
    Press(*host, 110, 10);
    Move(*host, 130, 10, MK_LBUTTON);
    EXPECT_TRUE(IsWindowVisible(g_pSimpleToolTip->m_hWnd));
    EXPECT_EQ(SStringW(L"60"), g_pSimpleToolTip->GetTipText());
    Release(*host, 300, 200);
    EXPECT_FALSE(IsWindowVisible(g_pSimpleToolTip->m_hWnd));
    host.reset(); // destroys the slider, which drops the last reference
    EXPECT_TRUE(g_pSimpleToolTip == nullptr);
}

// The top-left corner of the shared tooltip on the screen.
POINT TipCorner()
{
    RECT rc = {};
    GetWindowRect(g_pSimpleToolTip->m_hWnd, &rc);
    return POINT{rc.left, rc.top};
}

POINT OnScreen(SHostWnd& host, int x, int y)
{
    POINT pt = {x, y};
    ClientToScreen(host.m_hWnd, &pt);
    return pt;
}

TEST_F(SliderInputTest, TwoSlidersShareOneTooltipThatGoesWithTheLastOfThem)
{
    // "a": thumb (100, 10)-(120, 30), value 45: the value at (99, 40).
    // "b": thumb (300, 100)-(320, 110), value 5: the value at (279, 94).
    const wchar_t* body =
        L"<slider name='a' pos='0,10,243,30' value='45' showPercent='1' thumbSkin='sliders.thumb' bkgndSkin='sliders.rail'/>"
        L"<slider name='b' pos='300,0,320,210' vertical='1' max='10' value='5' showPercent='1' "
        L"thumbSkin='sliders.thumb.short' bkgndSkin='sliders.rail'/>"
        L"<slider name='c' pos='0,250,220,270' value='45' thumbSkin='sliders.thumb' bkgndSkin='sliders.rail'/>";
    for (bool destroyShowerFirst : {false, true})
    {
        std::unique_ptr<SHostWnd> host = MakeSliders(body, 400, 320);
        Slider* a = Find<Slider>(*host, L"a");
        Slider* b = Find<Slider>(*host, L"b");
        Slider* c = Find<Slider>(*host, L"c");
        ASSERT_TRUE(a && b && c);
        EXPECT_EQ(Show(RECT{100, 10, 120, 30}), Show(Part(a, PART_THUMB)));
        EXPECT_EQ(Show(RECT{300, 100, 320, 110}), Show(Part(b, PART_THUMB)));
        EXPECT_TRUE(g_pSimpleToolTip == nullptr);

        Move(*host, 110, 20);
        ASSERT_TRUE(g_pSimpleToolTip != nullptr);
        SSimpleToolTip* tip = g_pSimpleToolTip;
        EXPECT_EQ(1, tip->GetRefCount());
        EXPECT_TRUE(IsWindowVisible(tip->m_hWnd));
        EXPECT_EQ(SStringW(L"45"), tip->GetTipText());
        POINT want = OnScreen(*host, 99, 40), got = TipCorner();
        EXPECT_EQ(want.x, got.x);
        EXPECT_EQ(want.y, got.y);

        Move(*host, 310, 105);
        EXPECT_EQ(tip, g_pSimpleToolTip);
        EXPECT_EQ(tip, b->GetValueTip());
        EXPECT_EQ(2, tip->GetRefCount());
        EXPECT_TRUE(IsWindowVisible(tip->m_hWnd));
        EXPECT_EQ(SStringW(L"5"), tip->GetTipText());
        want = OnScreen(*host, 279, 94);
        got = TipCorner();
        EXPECT_EQ(want.x, got.x);
        EXPECT_EQ(want.y, got.y);

        // A slider without showPercent never takes the tooltip.
        Move(*host, 100, 260);
        EXPECT_EQ(PART_THUMB, c->GetHoverPart());
        EXPECT_TRUE(c->GetValueTip() == nullptr);
        EXPECT_EQ(2, tip->GetRefCount());

        Move(*host, 310, 105); // "b" shows its value again
        ASSERT_TRUE(IsWindowVisible(tip->m_hWnd));
        if (destroyShowerFirst)
        {
            // Destroying the slider whose value shows takes the value off the screen; the
            // tooltip lives on for "a".
            b->DestroyWindow();
            ASSERT_EQ(tip, g_pSimpleToolTip);
            EXPECT_EQ(1, tip->GetRefCount());
            EXPECT_FALSE(IsWindowVisible(tip->m_hWnd));
            Move(*host, 110, 20);
            EXPECT_TRUE(IsWindowVisible(tip->m_hWnd));
            a->DestroyWindow();
        }
        else
        {
            // Destroying another slider leaves the shown value alone.
            a->DestroyWindow();
            ASSERT_EQ(tip, g_pSimpleToolTip);
            EXPECT_EQ(1, tip->GetRefCount());
            EXPECT_TRUE(IsWindowVisible(tip->m_hWnd));
            EXPECT_EQ(SStringW(L"5"), tip->GetTipText());
            b->DestroyWindow();
        }
        EXPECT_TRUE(g_pSimpleToolTip == nullptr);
        host->DestroyWindow();
    }
}

TEST_F(SliderInputTest, NegativeValuesShowWithTheirSign)
{
    Slider* s = nullptr;
    std::unique_ptr<SHostWnd> host = MakeLinear(L"min='-10' max='10' value='-5' showPercent='1'", &s);
    ASSERT_TRUE(s);
    const POINT c = Centre(s, PART_THUMB);
    Move(*host, c.x, c.y);
    ASSERT_TRUE(g_pSimpleToolTip != nullptr);
    EXPECT_EQ(SStringW(L"-5"), g_pSimpleToolTip->GetTipText());
    // Two characters: (20 - 12 - 10) / 2 = -1 from the thumb's left edge.
    const RECT t = Part(s, PART_THUMB);
    const POINT want = OnScreen(*host, t.left - 1, t.bottom + 10), got = TipCorner();
    EXPECT_EQ(want.x, got.x);
    EXPECT_EQ(want.y, got.y);
    host->DestroyWindow();
}

} // namespace
