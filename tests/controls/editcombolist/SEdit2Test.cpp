// The value edit box: identity and attributes, the per-scale insets, its painted face at two
// scales, the step requests from keys and the wheel in order, the base edit reacting once to
// each message, select-all on a double click, the style's colours when enabled and disabled,
// and the cue text.
#include "EditComboListFixture.h"

#include "edit/SEdit2.h"

#include <string>
#include <vector>

using namespace SOUI;

namespace {

// An edit2 that counts how often the edit's own reactions run.
class SpyEdit2 : public SEdit2
{
    // Registers the spy under the XML tag "spyedit2", so that markup can create it once SetUp has
    // registered its factory.
    SOUI_CLASS_NAME(SpyEdit2, SEdit2, L"spyedit2")
public:
    // Each counter goes up once per call that reaches the override. A test can then tell whether
    // the message got to the edit's own handler, and how many times.
    int keyDowns = 0, wheels = 0, dblClicks = 0;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override
    {
        ++keyDowns;
        // Forwards to the base after counting, so the spy behaves exactly like an SEdit2.
        SEdit2::OnKeyDown(nChar, nRepCnt, nFlags);
    }
    BOOL OnMouseWheel(UINT nFlags, short zDelta, POINT pt) override
    {
        ++wheels;
        return SEdit2::OnMouseWheel(nFlags, zDelta, pt);
    }
    void OnLButtonDblClk(UINT nFlags, POINT pt) override
    {
        ++dblClicks;
        SEdit2::OnLButtonDblClk(nFlags, pt);
    }
};

// What the edit looked like each time it asked for a step.
struct StepLog
{
    SEdit2* edit = nullptr;
    std::vector<int> deltas, caretAt, scrollAt;
    // Handles EVT_EDIT_VALUE_CHANGING. For each request it records the step and a snapshot of the
    // caret and the vertical scroll position at that moment. Tests compare these snapshots with
    // the state afterwards to tell whether the edit reacted before or after asking.
    bool On(EventEditValueChanging* e)
    {
        EXPECT_EQ(static_cast<IObject*>(edit), e->sender);
        deltas.push_back(e->m_nDelta);
        int a = 0, b = 0;
        // Only the selection end is kept, and it serves as the caret position.
        edit->GetSel(&a, &b);
        caretAt.push_back(b);
        scrollAt.push_back(edit->GetScrollPos(TRUE));
        return true; // an answer changes nothing the edit does
    }
};

class SEdit2Test : public EditComboListFixture
{
protected:
    void SetUp() override
    {
        EditComboListFixture::SetUp();
        // If the fixture's setup failed fatally, the core may be unusable, so registration is
        // skipped.
        if (HasFatalFailure()) return;
        m_core->TplRegisterFactory<SpyEdit2>(false);
    }
    template <class T> T* Find(SHostWnd* host, const wchar_t* name) { return host->FindChildByName2<T>(name); }
    // The log's edit is set before subscribing because On dereferences it on the first event.
    void Watch(SEdit2* e, StepLog& log)
    {
        log.edit = e;
        e->SubscribeEvent(EVT_EDIT_VALUE_CHANGING, Subscriber(&StepLog::On, &log));
    }
    // Pixels of the colour inside the rectangle.
    static int Count(SHostWnd* host, const RECT& rc, DWORD px)
    {
        // Scans the half-open area [left,right) x [top,bottom). For example, {12,12,126,40} covers
        // 114 x 28 = 3192 pixels.
        int n = 0;
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x) n += PixelAt(*host, x, y) == px;
        return n;
    }
};

