// The input controls driven by real messages: edit, combo box, list view, slider, tab control.
#include "UiFixture.h"

#include "SComboBox.h"
#include "SListView.h"
#include "SProgress.h"
#include "SRichEdit.h"
#include "STabCtrl.h"

#include <string>
#include <vector>

using namespace SOUI;

namespace {

// The helpers deliver input through SendMessageW, so the host has handled each message before the
// helper returns and checks can follow at once.
class ControlsTest : public UiFixture
{
protected:
    // The move comes first so the cursor is at the point before the press and release, as in a
    // real click.
    void Click(SHostWnd* host, int x, int y)
    {
        ::SendMessageW(host->m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
        ::SendMessageW(host->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        ::SendMessageW(host->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    }
    // Sends one WM_CHAR per character, up to the terminator.
    void Type(SHostWnd* host, const wchar_t* text)
    {
        for (const wchar_t* p = text; *p; ++p) ::SendMessageW(host->m_hWnd, WM_CHAR, *p, 0);
    }
    // WM_MOUSEWHEEL carries screen coordinates, so the client point is converted first. The delta
    // goes in the high word of wParam.
    void Wheel(SHostWnd* host, int x, int y, short delta)
    {
        POINT pt = {x, y};
        ClientToScreen(host->m_hWnd, &pt);
        ::SendMessageW(host->m_hWnd, WM_MOUSEWHEEL, MAKEWPARAM(0, delta), MAKELPARAM(pt.x, pt.y));
    }
};

// Each handler casts to the type of the one event it is subscribed to and records a single field
// of it.
struct Counter
{
    std::vector<int> values;
    bool OnRe(EventArgs* e)
    {
        values.push_back((int)static_cast<EventRENotify*>(e)->iNotify);
        return false;
    }
    bool OnCb(EventArgs* e)
    {
        values.push_back(static_cast<EventCBSelChange*>(e)->nCurSel);
        return false;
    }
    bool OnLv(EventArgs* e)
    {
        values.push_back(static_cast<EventLVSelChanged*>(e)->iNewSel);
        return false;
    }
    bool OnSlider(EventArgs* e)
    {
        values.push_back(static_cast<EventSliderPos*>(e)->nPos);
        return false;
    }
};

TEST_F(ControlsTest, EditTakesKeysWithinItsLimitAndSelection)
{
    std::unique_ptr<SHostWnd> host = MakeHost(
        L"<SOUI width='200' height='100'><root><edit name='e' pos='0,0,150,24' cueText='type here'/>"
        L"<edit name='m' pos='0,30,150,60' multiLines='1'/></root></SOUI>");
    host->ShowWindow(SW_SHOWNOACTIVATE);
    SEdit* e = host->FindChildByName2<SEdit>(L"e");
    ASSERT_TRUE(e);
    EXPECT_TRUE(e->IsOfType(L"richedit"));
    Counter changes;
    e->SubscribeEvent(EVT_RE_NOTIFY, Subscriber(&Counter::OnRe, &changes));
    Click(host.get(), 10, 10);
    EXPECT_TRUE(e->IsFocused());
    Type(host.get(), L"abc");
    EXPECT_EQ(SStringW(L"abc"), e->GetWindowText());
    // The limit of 4 counts the existing "abc", so only "d" fits and "e" is refused.
    e->SendSwndMessage(WM_USER + 53 /* EM_EXLIMITTEXT */, 0, 4);
    Type(host.get(), L"de");
    EXPECT_EQ(SStringW(L"abcd"), e->GetWindowText());
    ::SendMessageW(host->m_hWnd, WM_KEYDOWN, VK_LEFT, 0);
    ::SendMessageW(host->m_hWnd, WM_KEYDOWN, VK_BACK, 0);
    EXPECT_EQ(SStringW(L"abd"), e->GetWindowText());
    // An end far past the text is clamped to the length, 3.
    e->SendSwndMessage(EM_SETSEL, 0, 0xFFFF);
    int a = -1, b = -1;
    e->GetSel(&a, &b);
    EXPECT_EQ(0, a);
    EXPECT_EQ(3, b);
    // Typing replaces the whole selection.
    Type(host.get(), L"x");
    EXPECT_EQ(SStringW(L"x"), e->GetWindowText());
    int changeCount = 0;
    for (int v : changes.values) changeCount += v == EN_CHANGE;
    EXPECT_EQ(6, changeCount); // a, b, c, d, backspace, x
    // Tab leaves a one-line edit for the next focusable window.
    ::SendMessageW(host->m_hWnd, WM_KEYDOWN, VK_TAB, 0);
    SRichEdit* m = host->FindChildByName2<SRichEdit>(L"m");
    EXPECT_TRUE(m->IsFocused());
    // Many lines scroll with the wheel in the multi-line edit.
    m->SetWindowText(L"1\n2\n3\n4\n5\n6\n7\n8\n9\n10");
    host->UpdateLayout();
    EXPECT_TRUE(m->GetScrollInfo(TRUE).bShow);
    // (10,40) lies inside the multi-line edit's rectangle, 0,30 to 150,60.
    Wheel(host.get(), 10, 40, -WHEEL_DELTA);
    EXPECT_GT(m->GetScrollPos(TRUE), 0);
    host->DestroyWindow();
}

TEST_F(ControlsTest, ComboBoxDropsItsListAndSelects)
{
    std::unique_ptr<SHostWnd> host = MakeHost(
        L"<SOUI width='200' height='100'><root><combobox name='c' pos='0,0,120,24' curSel='0'>"
        L"<items><item text='one'/><item text='two' data='2'/><item text='three'/></items></combobox></root></SOUI>");
    host->ShowWindow(SW_SHOWNOACTIVATE);
    SComboBox* c = host->FindChildByName2<SComboBox>(L"c");
    ASSERT_TRUE(c);
    EXPECT_EQ(3, c->GetCount());
    EXPECT_EQ(0, c->GetCurSel());
    EXPECT_EQ(SStringW(L"one"), c->GetWindowText());
    Counter sel;
    c->SubscribeEvent(EVT_CB_SELCHANGE, Subscriber(&Counter::OnCb, &sel));
    Click(host.get(), 10, 10);
    ASSERT_TRUE(c->IsDropdown());
    // The list lies below the box; click its second item.
    HWND drop = DropList();
    ASSERT_TRUE(drop != nullptr);
    RECT rc;
    GetClientRect(drop, &rc);
    // Assumes a one-pixel border at top and bottom and three rows of equal height. For a client
    // height of 62, itemH is 20 and the point is at y 31, the middle of the second row.
    int itemH = (rc.bottom - 2) / 3;
    ::SendMessageW(drop, WM_MOUSEMOVE, 0, MAKELPARAM(10, 1 + itemH + itemH / 2));
    ::SendMessageW(drop, WM_LBUTTONUP, 0, MAKELPARAM(10, 1 + itemH + itemH / 2));
    Pump();
    EXPECT_FALSE(c->IsDropdown());
    EXPECT_EQ(1, c->GetCurSel());
    // The second item was given data='2' in the layout.
    EXPECT_EQ(2, (int)c->GetItemData(1));
    // The wheel and the keys step the selection.
    c->SetFocus();
    // Wheel down moves the selection from 1 to 2, and VK_UP moves it back to 1. Each change fires
    // one event carrying the new index.
    Wheel(host.get(), 10, 10, -WHEEL_DELTA);
    EXPECT_EQ(2, c->GetCurSel());
    ::SendMessageW(host->m_hWnd, WM_KEYDOWN, VK_UP, 0);
    EXPECT_EQ(1, c->GetCurSel());
    EXPECT_EQ((std::vector<int>{1, 2, 1}), sel.values);
    host->DestroyWindow();
}

// getCount reports count, and getView writes "item N" into the label of the panel built from the
// template. Changing count and calling notifyDataSetChanged makes the list rebuild.
class NumberAdapter : public SAdapterBase
{
public:
    int count = 20;
    int getCount() override { return count; }
    void getView(int position, SWindow* pItem, pugi::xml_node) override
    {
        SStringW t;
        t.Format(L"item %d", position);
        if (SWindow* txt = pItem->FindChildByName(L"label")) txt->SetWindowText(t);
    }
};

TEST_F(ControlsTest, ListViewFillsItemsFromItsAdapterSelectsAndScrolls)
{
    std::unique_ptr<SHostWnd> host = MakeHost(
        L"<SOUI width='200' height='100'><root><listview name='lv' pos='0,0,150,100' sbWid='10'>"
        L"<template itemHeight='20' colorBkgnd='#ffffff'><text name='label' pos='2,0,-0,-0'/></template>"
        L"</listview></root></SOUI>");
    host->ShowWindow(SW_SHOWNOACTIVATE);
    SListView* lv = host->FindChildByName2<SListView>(L"lv");
    ASSERT_TRUE(lv);
    SAutoRefPtr<NumberAdapter> adapter;
    adapter.Attach(new NumberAdapter);
    lv->SetAdapter(adapter);
    host->UpdateLayout();
    // 20 items of 20 pixels make 400 pixels of content in a 100-pixel view, so the scroll bar is
    // needed.
    EXPECT_EQ(SStringW(L"item 3"), lv->GetItemPanel(3)->FindChildByName(L"label")->GetWindowText());
    EXPECT_TRUE(lv->GetScrollInfo(TRUE).bShow);
    Counter sel;
    lv->SubscribeEvent(EVT_LV_SELCHANGED, Subscriber(&Counter::OnLv, &sel));
    // Unscrolled, y = 2*20+10 = 50 is the middle of the row at index 2.
    Click(host.get(), 20, 2 * 20 + 10); // on the label of item 2
    EXPECT_EQ(2, lv->GetSel());
    EXPECT_TRUE(lv->GetItemPanel(2)->IsChecked());
    Wheel(host.get(), 20, 50, -WHEEL_DELTA);
    int pos = lv->GetScrollPos(TRUE);
    EXPECT_GT(pos, 0);
    RECT first = lv->GetItemPanel(0)->GetWindowRect();
    // The list starts at y 0 in the host, so after scrolling by pos the first item's top sits at
    // -pos.
    EXPECT_EQ(-pos, first.top);
    ::SendMessageW(host->m_hWnd, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(3, lv->GetSel());
    EXPECT_EQ((std::vector<int>{2, 3}), sel.values);
    // Cutting the list to two items removes panel 2, and the selection at index 3 no longer
    // exists, so it becomes -1.
    adapter->count = 2;
    adapter->notifyDataSetChanged();
    EXPECT_TRUE(lv->GetItemPanel(2) == nullptr);
    EXPECT_EQ(-1, lv->GetSel());
    lv->SetAdapter(nullptr);
    host->DestroyWindow();
}

TEST_F(ControlsTest, SliderFollowsTheDraggedThumbAndTabsSwitchPages)
{
    std::unique_ptr<SHostWnd> host = MakeHost(
        L"<SOUI width='300' height='100'><root><sliderbar name='s' pos='0,0,210,30' min='0' max='100' value='0'/>"
        L"<tabctrl name='t' pos='0,40,-0,-0' tabHeight='20' tabWidth='50'><page name='p0' title='A'/><page name='p1' title='B'/></tabctrl>"
        L"</root></SOUI>");
    host->ShowWindow(SW_SHOWNOACTIVATE);
    SSliderBar* s = host->FindChildByName2<SSliderBar>(L"s");
    ASSERT_TRUE(s);
    Counter pos;
    s->SubscribeEvent(EVT_SLIDER_POS, Subscriber(&Counter::OnSlider, &pos));
    // Pressing on the thumb's centre and dragging half a rail width to the right sets 50 out of
    // 0..100. Dragging two rail widths gets clamped to 100, and only those two changes are
    // expected as events.
    RECT thumb = s->GetPartRect(SSliderBar::SC_THUMB);
    int cx = (thumb.left + thumb.right) / 2, cy = (thumb.top + thumb.bottom) / 2;
    RECT rail = s->GetPartRect(SSliderBar::SC_RAIL);
    ::SendMessageW(host->m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(cx, cy));
    ::SendMessageW(host->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(cx, cy));
    ::SendMessageW(host->m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(cx + (rail.right - rail.left) / 2, cy));
    ::SendMessageW(host->m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(cx + 2 * (rail.right - rail.left), cy));
    ::SendMessageW(host->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(cx + 2 * (rail.right - rail.left), cy));
    EXPECT_EQ((std::vector<int>{50, 100}), pos.values);
    EXPECT_EQ(100, s->GetValue());

    STabCtrl* t = host->FindChildByName2<STabCtrl>(L"t");
    EXPECT_EQ(0, t->GetCurSel());
    EXPECT_TRUE(host->FindChildByName(L"p0")->IsVisible());
    EXPECT_FALSE(host->FindChildByName(L"p1")->IsVisible());
    // Tabs are 50 wide and 20 high from y 40, so (75,50) lies in the second one.
    Click(host.get(), 75, 50); // the second tab item
    EXPECT_EQ(1, t->GetCurSel());
    EXPECT_FALSE(host->FindChildByName(L"p0")->IsVisible());
    EXPECT_TRUE(host->FindChildByName(L"p1")->IsVisible());
    host->DestroyWindow();
}

// "vertical" and "showPercent" are integers, as StrToIntExW reads them: decimal or 0x hexadecimal,
// and a word that does not begin with a number is 0, so "true" leaves the flag off.
TEST_F(ControlsTest, ProgressFlagsAreReadAsIntegers)
{
    const struct
    {
        const wchar_t* value;
        BOOL flag;
    } cases[] = {
        {L"1", TRUE},   {L"0", FALSE},    {L"2", TRUE},  {L"-1", TRUE},    {L"0x10", TRUE},
        {L"0x0", FALSE}, {L"true", FALSE}, {L"yes", FALSE}, {L"false", FALSE}, {L"", FALSE},
        {L"1abc", TRUE},
    };
    // The same table is checked for the sliderbar too, which the test requires to be found as an
    // SProgress.
    for (const wchar_t* tag : {L"progress", L"sliderbar"}) {
        for (const auto& c : cases) {
            const std::wstring layout = std::wstring(L"<SOUI width='200' height='200'><root><") + tag +
                                        L" name='p' pos='0,0,100,100' vertical='" + c.value + L"' showPercent='" +
                                        c.value + L"'/></root></SOUI>";
            std::unique_ptr<SHostWnd> host = MakeHost(layout.c_str());
            SProgress* p = host->FindChildByName2<SProgress>(L"p");
            ASSERT_TRUE(p) << tag;
            // Each wide character is narrowed one by one, which keeps the ASCII tag and values
            // intact for the message.
            const std::string what = std::string(tag, tag + wcslen(tag)) + " with \"" +
                                     std::string(c.value, c.value + wcslen(c.value)) + "\"";
            EXPECT_EQ(c.flag, p->IsVertical() != FALSE) << what;
            EXPECT_EQ(c.flag, p->IsShowPercent() != FALSE) << what;
            // Set after loading, the same reading.
            p->SetAttribute(L"vertical", L"1");
            p->SetAttribute(L"vertical", c.value);
            EXPECT_EQ(c.flag, p->IsVertical() != FALSE) << what << ", set after loading";
            host->DestroyWindow();
        }
    }
}

} // namespace
