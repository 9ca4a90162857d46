// The combo box with hover frame: identity and attributes, the painted frame, triangle and text
// at two scales, the pointer tracked by the control itself (while the host's hover and Tab keep
// working), the default text translated when painted, and selection through the drop-down list
// with real mouse messages. Then the combo box's own attributes on both the toolkit's box and
// this one: what each answers and stores, the list's height and opening, the drop button's fit,
// and the editable box with its edit part: its hover ending however the pointer leaves, its
// default text, the layout's text and the focus a click gives it.
#include "EditComboListFixture.h"

#include "edit/SComboBoxEx.h"
#include "SRichEdit.h"
#include "common/ScaleToPixels.h"
#include "ShotFile.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace SOUI;

namespace {

// A comboboxex that counts the window reactions its own routing keeps from running.
class SpyComboBoxEx : public SComboBoxEx
{
    SOUI_CLASS_NAME(SpyComboBoxEx, SComboBoxEx, L"spycomboboxex")
public:
    int moves = 0, leaves = 0;
    void OnMouseMove(UINT nFlags, POINT pt) override
    {
        ++moves;
        SComboBoxEx::OnMouseMove(nFlags, pt);
    }
    void OnMouseLeave() override
    {
        ++leaves;
        SComboBoxEx::OnMouseLeave();
    }
};

class SComboBoxExTest : public EditComboListFixture
{
protected:
    void SetUp() override
    {
        EditComboListFixture::SetUp();
        if (HasFatalFailure()) return;
        m_core->TplRegisterFactory<SpyComboBoxEx>(false);
    }
    // Layout XML of a box of the tag named "c" with the attributes and the items' XML.
    static std::wstring Box(const wchar_t* tag, const std::wstring& attrs, const wchar_t* items)
    {
        return std::wstring(L"<") + tag + L" name='c' " + attrs + L"><items>" + items + L"</items></" + tag + L">";
    }
    // The right-most column holding a pixel of the colour in the rows, -1 when none.
    static int RightMost(SHostWnd* host, DWORD px, int top, int bottom, int width)
    {
        for (int x = width - 1; x >= 0; --x)
            for (int y = top; y < bottom; ++y)
                if (PixelAt(*host, x, y) == px) return x;
        return -1;
    }
    static std::vector<DWORD> Pixels(SHostWnd* host, const RECT& rc)
    {
        std::vector<DWORD> out;
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x) out.push_back(PixelAt(*host, x, y));
        return out;
    }
    static int DropHeight()
    {
        HWND drop = DropList();
        RECT rc = {0, 0, 0, 0};
        if (drop) GetWindowRect(drop, &rc);
        return drop ? rc.bottom - rc.top : -1;
    }
    // Pixels of the colour in the rectangle.
    static int Count(SHostWnd* host, const RECT& rc, DWORD px)
    {
        const std::vector<DWORD> all = Pixels(host, rc);
        return (int)std::count(all.begin(), all.end(), px);
    }
    // Clicks an item of the open list of count items, with the pointer's move, press and release
    // on it; false when no list is open.
    static bool PickFromDropList(int item, int count)
    {
        HWND drop = DropList();
        if (!drop) return false;
        RECT rc;
        GetClientRect(drop, &rc);
        const int itemH = (rc.bottom - 2) / count;
        const LPARAM at = MAKELPARAM(10, 1 + item * itemH + itemH / 2);
        ::SendMessageW(drop, WM_MOUSEMOVE, 0, at);
        ::SendMessageW(drop, WM_LBUTTONDOWN, MK_LBUTTON, at);
        ::SendMessageW(drop, WM_LBUTTONUP, 0, at);
        Pump();
        return true;
    }
};

// The ids of the events a window raised, in order.
struct EventIds
{
    std::vector<int> ids;
    bool On(EventArgs* e)
    {
        ids.push_back(e->GetObjectId());
        return false;
    }
};

// Focus events of the watched windows, as "<label> set" and "<label> kill".
struct FocusLog
{
    std::vector<std::pair<IObject*, std::string>> labels;
    std::vector<std::string> events;
    bool On(EventArgs* e)
    {
        for (const auto& l : labels)
            if (l.first == e->sender) events.push_back(l.second + (e->GetObjectId() == EVT_SETFOCUS ? " set" : " kill"));
        return false;
    }
    void Watch(SWindow* w, const char* label)
    {
        labels.push_back({w, label});
        w->SubscribeEvent(EVT_SETFOCUS, Subscriber(&FocusLog::On, this));
        w->SubscribeEvent(EVT_KILLFOCUS, Subscriber(&FocusLog::On, this));
    }
};

struct SelLog
{
    std::vector<int> sels;
    bool On(EventCBSelChange* e)
    {
        sels.push_back(e->nCurSel);
        return false;
    }
};

TEST_F(SComboBoxExTest, IdentityAndAttributes)
{
    SComboBoxEx* c = new SComboBoxEx;
    EXPECT_STREQ(L"comboboxex", c->GetTypeName());
    EXPECT_STREQ(L"comboboxex", SComboBoxEx::StaticTypeName());
    for (const wchar_t* t : {L"comboboxex", L"combobox", L"combobase", L"window"}) EXPECT_TRUE(c->IsOfType(t)) << t;
    EXPECT_FALSE(c->IsOfType(L"ComboBoxEx"));
    EXPECT_EQ(1, c->GetObjectKind());
    EXPECT_EQ(2, c->m_nBorderSize);
    EXPECT_EQ(0u, c->m_dwHover);
    EXPECT_TRUE(c->m_strDefaultText.IsEmpty());

    EXPECT_EQ(S_FALSE, c->SetAttribute(L"BorderSize", L"0x3"));
    EXPECT_EQ(3, c->m_nBorderSize);
    c->SetAttribute(L"borderSize", L"thick");
    EXPECT_EQ(0, c->m_nBorderSize);
    EXPECT_EQ(S_FALSE, c->SetAttribute(L"defaulttext", L"@string/title"));
    EXPECT_EQ(SStringW(L"Varnhold"), c->m_strDefaultText) << "named strings are resolved when set";
    c->SetAttribute(L"defaultText", L"Pick one");
    EXPECT_EQ(SStringW(L"Pick one"), c->m_strDefaultText);
    c->SetAttribute(L"defaultText", L"");
    EXPECT_TRUE(c->m_strDefaultText.IsEmpty());
    // Every other name is the combo box's.
    c->InsertItem(-1, L"a");
    c->InsertItem(-1, L"b");
    c->SetAttribute(L"curSel", L"1");
    EXPECT_EQ(1, c->GetCurSel());
    c->Release();
}