TEST_F(SEdit2Test, IdentityAttributesAndTheInsetTable)
{
    // The edit is created without a host, so it takes no layout or paint, and it is freed with
    // Release at the end.
    SEdit2* e = new SEdit2;
    EXPECT_STREQ(L"edit2", e->GetTypeName());
    EXPECT_STREQ(L"edit2", SEdit2::StaticTypeName());
    for (const wchar_t* t : {L"edit2", L"edit", L"richedit", L"div", L"window"}) EXPECT_TRUE(e->IsOfType(t)) << t;
    EXPECT_FALSE(e->IsOfType(L"Edit2"));
    EXPECT_EQ(1, e->GetObjectKind());
    EXPECT_FALSE(e->m_bShowDisableState);
    EXPECT_EQ(0xFF808080u, e->m_crBorder);
    EXPECT_EQ(2, e->m_nBorderSize);
    EXPECT_TRUE(e->m_mapScaleInset.empty());

    const struct
    {
        const wchar_t* value;
        BOOL on;
    } flags[] = {{L"FALSE", FALSE}, {L"0", FALSE}, {L"fAlSe", FALSE}, {L"", TRUE}, {L"yes", TRUE}, {L"1", TRUE}};
    for (auto& f : flags) {
        // Attribute names match regardless of case. Only "FALSE", "0" and "fAlSe" turn the flag
        // off; an empty value and any other word turn it on. The S_FALSE result is what these
        // handled attributes return.
        EXPECT_EQ(S_FALSE, e->SetAttribute(L"SHOWDISABLESTATE", f.value));
        EXPECT_EQ(f.on, e->m_bShowDisableState) << "'" << std::wstring(f.value).size() << "'";
    }
    // "0x10" is read as hexadecimal 16, while a non-number such as "wide" gives 0.
    EXPECT_EQ(S_FALSE, e->SetAttribute(L"borderSize", L"0x10"));
    EXPECT_EQ(16, e->m_nBorderSize);
    e->SetAttribute(L"bordersize", L"wide");
    EXPECT_EQ(0, e->m_nBorderSize);
    // An empty colour is refused with E_FAIL and the previous border colour stays.
    EXPECT_EQ(E_FAIL, e->SetAttribute(L"colorBorder", L""));
    EXPECT_EQ(0xFF808080u, e->m_crBorder);
    EXPECT_EQ(S_FALSE, e->SetAttribute(L"colorborder", L"#80807e"));
    // "#80807e" becomes 0xFF7E8080: red in the lowest byte, blue in bits 16 to 23, and full alpha
    // on top.
    EXPECT_EQ(0xFF7E8080u, e->m_crBorder);
    EXPECT_EQ(E_FAIL, e->SetAttribute(L"cueColor", L"")); // the edit's own, refused alike

    // The inset table: empty pieces dropped, eight scales, later pieces ignored, entries kept.
    EXPECT_EQ(S_OK, e->SetAttribute(L"scaleInset", L";;"));
    EXPECT_TRUE(e->m_mapScaleInset.empty());
    // Non-empty pieces go in order to scales 125, 150, 175, 200, 225, 250, 300 and 350. The empty
    // seventh piece uses up no scale, so "2,5,2,2" lands at 300.
    e->SetAttribute(L"scaleInset", L"2,2,2,2;2,2,2,1;2,3,2,2;2,3,2,2;2,3,2,2;2,4,2,2;;2,5,2,2;2,6,2,2");
    const std::map<int, SStringW> full = {{125, L"2,2,2,2"}, {150, L"2,2,2,1"}, {175, L"2,3,2,2"}, {200, L"2,3,2,2"},
                                          {225, L"2,3,2,2"}, {250, L"2,4,2,2"}, {300, L"2,5,2,2"}, {350, L"2,6,2,2"}};
    EXPECT_EQ(full, e->m_mapScaleInset);
    // Of ten pieces only the first eight are used, so "h" lands at 350 and "i" and "j" are
    // dropped.
    e->SetAttribute(L"scaleInset", L"a;b;c;d;e;f;g;h;i;j");
    EXPECT_EQ(8u, e->m_mapScaleInset.size());
    EXPECT_EQ(SStringW(L"h"), e->m_mapScaleInset[350]);
    // A new value overwrites only the scales it reaches. 125 gets "1, 1,1,1" while 150 keeps "b"
    // from the previous call, so the table is never cleared.
    e->SetAttribute(L"scaleInset", L";1, 1,1,1;");
    EXPECT_EQ(SStringW(L"1, 1,1,1"), e->m_mapScaleInset[125]); // kept as written
    EXPECT_EQ(SStringW(L"b"), e->m_mapScaleInset[150]);
    e->Release();
}