TEST_F(SComboBoxExTest, PaintsItsFrameTriangleAndTextAtTwoScales)
{
    const COLORREF black = 0xFF000000, grey = 0xFF808080, blue = 0xFFEEBD6B, white = 0xFFFFFFFF;
    struct Probe
    {
        int x, y;
        bool edge; // a frame pixel (its colour follows the hover flag), else the given colour
        COLORREF cr;
    };
    // "c" shows no text; "t" lies below it and shows a long right-aligned text.
    const struct
    {
        int scale;
        const wchar_t *pos, *textPos;
        int right, bottom;   // of "c"
        int textTop, textBottom, textRight; // rows of "t" and its text rectangle's right edge
        std::vector<Probe> probes;
    } cases[] = {
        // 120 x 24 at (10,10): border 2, margin 4; triangle (120,26.5) (126,26.5) (123,30).
        {100, L"10,10,130,34", L"10,50,130,74", 130, 34, 52, 72, 124,
         {{10, 20, true, black}, {11, 20, true, black}, {12, 20, false, black}, {60, 10, true, black},
          {60, 11, true, black}, {60, 12, false, black}, {128, 20, true, grey}, {129, 13, true, grey},
          {127, 20, false, black}, {60, 32, true, grey}, {60, 33, true, grey}, {60, 31, false, black},
          {122, 27, false, white}, {123, 27, false, white}, {119, 27, false, black}, {123, 31, false, black}}},
        // 180 x 36 at (10,10): border 3, margin 6; triangle (175.25,35) (184,35) (179.625,40).
        {150, L"10,10,190,46", L"10,60,190,96", 190, 46, 63, 93, 181,
         {{12, 20, true, black}, {13, 20, false, black}, {60, 12, true, black}, {187, 20, true, grey},
          {189, 20, true, grey}, {186, 20, false, black}, {60, 43, true, grey}, {60, 42, false, black},
          {179, 36, false, white}, {179, 38, false, white}, {174, 36, false, black}, {179, 41, false, black}}},
    };
    for (auto& c : cases) {
        std::wstring xml = std::wstring(L"<comboboxex name='c' pos='") + c.pos + L"'/><comboboxex name='t' pos='" +
                           c.textPos + L"' align='right' colorText='#ff0000' curSel='0'><items>"
                           L"<item text='WWWWWWWWWWWWWWWWWWWWWWWWWWWW'/></items></comboboxex>";
        std::unique_ptr<ProbeHost> host = Host(xml.c_str(), 140, 110, c.scale);
        SComboBoxEx* cb = host->FindChildByName2<SComboBoxEx>(L"c");
        ASSERT_TRUE(cb);
        for (int hover = 0; hover < 2; ++hover) {
            Move(host.get(), hover ? 60 : 5, hover ? 20 : 5);
            host->UpdateHost();
            EXPECT_EQ(hover ? 1u : 0u, cb->m_dwHover);
            for (const Probe& p : c.probes) {
                const COLORREF want = (p.edge && hover) ? blue : p.cr;
                EXPECT_EQ(Opaque(want), PixelAt(*host, p.x, p.y))
                    << c.scale << (hover ? " hover" : "") << " at " << p.x << "," << p.y;
            }
        }
        // Right-aligned text ends at the text rectangle's right edge, left of margin and border.
        const int last = RightMost(host.get(), Opaque(0xFF0000FF), c.textTop, c.textBottom, c.right + 5);
        EXPECT_LT(last, c.textRight) << c.scale;
        EXPECT_GE(last, c.textRight - 6) << c.scale;
        // Border size 0: no frame, the field is black to the edges.
        cb->SetAttribute(L"borderSize", L"0");
        cb->Invalidate();
        host->UpdateHost();
        EXPECT_EQ(Opaque(black), PixelAt(*host, c.right - 1, 20)) << c.scale;
        EXPECT_EQ(Opaque(black), PixelAt(*host, 60, c.bottom - 1)) << c.scale;
        host->DestroyWindow();
    }
}

TEST_F(SComboBoxExTest, TracksThePointerItselfWhileHoverAndTabStillWork)
{
    std::unique_ptr<ProbeHost> host =
        Host(L"<spycomboboxex name='c' pos='10,10,130,34' curSel='0'><items><item text='one'/><item text='two'/>"
             L"</items></spycomboboxex><edit name='e' pos='10,50,130,74'/>",
             160, 90);
    SpyComboBoxEx* c = host->FindChildByName2<SpyComboBoxEx>(L"c");
    SEdit* e = host->FindChildByName2<SEdit>(L"e");
    ASSERT_TRUE(c && e);
    // Entering: the first move sets the flag and repaints; the next ones change nothing.
    Move(host.get(), 20, 20);
    EXPECT_EQ(1u, c->m_dwHover);
    EXPECT_TRUE(host->HasPendingPaint());
    EXPECT_TRUE(c->GetState() & WndState_Hover) << "the host's hover reaches the control";
    host->UpdateHost();
    Move(host.get(), 30, 22);
    Move(host.get(), 40, 24);
    EXPECT_FALSE(host->HasPendingPaint());
    // Leaving for the edit: the flag and the hover state go, the edit is hovered.
    Move(host.get(), 20, 60);
    EXPECT_EQ(0u, c->m_dwHover);
    EXPECT_FALSE(c->GetState() & WndState_Hover);
    EXPECT_TRUE(e->GetState() & WndState_Hover);
    EXPECT_EQ(static_cast<SWindow*>(e), host->GetSwndHover());
    // A leave without a move before it still repaints and leaves the flag 0.
    host->UpdateHost();
    LRESULT lr = -1;
    EXPECT_TRUE(c->RouteMessage(WM_MOUSELEAVE, 0, 0, &lr));
    EXPECT_EQ(0, lr);
    EXPECT_TRUE(host->HasPendingPaint());
    EXPECT_EQ(0u, c->m_dwHover);
    // Neither message reached the window's own reactions.
    EXPECT_EQ(0, c->moves);
    EXPECT_EQ(0, c->leaves);

    // Tab goes from the combo box to the edit and back.
    Click(host.get(), 20, 20);
    if (c->IsDropdown()) c->CloseUp();
    ASSERT_TRUE(c->IsFocused());
    Key(host.get(), VK_TAB);
    EXPECT_TRUE(e->IsFocused());
    Key(host.get(), VK_TAB);
    EXPECT_TRUE(c->IsFocused());
    host->DestroyWindow();
}

TEST_F(SComboBoxExTest, TheDefaultTextIsTranslatedWhenPainted)
{
    std::unique_ptr<ProbeHost> host =
        Host(L"<comboboxex name='a' pos='10,10,130,34' defaultText='Cancel' colorText='#ffffff'>"
             L"<items><item text='Left'/></items></comboboxex>"
             L"<comboboxex name='b' pos='10,50,130,74' curSel='0' colorText='#ffffff'><items><item text='取消'/></items>"
             L"</comboboxex>"
             L"<comboboxex name='none' pos='10,90,130,114' colorText='#ffffff'><items><item text='x'/></items></comboboxex>",
             160, 130);
    SComboBoxEx* a = host->FindChildByName2<SComboBoxEx>(L"a");
    EXPECT_EQ(SStringW(L"Cancel"), a->GetShownText());
    InstallLanguage(L"cn");
    EXPECT_EQ(SStringW(L"取消"), a->GetShownText()) << "translated now, not when it was set";
    EXPECT_EQ(SStringW(L"Cancel"), a->m_strDefaultText);
    a->Invalidate();
    host->UpdateHost();
    // The placeholder paints as the same text does when it is the selected item's.
    const RECT textA = {12, 12, 114, 32}, textB = {12, 52, 114, 72};
    const std::vector<DWORD> pa = Pixels(host.get(), textA), pb = Pixels(host.get(), textB);
    EXPECT_EQ(pb, pa);
    EXPECT_TRUE(std::count(pa.begin(), pa.end(), Opaque(0xFF000000)) < (long)pa.size()) << "something is drawn";
    // No default text and no item selected: nothing is drawn in the field.
    const std::vector<DWORD> pn = Pixels(host.get(), RECT{12, 92, 114, 112});
    EXPECT_EQ((long)pn.size(), (long)std::count(pn.begin(), pn.end(), Opaque(0xFF000000)));
    // With an item selected the item's text is shown.
    a->SetCurSel(0);
    EXPECT_EQ(SStringW(L"Left"), a->GetShownText());
    host->DestroyWindow();
}

TEST_F(SComboBoxExTest, SelectsThroughTheDropDownListWithTheMouse)
{
    std::unique_ptr<ProbeHost> host =
        Host(L"<comboboxex name='c' pos='10,10,130,34' defaultText='Rate' colorText='#ffffff'><items>"
             L"<item text='48 kHz'/><item text='96 kHz'/><item text='192 kHz'/></items></comboboxex>",
             160, 60);
    SComboBoxEx* c = host->FindChildByName2<SComboBoxEx>(L"c");
    SelLog log;
    c->SubscribeEvent(EVT_CB_SELCHANGE, Subscriber(&SelLog::On, &log));
    EXPECT_EQ(SStringW(L"Rate"), c->GetShownText());
    Click(host.get(), 60, 20);
    ASSERT_TRUE(c->IsDropdown());
    ASSERT_TRUE(PickFromDropList(2, 3));
    EXPECT_FALSE(c->IsDropdown());
    EXPECT_EQ(2, c->GetCurSel());
    EXPECT_EQ((std::vector<int>{2}), log.sels);
    EXPECT_EQ(SStringW(L"192 kHz"), c->GetShownText());
    // A click outside the open list closes it and keeps the selection.
    Click(host.get(), 60, 20);
    ASSERT_TRUE(c->IsDropdown());
    HWND drop = DropList();
    ASSERT_TRUE(drop != nullptr);
    ::SendMessageW(drop, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(-20, -20));
    Pump();
    EXPECT_FALSE(c->IsDropdown());
    EXPECT_EQ(2, c->GetCurSel());
    host->DestroyWindow();
}