TEST_F(SEdit2Test, TheInsetFollowsTheScaleThroughItsTable)
{
    const wchar_t* xml = L"<edit2 name='e' pos='10,10,110,40' class='editcombolist_number_edit'/>";
    // The style's inset at 100, the table's entry at 150 and 200.
    const struct
    {
        int scale;
        RECT pad;
    } cases[] = {{100, {2, 2, 2, 1}}, {150, {2, 4, 2, 1}}, {200, {2, 5, 2, 1}}};
    for (auto& c : cases) {
        // Each case builds a fresh host at its own scale and destroys it after checking. For
        // example, at 150 the text top is 10 + 4 = 14.
        std::unique_ptr<ProbeHost> host = Host(xml, 200, 60, c.scale);
        SEdit2* e = Find<SEdit2>(host.get(), L"e");
        ASSERT_TRUE(e);
        RECT text;
        e->GetTextArea(&text);
        EXPECT_EQ(10 + c.pad.left, text.left) << c.scale;
        EXPECT_EQ(10 + c.pad.top, text.top) << c.scale;
        EXPECT_EQ(110 - c.pad.right, text.right) << c.scale;
        EXPECT_EQ(40 - c.pad.bottom, text.bottom) << c.scale;
        host->DestroyWindow();
    }
    // The program's four edit styles carry their tables.
    const struct
    {
        const wchar_t* cls;
        const wchar_t *at150, *at300;
    } styles[] = {{L"cls_ommon_number_edit", L"2,4,2,1", L"2,8,2,1"},
                  {L"cls_gain_delay_common_edit", L"2,2,2,2", L"2,7,2,2"},
                  {L"cls_eq_common_number_edit", L"2,2,2,1", L"2,5,2,2"},
                  {L"cls_mix_edit", L"2,4,2,1", L"2,8,2,1"}};
    for (auto& st : styles) {
        // Applying a class is enough to fill the table from that style's scaleInset.
        SEdit2* p = new SEdit2;
        p->SetAttribute(L"class", st.cls);
        EXPECT_EQ(8u, p->m_mapScaleInset.size()) << st.cls;
        EXPECT_EQ(SStringW(st.at150), p->m_mapScaleInset[150]) << st.cls;
        EXPECT_EQ(SStringW(st.at300), p->m_mapScaleInset[300]) << st.cls;
        p->Release();
    }
    // Back to 100, which has no entry: the inset of 150 stays; 175 takes its own.
    std::unique_ptr<ProbeHost> host = Host(xml, 200, 60, 150);
    SEdit2* e = Find<SEdit2>(host.get(), L"e");
    // At 100 the top stays 14, the inset set at 150.
    host->SDispatchMessage(UM_SETSCALE, 100);
    RECT text;
    e->GetTextArea(&text);
    EXPECT_EQ(14, text.top);
    // The 175 entry also gives a top inset of 4, so the top stays 14. At 225 the entry gives 6, so
    // the top becomes 16.
    host->SDispatchMessage(UM_SETSCALE, 175);
    e->GetTextArea(&text);
    EXPECT_EQ(14, text.top);
    host->SDispatchMessage(UM_SETSCALE, 225);
    e->GetTextArea(&text);
    EXPECT_EQ(16, text.top);
    host->DestroyWindow();
}

TEST_F(SEdit2Test, PaintsItsFaceAndTheBarWithoutAValueAtTwoScales)
{
    struct Probe
    {
        int x, y;
        COLORREF cr;
    };
    const COLORREF black = 0xFF000000, grey = 0xFF808080, white = 0xFFFFFFFF;
    const struct
    {
        int scale;
        const wchar_t* pos;
        std::vector<Probe> face, bar;
    } cases[] = {
        // 40 x 20 at (10,10): right strip x 48..49, bottom strip y 28..29; the bar (17,19)-(43,22).
        {100,
         L"10,10,50,30",
         {{10, 10, black}, {47, 20, black}, {48, 10, grey}, {49, 27, grey}, {20, 27, black}, {20, 28, grey}, {10, 29, grey}},
         {{17, 19, white}, {42, 21, white}, {16, 19, black}, {43, 21, black}, {30, 18, black}, {30, 22, black}}},
        // 60 x 30 at (10,10): border 3, right strip x 67..69, bottom y 37..39; bar (21,23)-(59,28).
        {150,
         L"10,10,70,40",
         {{10, 10, black}, {66, 20, black}, {67, 10, grey}, {69, 36, grey}, {20, 36, black}, {20, 37, grey}, {10, 39, grey}},
         {{21, 23, white}, {58, 27, white}, {20, 25, black}, {59, 25, black}, {40, 22, black}, {40, 28, black}}},
    };
    for (auto& c : cases)
        for (int noValue = 0; noValue < 2; ++noValue) {
            // colorText is white and showDisableState is toggled per pass. The face probes must
            // match in both passes, while the bar probes depend on the flag.
            std::wstring xml = std::wstring(L"<edit2 name='e' pos='") + c.pos + L"' colorText='#ffffff' showDisableState='" +
                               (noValue ? L"1" : L"0") + L"'/>";
            std::unique_ptr<ProbeHost> host = Host(xml.c_str(), 100, 60, c.scale);
            host->UpdateHost();
            for (const Probe& p : c.face)
                EXPECT_EQ(Opaque(p.cr), PixelAt(*host, p.x, p.y)) << c.scale << " at " << p.x << "," << p.y;
            for (const Probe& p : c.bar) {
                // With a value (flag 0), the bar rectangle shows the black face colour; only
                // without a value does the white bar appear.
                const COLORREF want = noValue ? p.cr : black;
                EXPECT_EQ(Opaque(want), PixelAt(*host, p.x, p.y)) << c.scale << " bar " << noValue << " at " << p.x << "," << p.y;
            }
            host->DestroyWindow();
        }
}