// Every attribute of the combo box itself answers 1 (stored; the toolkit is asked for nothing)
// on the toolkit's box and on this one, and each is read as its form says.
TEST_F(SComboBoxExTest, TheComboBoxOwnAttributesAnswerOneAndAreStored)
{
    enum What
    {
        EDITABLE,
        DROP_HEIGHT,
        CUR_SEL,
        ANIMATE,
        AUTOFIT,
        BTN_SKIN,
    };
    const struct
    {
        const wchar_t *name, *value;
        int scale;
        What what;
        int want; // for BTN_SKIN: nothing
    } cases[] = {
        {L"dropDown", L"0", 100, EDITABLE, 1},
        {L"DROPDOWN", L"1", 100, EDITABLE, 0},
        {L"dropDown", L"0x0", 100, EDITABLE, 1},
        {L"dropDown", L"yes", 100, EDITABLE, 1}, // not a number: 0
        {L"dropDown", L"2", 100, EDITABLE, 0},
        {L"dropHeight", L"120", 100, DROP_HEIGHT, 120},
        {L"dropHeight", L"120", 150, DROP_HEIGHT, 120},
        {L"dropHeight", L"100dp", 150, DROP_HEIGHT, 150},
        {L"dropheight", L"@dim/editcombolist_drop", 100, DROP_HEIGHT, 96},
        {L"dropHeight", L"@dim/editcombolist_drop", 150, DROP_HEIGHT, 144},
        {L"dropHeight", L"@dim/editcombolist_drop_px", 150, DROP_HEIGHT, 75},
        {L"dropHeight", L"@dim/nosuch", 150, DROP_HEIGHT, 300}, // kept: the default 200dp
        {L"curSel", L"0x1", 100, CUR_SEL, 1},
        {L"CurSel", L"two", 100, CUR_SEL, 0},
        {L"animateTime", L"0x20", 100, ANIMATE, 32},
        {L"animateTime", L"fast", 100, ANIMATE, 0},
        {L"autoFitDropBtn", L"0", 100, AUTOFIT, 0},
        {L"autofitdropbtn", L"0x1", 100, AUTOFIT, 1},
        {L"autoFitDropBtn", L"off", 100, AUTOFIT, 0},
        {L"btnSkin", L"editcombolist_vscroll", 150, BTN_SKIN, 0},
    };
    for (const wchar_t* tag : {L"combobox", L"comboboxex"}) {
        for (const auto& c : cases) {
            const std::wstring xml = Box(tag, L"pos='10,10,130,34'", L"<item text='a'/><item text='b'/><item text='c'/>");
            std::unique_ptr<ProbeHost> host = Host(xml.c_str(), 160, 60, c.scale);
            SComboBox* box = host->FindChildByName2<SComboBox>(L"c");
            ASSERT_TRUE(box);
            const std::string what = ShotFile::ForLog(std::wstring(tag) + L" " + c.name + L"=" + c.value) + " at " +
                                     std::to_string(c.scale);
            EXPECT_EQ(S_FALSE, box->SetAttribute(c.name, c.value)) << what;
            switch (c.what) {
            case EDITABLE:
                EXPECT_EQ(c.want != 0, box->IsEditable() != FALSE) << what;
                EXPECT_EQ(c.want != 0, box->GetEditPart() != nullptr) << what;
                break;
            case DROP_HEIGHT: EXPECT_EQ(c.want, box->GetDropHeight()) << what; break;
            case CUR_SEL: EXPECT_EQ(c.want, box->GetCurSel()) << what; break;
            case ANIMATE: EXPECT_EQ(c.want, box->GetAnimateTime()) << what; break;
            case AUTOFIT: EXPECT_EQ(c.want != 0, box->IsAutoFitDropBtn() != FALSE) << what; break;
            case BTN_SKIN: EXPECT_EQ(SStringW(c.value), box->GetBtnSkinName()) << what; break;
            }
            host->DestroyWindow();
        }
    }
}

// The dropped list is as many whole items high as fit in dropHeight, at least one.
TEST_F(SComboBoxExTest, TheListHoldsTheWholeItemsThatFitInItsDropHeight)
{
    std::unique_ptr<ProbeHost> host =
        Host(L"<comboboxex name='c' pos='10,10,130,34' dropHeight='1000'><items><item text='1'/><item text='2'/>"
             L"<item text='3'/><item text='4'/><item text='5'/><item text='6'/><item text='7'/><item text='8'/>"
             L"<item text='9'/><item text='10'/></items></comboboxex>",
             160, 60);
    SComboBoxEx* c = host->FindChildByName2<SComboBoxEx>(L"c");
    ASSERT_TRUE(c);
    c->DropDown();
    const int all = DropHeight();
    c->CloseUp();
    ASSERT_EQ(0, (all - 2) % 10) << all;
    const int item = (all - 2) / 10;
    ASSERT_GT(item, 4);
    const struct
    {
        std::wstring value;
        int items;
    } cases[] = {
        {std::to_wstring(3 * item + 2), 3}, {std::to_wstring(3 * item + 1), 2}, {std::to_wstring(3 * item + 2 + item - 1), 3},
        {L"1", 1}, {L"0", 1}, {std::to_wstring(20 * item), 10}, {L"@dim/editcombolist_drop_px", std::max(1, 73 / item)},
    };
    for (const auto& k : cases) {
        c->SetAttribute(L"dropHeight", k.value.c_str());
        c->DropDown();
        EXPECT_EQ(k.items * item + 2, DropHeight()) << ShotFile::ForLog(k.value);
        c->CloseUp();
        Pump();
    }
    host->DestroyWindow();
}

// With animateTime the list rolls open from the box's lower edge, growing to its full height and
// no further; without it, it opens whole at once.
TEST_F(SComboBoxExTest, AnimateTimeRollsTheListOpen)
{
    std::unique_ptr<ProbeHost> host =
        Host(L"<comboboxex name='c' pos='10,10,130,34' animateTime='300'><items><item text='1'/><item text='2'/>"
             L"<item text='3'/><item text='4'/></items></comboboxex>",
             160, 60);
    SComboBoxEx* c = host->FindChildByName2<SComboBoxEx>(L"c");
    ASSERT_TRUE(c);
    c->SetAttribute(L"animateTime", L"0");
    c->DropDown();
    const int full = DropHeight();
    c->CloseUp();
    Pump();
    ASSERT_GT(full, 10);

    c->SetAttribute(L"animateTime", L"300");
    RECT box = c->GetWindowRect();
    MapWindowPoints(host->m_hWnd, nullptr, (POINT*)&box, 2);
    c->DropDown();
    HWND drop = DropList();
    ASSERT_TRUE(drop != nullptr);
    RECT rc;
    GetWindowRect(drop, &rc);
    EXPECT_LT(rc.bottom - rc.top, full) << "it starts closed";
    EXPECT_EQ(box.bottom, rc.top) << "it hangs from the box";
    int last = rc.bottom - rc.top;
    bool shrank = false, tooHigh = false;
    EXPECT_TRUE(PumpUntil(
        [&] {
            RECT now = {};
            GetWindowRect(drop, &now);
            const int h = now.bottom - now.top;
            shrank = shrank || h < last;
            tooHigh = tooHigh || h > full;
            last = h;
            return h == full;
        },
        60000))
        << "the list never opened fully: " << last << " of " << full << " pixels high, its window "
        << (IsWindow(drop) ? "still there" : "gone");
    EXPECT_FALSE(shrank);
    EXPECT_FALSE(tooHigh);
    GetWindowRect(drop, &rc);
    EXPECT_EQ(box.bottom, rc.top);
    c->CloseUp();
    host->DestroyWindow();
}

// autoFitDropBtn 1 (the default): the drop button is a square as high as the box's client
// area at its right end; 0: it takes its skin's own size, centred there. An editable box's edit
// part ends where the button begins, either way.
TEST_F(SComboBoxExTest, AutoFitDropBtnSizesTheDropButton)
{
    for (const wchar_t* tag : {L"combobox", L"comboboxex"}) {
        const std::wstring xml = Box(tag, L"pos='10,10,130,40' dropDown='0'", L"<item text='a'/>");
        std::unique_ptr<ProbeHost> host = Host(xml.c_str(), 160, 60);
        SComboBox* c = host->FindChildByName2<SComboBox>(L"c");
        ASSERT_TRUE(c);
        const RECT client = c->GetClientRect(); // (11, 11, 129, 39)
        RECT btn = c->GetDropBtnRect();
        EXPECT_EQ(client.right, btn.right);
        EXPECT_EQ(client.top, btn.top);
        EXPECT_EQ(client.bottom, btn.bottom);
        EXPECT_EQ(client.bottom - client.top, btn.right - btn.left) << "a square";
        EXPECT_EQ(btn.left, c->GetEditPart()->GetWindowRect().right);

        c->SetAttribute(L"autoFitDropBtn", L"0");
        ISkinObj* skin = c->GetSkinByName(c->GetBtnSkinName());
        ASSERT_TRUE(skin);
        const SIZE sz = skin->GetSkinSize();
        btn = c->GetDropBtnRect();
        EXPECT_EQ(client.right, btn.right);
        EXPECT_EQ(sz.cx, btn.right - btn.left);
        EXPECT_EQ(std::min<LONG>(sz.cy, client.bottom - client.top), btn.bottom - btn.top);
        EXPECT_EQ(client.top + (client.bottom - client.top - (btn.bottom - btn.top)) / 2, btn.top);
        EXPECT_EQ(btn.left, c->GetEditPart()->GetWindowRect().right);
        host->DestroyWindow();
    }
}