TEST_F(SEdit2Test, KeysAndTheWheelAskForStepsInOrderAndLeaveTheText)
{
    std::unique_ptr<ProbeHost> host = Host(L"<edit2 name='e' pos='10,10,110,34' text='12'/>", 200, 60);
    SEdit2* e = Find<SEdit2>(host.get(), L"e");
    StepLog log;
    Watch(e, log);
    Click(host.get(), 20, 20);
    ASSERT_TRUE(e->IsFocused());
    Key(host.get(), VK_UP);
    Key(host.get(), VK_DOWN);
    // The expected list has seven entries: the three arrow presses, then four wheel turns. VK_LEFT
    // and 'A' add nothing. A zero wheel delta is reported as -1, and 240 gives a single +1.
    Key(host.get(), VK_UP, true); // auto-repeat: one more
    Key(host.get(), VK_LEFT);     // moves the caret, asks nothing
    Key(host.get(), 'A');
    Wheel(host.get(), 20, 20, 120);
    Wheel(host.get(), 20, 20, -120);
    Wheel(host.get(), 20, 20, 0);
    Wheel(host.get(), 20, 20, 240); // one step, not two
    EXPECT_EQ((std::vector<int>{1, -1, 1, 1, -1, -1, 1}), log.deltas);
    // Neither the step requests nor the keys pressed changed the text.
    EXPECT_EQ(SStringW(L"12"), e->GetWindowText());
    // Shift and Ctrl do not change the request.
    BYTE keys[256];
    GetKeyboardState(keys);
    // The real Shift state is saved and restored so that later tests do not see a held Shift.
    BYTE saved = keys[VK_SHIFT];
    keys[VK_SHIFT] = 0x80;
    SetKeyboardState(keys);
    Key(host.get(), VK_DOWN);
    keys[VK_SHIFT] = saved;
    SetKeyboardState(keys);
    EXPECT_EQ(-1, log.deltas.back());
    // The Shift-held Down adds exactly one request, bringing the total to eight.
    EXPECT_EQ(8u, log.deltas.size());
    host->DestroyWindow();
}