// An editable box (dropDown 0) keeps the combo box's edit part: it lies on the black field inside
// the frame, shows and takes the text, which is the box's text and what the face shows; the
// list still selects into it, the arrow keys still step the selection, the pointer over it
// lights the frame, and Tab stops at it instead of at the box.
TEST_F(SComboBoxExTest, AnEditableBoxKeepsItsEditPart)
{
    const DWORD white = Opaque(0xFFFFFFFF), black = Opaque(0xFF000000), blue = Opaque(0xFFEEBD6B);
    const struct
    {
        int scale;
        RECT field; // the edit part: inside the frame, left of the drop button
    } cases[] = {
        {100, {12, 12, 107, 32}}, // box (10,10,130,34), client (11,11,129,33), button 22 wide
        {150, {18, 18, 160, 48}}, // box (15,15,195,51), client (16,16,194,50), button 34 wide
    };
    for (const auto& k : cases) {
        const std::string at = " at " + std::to_string(k.scale);
        std::unique_ptr<ProbeHost> host =
            Host(L"<comboboxex name='c' pos='10dp,10dp,130dp,34dp' dropDown='0' curSel='1' colorText='#ffffff'><items>"
                 L"<item text='48 kHz'/><item text='96 kHz'/><item text='192 kHz'/></items></comboboxex>"
                 L"<comboboxex name='list' pos='10dp,90dp,130dp,114dp' curSel='0' colorText='#ffffff'><items>"
                 L"<item text='Xy'/></items></comboboxex>"
                 L"<edit name='e' pos='10dp,50dp,130dp,74dp'/>",
                 160, 130, k.scale);
        SComboBoxEx* c = host->FindChildByName2<SComboBoxEx>(L"c");
        SEdit* e = host->FindChildByName2<SEdit>(L"e");
        ASSERT_TRUE(c && e);
        SEdit* part = c->GetEditPart();
        ASSERT_TRUE(part != nullptr);
        const RECT field = part->GetWindowRect();
        EXPECT_TRUE(EqualRect(&field, &k.field)) << field.left << "," << field.top << "," << field.right << ","
                                                 << field.bottom << at;
        EXPECT_EQ(SStringW(L"96 kHz"), part->GetWindowText()) << at;
        EXPECT_EQ(SStringW(L"96 kHz"), c->GetWindowText()) << at;
        EXPECT_EQ(SStringW(L"96 kHz"), c->GetShownText()) << at;
        const RECT box = c->GetWindowRect();
        // The field shows the text in white on black; the frame is whole around it.
        EXPECT_GT(Count(host.get(), field, white), 10) << at;
        EXPECT_EQ(black, PixelAt(*host, field.left, field.top)) << at;
        EXPECT_EQ(Opaque(0xFF808080), PixelAt(*host, box.right - 1, (box.top + box.bottom) / 2)) << at;
        EXPECT_EQ(Opaque(0xFF808080), PixelAt(*host, (box.left + box.right) / 2, box.bottom - 1)) << at;

        // The pointer over the text lights the frame; leaving for the edit below puts it out.
        const POINT mid = {(field.left + field.right) / 2, (field.top + field.bottom) / 2};
        Move(host.get(), mid.x, mid.y);
        host->UpdateHost();
        EXPECT_EQ(1u, c->m_dwHover) << at;
        EXPECT_EQ(static_cast<SWindow*>(part), host->GetSwndHover()) << at;
        EXPECT_EQ(blue, PixelAt(*host, box.left, mid.y)) << at;
        EXPECT_EQ(blue, PixelAt(*host, mid.x, box.top)) << at;
        RECT er = e->GetWindowRect();
        Move(host.get(), er.left + 5, er.top + 5);
        host->UpdateHost();
        EXPECT_EQ(0u, c->m_dwHover) << at;
        EXPECT_EQ(black, PixelAt(*host, box.left, mid.y)) << at;

        // A click on the text puts the caret there; a click on the drop mark drops the list.
        SelLog log;
        c->SubscribeEvent(EVT_CB_SELCHANGE, Subscriber(&SelLog::On, &log));
        Click(host.get(), mid.x, mid.y);
        EXPECT_TRUE(part->IsFocused()) << at;
        EXPECT_FALSE(c->IsDropdown()) << at;
        Click(host.get(), box.right - ScaleToPixels(6, k.scale), box.bottom - ScaleToPixels(6, k.scale));
        ASSERT_TRUE(c->IsDropdown()) << at;
        ASSERT_TRUE(PickFromDropList(2, 3)) << at;
        EXPECT_FALSE(c->IsDropdown()) << at;
        EXPECT_EQ(2, c->GetCurSel()) << at;
        EXPECT_EQ(SStringW(L"192 kHz"), part->GetWindowText()) << at;
        EXPECT_EQ((std::vector<int>{2}), log.sels) << at;

        // Typing replaces the text; the box's text and the face follow, the selection stays.
        part->SetFocus();
        part->SetSel(0, -1);
        ::SendMessageW(host->m_hWnd, WM_CHAR, L'X', 1);
        ::SendMessageW(host->m_hWnd, WM_CHAR, L'y', 1);
        EXPECT_EQ(SStringW(L"Xy"), c->GetWindowText()) << at;
        EXPECT_EQ(SStringW(L"Xy"), c->GetShownText()) << at;
        EXPECT_EQ(2, c->GetCurSel()) << at;
        // Beside the field the frame is whole: no stray part of the face's own copy of the text.
        host->UpdateHost();
        const DWORD edge = c->m_dwHover ? blue : black;
        EXPECT_EQ((field.left - box.left) * (field.bottom - field.top),
                  Count(host.get(), RECT{box.left, field.top, field.left, field.bottom}, edge))
            << at;
        // Without its edit part in the way the face shows the edit's text as it shows an item's.
        part->SetVisible(FALSE);
        host->SetSwndFocus(nullptr);
        c->Invalidate();
        host->UpdateHost();
        SComboBoxEx* list = host->FindChildByName2<SComboBoxEx>(L"list");
        const RECT lb = list->GetWindowRect();
        const int dy = lb.top - box.top;
        int same = 0, text = 0;
        for (int y = field.top; y < field.bottom; ++y)
            for (int x = field.left; x < field.right; ++x) {
                const DWORD px = PixelAt(*host, x, y);
                same += px == PixelAt(*host, x, y + dy);
                text += px != black;
            }
        EXPECT_EQ((field.right - field.left) * (field.bottom - field.top), same) << at;
        EXPECT_GT(text, 10) << at;
        part->SetVisible(TRUE);

        // The arrow keys step the selection into the text; left and right move the caret.
        part->SetFocus();
        Key(host.get(), VK_UP);
        EXPECT_EQ(1, c->GetCurSel()) << at;
        EXPECT_EQ(SStringW(L"96 kHz"), c->GetWindowText()) << at;
        Key(host.get(), VK_LEFT);
        EXPECT_EQ(1, c->GetCurSel()) << at;
        int a = -1, b = -1;
        part->GetSel(&a, &b);
        EXPECT_EQ(5, a) << at;
        EXPECT_EQ(5, b) << at;
        Key(host.get(), VK_DOWN);
        EXPECT_EQ(2, c->GetCurSel()) << at;
        // Escape closes an open list and leaves the text as it is.
        Key(host.get(), VK_F4);
        ASSERT_TRUE(c->IsDropdown()) << at;
        Key(host.get(), VK_ESCAPE);
        EXPECT_FALSE(c->IsDropdown()) << at;
        EXPECT_EQ(SStringW(L"192 kHz"), c->GetWindowText()) << at;

        // Tab: the edit part is the stop, not the box.
        Key(host.get(), VK_TAB);
        EXPECT_TRUE(list->IsFocused()) << at;
        Key(host.get(), VK_TAB);
        EXPECT_TRUE(e->IsFocused()) << at;
        Key(host.get(), VK_TAB);
        EXPECT_TRUE(part->IsFocused()) << at;
        c->SetFocus();
        EXPECT_TRUE(part->IsFocused()) << "the box hands the focus to its text" << at;

        // Back to a list-only box: the edit part goes, the item's text is the box's again.
        c->SetAttribute(L"dropDown", L"1");
        EXPECT_TRUE(c->GetEditPart() == nullptr) << at;
        EXPECT_EQ(0u, c->GetChildrenCount()) << at;
        EXPECT_EQ(SStringW(L"192 kHz"), c->GetWindowText()) << at;
        EXPECT_TRUE(c->IsFocusable()) << at;
        host->DestroyWindow();
    }
}