TEST_F(SEdit2Test, TheEditReactsOnceFirstForKeysAndAfterTheRequestForTheWheel)
{
    std::unique_ptr<ProbeHost> host =
        Host(L"<spyedit2 name='e' pos='10,10,110,50' multiLines='1'/><spyedit2 name='one' pos='10,60,110,84' text='7'/>",
             200, 100);
    SpyEdit2* e = Find<SpyEdit2>(host.get(), L"e");
    ASSERT_TRUE(e);
    // Twelve lines in a 40-pixel-high box force the vertical scroll bar, which the assertion below
    // relies on.
    e->SetWindowText(L"1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12");
    host->UpdateLayout();
    ASSERT_TRUE(e->GetScrollInfo(TRUE).bShow);
    StepLog log;
    Watch(e, log);
    Click(host.get(), 20, 20);
    ASSERT_TRUE(e->IsFocused());
    // Selecting from -1 to -1 puts the caret at the end, on the last line "12".
    e->SetSel(-1, -1); // caret at the end of the last line
    const int end = e->GetWindowText().GetLength();
    Key(host.get(), VK_UP);
    ASSERT_EQ(1u, log.deltas.size());
    // The last line starts at end - 2. A caret before that at request time shows the edit had
    // already moved the caret up when it asked.
    EXPECT_LT(log.caretAt[0], end - 2) << "the caret moved up before the request";
    EXPECT_EQ(1, e->keyDowns);

    // The wheel: the request comes before the edit scrolls, and the edit scrolls one step.
    const int before = e->GetScrollPos(TRUE);
    ASSERT_GT(before, 0);
    Wheel(host.get(), 20, 20, 120);
    ASSERT_EQ(2u, log.deltas.size());
    // The scroll position logged at the request equals the one before, so the request came first.
    EXPECT_EQ(before, log.scrollAt[1]);
    // One notch scrolls 3 * 20 pixels, clamped at 0.
    EXPECT_EQ(std::max(0, before - 3 * 20), e->GetScrollPos(TRUE));
    EXPECT_EQ(1, e->wheels);

    // Messages the edit leaves unhandled go back unhandled, and the edit still reacted once.
    SpyEdit2* one = Find<SpyEdit2>(host.get(), L"one");
    StepLog oneLog;
    Watch(one, oneLog);
    LRESULT lr = -1;
    // The wheel still reaches the base and still asks for a step, but the one-line edit returns
    // unhandled with a result of 0.
    EXPECT_FALSE(one->RouteMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0, &lr)) << "a one-line edit does not scroll";
    EXPECT_EQ(0, lr);
    EXPECT_EQ(1, one->wheels);
    EXPECT_FALSE(one->RouteMessage(WM_KEYDOWN, VK_UP, 1, &lr)) << "a one-line edit leaves the arrow to others";
    // Both the wheel and the Up arrow asked for +1 on the one-line edit.
    EXPECT_EQ((std::vector<int>{1, 1}), oneLog.deltas);
    EXPECT_EQ(1, one->keyDowns);
    // Left is handled by the one-line edit itself, so routing reports it handled and the key count
    // rises to 2.
    EXPECT_TRUE(one->RouteMessage(WM_KEYDOWN, VK_LEFT, 1, &lr));
    EXPECT_EQ(2, one->keyDowns);
    host->DestroyWindow();
}

TEST_F(SEdit2Test, WithoutAValueKeysStillEditButNothingStepsOrScrolls)
{
    // showDisableState='1' puts the edit in its no-value state from the start.
    std::unique_ptr<ProbeHost> host = Host(L"<spyedit2 name='e' pos='10,10,110,50' multiLines='1' showDisableState='1'/>", 200, 60);
    SpyEdit2* e = Find<SpyEdit2>(host.get(), L"e");
    e->SetWindowText(L"1\n2\n3\n4\n5\n6\n7\n8\n9\n10");
    host->UpdateLayout();
    StepLog log;
    Watch(e, log);
    Click(host.get(), 20, 20);
    e->SetSel(-1, -1);
    int a = 0, b = 0;
    e->GetSel(&a, &b);
    Key(host.get(), VK_UP);
    int a2 = 0, b2 = 0;
    e->GetSel(&a2, &b2);
    // Without a value the key still reaches the base edit and moves the caret, but no request is
    // logged.
    EXPECT_LT(b2, b) << "the key still moves the caret";
    EXPECT_EQ(1, e->keyDowns);
    const int pos = e->GetScrollPos(TRUE);
    LRESULT lr = 0;
    EXPECT_TRUE(e->RouteMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)-120), 0, &lr));
    EXPECT_EQ(1, lr);
    Wheel(host.get(), 20, 20, -120);
    EXPECT_EQ(0, e->wheels);
    EXPECT_EQ(pos, e->GetScrollPos(TRUE));
    EXPECT_TRUE(log.deltas.empty());
    // Shown again by code: the requests come back.
    e->SetValueEnabled(true);
    EXPECT_FALSE(e->m_bShowDisableState);
    Key(host.get(), VK_DOWN);
    EXPECT_EQ((std::vector<int>{-1}), log.deltas);
    e->SetValueEnabled(false);
    EXPECT_TRUE(e->m_bShowDisableState);
    host->DestroyWindow();
}

TEST_F(SEdit2Test, ADoubleClickSelectsTheWholeTextHoweverLong)
{
    std::unique_ptr<ProbeHost> host = Host(L"<spyedit2 name='e' pos='10,10,110,34'/>", 200, 60);
    SpyEdit2* e = Find<SpyEdit2>(host.get(), L"e");
    // 70000 is beyond 65535, so this length checks that the selection end is not cut to 16 bits.
    for (int len : {5, 70000}) {
        e->SetWindowText(SStringW(L'9', len));
        e->SetSel(1, 1);
        DoubleClick(host.get(), 20, 20);
        int a = -1, b = -1;
        e->GetSel(&a, &b);
        EXPECT_EQ(0, a) << len;
        EXPECT_EQ(len, b) << len;
    }
    // The whole-text selection happens without the spy's OnLButtonDblClk override running.
    EXPECT_EQ(0, e->dblClicks) << "the edit's own double-click handling does not run";
    host->DestroyWindow();
}

TEST_F(SEdit2Test, EnablingAndDisablingTakeTheStylesColours)
{
    std::unique_ptr<ProbeHost> host =
        Host(L"<edit2 name='e' pos='10,10,130,44' class='editcombolist_number_edit' font='size:24dp,bold:1' text='888'/>"
             L"<window colorText='#ff0000' pos='0,50,-0,-0'><edit2 name='plain' pos='10,0,130,34' text='888'/></window>",
             200, 100);
    SEdit2* e = Find<SEdit2>(host.get(), L"e");
    // The rectangle lies inside the border, so only text pixels are counted.
    const RECT inner = {12, 12, 126, 40};
    // The grey here is the same value as the border colour parsed earlier, 0xFF7E8080.
    const DWORD white = Opaque(0xFFFFFFFF), grey = Opaque(0xFF7E8080);
    host->UpdateHost();
    EXPECT_GT(Count(host.get(), inner, white), 0);
    EXPECT_EQ(0, Count(host.get(), inner, grey));
    e->EnableWindow(FALSE);
    host->UpdateHost();
    EXPECT_EQ(0, Count(host.get(), inner, white));
    EXPECT_GT(Count(host.get(), inner, grey), 0);
    e->EnableWindow(TRUE);
    host->UpdateHost();
    EXPECT_GT(Count(host.get(), inner, white), 0);
    EXPECT_EQ(0, Count(host.get(), inner, grey));

    // A style without text colours: the parent's until the edit is enabled, then black; being
    // disabled keeps the colour it has.
    SEdit2* plain = Find<SEdit2>(host.get(), L"plain");
    // The parent's '#ff0000' reads as 0xFF0000FF, with red in the low byte.
    EXPECT_EQ(0xFF0000FFu, plain->GetEditTextColor());
    plain->EnableWindow(FALSE);
    EXPECT_EQ(0xFF0000FFu, plain->GetEditTextColor());
    plain->EnableWindow(TRUE);
    // Once enabled, a style without text colours falls back to black, and a later disable keeps
    // that black.
    EXPECT_EQ(0xFF000000u, plain->GetEditTextColor());
    plain->EnableWindow(FALSE);
    EXPECT_EQ(0xFF000000u, plain->GetEditTextColor());
    host->DestroyWindow();
}

TEST_F(SEdit2Test, TheCueTextShowsWhileEmptyUnfocusedAndWithAValue)
{
    std::unique_ptr<ProbeHost> host =
        Host(L"<edit2 name='e' pos='10,10,130,40' cueText='Gain' cueColor='#ff0000' font='size:20dp,bold:1'/>"
             L"<edit2 name='other' pos='10,50,130,74'/>",
             200, 90);
    SEdit2* e = Find<SEdit2>(host.get(), L"e");
    const RECT inner = {11, 11, 126, 36};
    const DWORD red = Opaque(0xFF0000FF);
    host->UpdateHost();
    EXPECT_GT(Count(host.get(), inner, red), 0);
    // Focusing the edit hides the cue text.
    Click(host.get(), 20, 20);
    host->UpdateHost();
    EXPECT_EQ(0, Count(host.get(), inner, red)) << "focused";
    // Clicking the other edit takes focus away, and the cue shows again.
    Click(host.get(), 20, 60);
    host->UpdateHost();
    EXPECT_GT(Count(host.get(), inner, red), 0);
    // Without a value neither the text nor the cue is painted.
    e->SetAttribute(L"showDisableState", L"1");
    e->Invalidate();
    host->UpdateHost();
    EXPECT_EQ(0, Count(host.get(), inner, red)) << "no value: neither text nor cue";
    e->SetAttribute(L"showDisableState", L"0");
    // Any text suppresses the cue, even when the edit is unfocused and has a value.
    e->SetWindowText(L"3");
    host->UpdateHost();
    EXPECT_EQ(0, Count(host.get(), inner, red)) << "with a text";
    host->DestroyWindow();
}

} // namespace