// However the pointer leaves an editable box, from its frame, straight from its edit part, or
// dragging a selection out of the edit part, the box's hover ends: the frame and the text lose
// their hover colours, and one leave event answers the hover event.
TEST_F(SComboBoxExTest, TheHoverEndsHoweverThePointerLeavesAnEditableBox)
{
    const DWORD white = Opaque(0xFFFFFFFF), red = Opaque(0xFF0000FF), blue = Opaque(0xFFEEBD6B);
    enum Route { FRAME, EDIT_PART, DRAGGED_SELECTION };
    const struct
    {
        const char* name;
        Route route;
    } routes[] = {{"from the frame", FRAME}, {"from the edit part", EDIT_PART},
                  {"dragging a selection out", DRAGGED_SELECTION}};
    for (const auto& r : routes) {
        std::unique_ptr<ProbeHost> host =
            Host(L"<comboboxex name='c' pos='10,10,130,34' dropDown='0' curSel='0' colorText='#ffffff' "
                 L"colorTextHover='#ff0000'><items><item text='WWWW'/></items></comboboxex>",
                 160, 60);
        SComboBoxEx* c = host->FindChildByName2<SComboBoxEx>(L"c");
        ASSERT_TRUE(c && c->GetEditPart());
        EventIds log;
        c->SubscribeEvent(EVT_MOUSE_HOVER, Subscriber(&EventIds::On, &log));
        c->SubscribeEvent(EVT_MOUSE_LEAVE, Subscriber(&EventIds::On, &log));
        const RECT box = c->GetWindowRect(), field = c->GetEditPart()->GetWindowRect();
        const int midY = (field.top + field.bottom) / 2;
        const POINT in = r.route == FRAME ? POINT{box.left + 1, midY} : POINT{field.left + 4, midY};
        Move(host.get(), in.x, in.y);
        host->UpdateHost();
        ASSERT_EQ(1u, c->m_dwHover) << r.name;
        ASSERT_EQ(blue, PixelAt(*host, box.left, midY)) << r.name;
        ASSERT_GT(Count(host.get(), field, red), 10) << r.name << ": the text in its hover colour";

        if (r.route == DRAGGED_SELECTION) {
            ::SendMessageW(host->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(in.x, in.y));
            for (int x = in.x; x < 150; x += 10)
                ::SendMessageW(host->m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, midY));
            ::SendMessageW(host->m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(150, 50));
            ::SendMessageW(host->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(150, 50));
            host->SetSwndFocus(nullptr); // no selection or caret over the text
        } else {
            Move(host.get(), 150, 50);
        }
        host->UpdateHost();
        EXPECT_EQ(0u, c->m_dwHover) << r.name;
        EXPECT_FALSE(c->GetState() & WndState_Hover) << r.name;
        EXPECT_EQ(Opaque(0xFF000000), PixelAt(*host, box.left, midY)) << r.name;
        EXPECT_EQ(Opaque(0xFF808080), PixelAt(*host, box.right - 1, midY)) << r.name;
        EXPECT_EQ(0, Count(host.get(), field, red)) << r.name;
        EXPECT_GT(Count(host.get(), field, white), 10) << r.name;
        EXPECT_EQ((std::vector<int>{EVT_MOUSE_HOVER, EVT_MOUSE_LEAVE}), log.ids) << r.name;
        host->DestroyWindow();
    }
}

// An editable box with a default text shows it while its edit part is empty and no item is
// selected, where the user's text will stand; typed text replaces it, also as the shown text,
// and it comes back when the edit part is emptied. A selected item's text takes its place.
TEST_F(SComboBoxExTest, AnEditableBoxShowsItsDefaultTextWhileItsEditPartIsEmpty)
{
    for (int scale : {100, 150}) {
        const std::string at = " at " + std::to_string(scale);
        // "ref" shows in its edit part what "c" should show in its own.
        std::unique_ptr<ProbeHost> host =
            Host(L"<comboboxex name='c' pos='10dp,10dp,130dp,34dp' dropDown='0' defaultText='Choose' "
                 L"colorText='#ffffff'><items><item text='Left'/><item text='Right'/></items></comboboxex>"
                 L"<comboboxex name='ref' pos='10dp,50dp,130dp,74dp' dropDown='0' colorText='#ffffff'/>",
                 160, 90, scale);
        SComboBoxEx* c = host->FindChildByName2<SComboBoxEx>(L"c");
        SComboBoxEx* ref = host->FindChildByName2<SComboBoxEx>(L"ref");
        ASSERT_TRUE(c && ref && c->GetEditPart());
        SEdit* part = c->GetEditPart();
        const RECT field = part->GetWindowRect();
        const int dy = ref->GetWindowRect().top - c->GetWindowRect().top;
        // Paints with nothing focused and tells whether c's field looks as ref's does with the text.
        auto showsAsTyped = [&](const wchar_t* text) {
            host->SetSwndFocus(nullptr);
            ref->SetWindowText(text);
            c->Invalidate();
            host->UpdateHost();
            int same = 0;
            for (int y = field.top; y < field.bottom; ++y)
                for (int x = field.left; x < field.right; ++x) same += PixelAt(*host, x, y) == PixelAt(*host, x, y + dy);
            return same == (field.right - field.left) * (field.bottom - field.top);
        };
        EXPECT_TRUE(c->GetWindowText().IsEmpty()) << at;
        EXPECT_EQ(SStringW(L"Choose"), c->GetShownText()) << at;
        EXPECT_TRUE(showsAsTyped(L"Choose")) << at;
        EXPECT_GT(Count(host.get(), field, Opaque(0xFFFFFFFF)), 10) << at;

        part->SetFocus();
        ::SendMessageW(host->m_hWnd, WM_CHAR, L'L', 1);
        ::SendMessageW(host->m_hWnd, WM_CHAR, L'e', 1);
        EXPECT_EQ(SStringW(L"Le"), c->GetWindowText()) << at;
        EXPECT_EQ(SStringW(L"Le"), c->GetShownText()) << at;
        EXPECT_TRUE(showsAsTyped(L"Le")) << at;

        part->SetFocus();
        Key(host.get(), VK_BACK);
        Key(host.get(), VK_BACK);
        EXPECT_EQ(SStringW(L"Choose"), c->GetShownText()) << at;
        EXPECT_TRUE(showsAsTyped(L"Choose")) << at;

        c->SetCurSel(1);
        EXPECT_EQ(SStringW(L"Right"), c->GetShownText()) << at;
        EXPECT_TRUE(showsAsTyped(L"Right")) << at;
        part->SetWindowText(L"");
        EXPECT_TRUE(c->GetShownText().IsEmpty()) << at;
        EXPECT_TRUE(showsAsTyped(L"")) << at;
        host->DestroyWindow();
    }
}

// An editable box's edit part starts from the layout's text, translated, whichever order the
// attributes come in; a valid selection, when one is loaded, puts its item's text there instead.
TEST_F(SComboBoxExTest, AnEditableBoxKeepsTheLayoutsTextUnlessASelectionIsLoaded)
{
    InstallLanguage(L"cn"); // "Cancel" has a translation, the other texts have none
    const struct
    {
        const wchar_t* attrs;
        const wchar_t* text;
        int sel;
    } cases[] = {
        {L"text='Own' dropDown='0'", L"Own", -1},
        {L"dropDown='0' text='Own'", L"Own", -1},
        {L"text='Cancel' dropDown='0'", L"取消", -1},
        {L"dropDown='0' text='Cancel'", L"取消", -1},
        {L"dropDown='0' text='Own' curSel='7'", L"Own", -1},
        {L"text='Own' dropDown='0' curSel='1'", L"b", 1},
        {L"curSel='1' dropDown='0' text='Own'", L"b", 1},
        {L"dropDown='0' curSel='0'", L"a", 0},
    };
    for (const wchar_t* tag : {L"combobox", L"comboboxex"}) {
        for (const auto& k : cases) {
            const std::wstring xml =
                Box(tag, std::wstring(L"pos='10,10,130,34' ") + k.attrs, L"<item text='a'/><item text='b'/>");
            std::unique_ptr<ProbeHost> host = Host(xml.c_str(), 160, 60);
            SComboBox* c = host->FindChildByName2<SComboBox>(L"c");
            ASSERT_TRUE(c && c->GetEditPart());
            const std::string what = ShotFile::ForLog(std::wstring(tag) + L" " + k.attrs);
            EXPECT_EQ(std::wstring(k.text), c->GetEditPart()->GetWindowText().c_str()) << what;
            EXPECT_EQ(std::wstring(k.text), c->GetWindowText().c_str()) << what;
            EXPECT_EQ(k.sel, c->GetCurSel()) << what;
            host->DestroyWindow();
        }
    }
}

// A click on an editable box's drop button drops the list and focuses the edit part directly:
// the edit keeps a focus it has, and the box raises no focus event of its own.
TEST_F(SComboBoxExTest, AClickOnTheDropButtonFocusesTheEditPartDirectly)
{
    for (const wchar_t* tag : {L"combobox", L"comboboxex"}) {
        const std::wstring xml = Box(tag, L"pos='10,10,130,34' dropDown='0'", L"<item text='a'/><item text='b'/>") +
                                 L"<edit name='e' pos='10,50,130,74'/>";
        std::unique_ptr<ProbeHost> host = Host(xml.c_str(), 160, 90);
        SComboBox* c = host->FindChildByName2<SComboBox>(L"c");
        SEdit* e = host->FindChildByName2<SEdit>(L"e");
        ASSERT_TRUE(c && e && c->GetEditPart());
        SEdit* part = c->GetEditPart();
        FocusLog log;
        log.Watch(c, "box");
        log.Watch(part, "edit part");
        log.Watch(e, "other edit");
        const RECT btn = c->GetDropBtnRect();
        const struct
        {
            SEdit* focusedBefore;
            std::vector<std::string> want;
        } cases[] = {
            {e, {"other edit kill", "edit part set"}},
            {part, {}},
        };
        for (const auto& k : cases) {
            const std::string what = ShotFile::ForLog(tag) + (k.focusedBefore == e ? " from the other edit" : " from its edit part");
            k.focusedBefore->SetFocus();
            log.events.clear();
            Click(host.get(), (btn.left + btn.right) / 2, (btn.top + btn.bottom) / 2);
            EXPECT_TRUE(c->IsDropdown()) << what;
            EXPECT_TRUE(part->IsFocused()) << what;
            EXPECT_EQ(k.want, log.events) << what;
            c->CloseUp();
            Pump();
        }
        host->DestroyWindow();
    }
}

} // namespace
