// The list view with wheel event: identity, an event for every wheel message before the list
// scrolls as it always does, the list view's wheel reaction running once per message, and the
// keyboard taken away: up and down announce a step, and no key-down reaches the list view. Then
// the list view's own attributes, which it keeps: dividers between the items, and wantTab.
#include "EditComboListFixture.h"

#include "edit/SListViewEx.h"
#include "SRichEdit.h"
#include "ShotFile.h"

#include <vector>

using namespace SOUI;

namespace {

// A listviewex that counts the list view's own reactions.
class SpyListViewEx : public SListViewEx
{
    SOUI_CLASS_NAME(SpyListViewEx, SListViewEx, L"spylistviewex")
public:
    int keyDowns = 0, wheels = 0, chars = 0;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override
    {
        ++keyDowns;
        SListViewEx::OnKeyDown(nChar, nRepCnt, nFlags);
    }
    BOOL OnMouseWheel(UINT nFlags, short zDelta, POINT pt) override
    {
        ++wheels;
        return SListViewEx::OnMouseWheel(nFlags, zDelta, pt);
    }
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override
    {
        ++chars;
        SListViewEx::OnChar(nChar, nRepCnt, nFlags);
    }
};

class Rows : public SAdapterBase
{
public:
    int count = 20;
    int getCount() override { return count; }
    void getView(int position, SWindow* pItem, pugi::xml_node) override
    {
        SStringW t;
        t.Format(L"row %d", position);
        if (SWindow* label = pItem->FindChildByName(L"label")) label->SetWindowText(t);
    }
};

// Each announcement, with where the list stood when it came.
struct WheelLog
{
    SListView* list = nullptr;
    std::vector<bool> ups;
    std::vector<int> scrollAt;
    bool On(EventListViewMouseWheel* e)
    {
        EXPECT_EQ(static_cast<IObject*>(list), e->sender);
        ups.push_back(e->m_bUp);
        scrollAt.push_back(list->GetScrollPos(TRUE));
        return true; // a handled answer does not stop the scrolling
    }
};

class SListViewExTest : public EditComboListFixture
{
protected:
    void SetUp() override
    {
        EditComboListFixture::SetUp();
        if (HasFatalFailure()) return;
        m_core->TplRegisterFactory<SpyListViewEx>(false);
        m_host = Host(L"<spylistviewex name='lv' pos='10,10,160,110' sbWid='10'>"
                      L"<template itemHeight='20'><text name='label' pos='2,0,-0,-0'/></template></spylistviewex>",
                      200, 130);
        m_list = m_host->FindChildByName2<SpyListViewEx>(L"lv");
        ASSERT_TRUE(m_list);
        m_rows.Attach(new Rows);
        m_list->SetAdapter(m_rows);
        m_host->UpdateLayout();
        m_log.list = m_list;
        m_list->SubscribeEvent(EVT_LISTVIEW_MOUSE_WHEEL, Subscriber(&WheelLog::On, &m_log));
    }
    void TearDown() override
    {
        if (m_list) m_list->SetAdapter(nullptr);
        if (m_host) m_host->DestroyWindow();
        m_host.reset();
        EditComboListFixture::TearDown();
    }
    std::unique_ptr<ProbeHost> m_host;
    SpyListViewEx* m_list = nullptr;
    SAutoRefPtr<Rows> m_rows;
    WheelLog m_log;
};

TEST_F(SListViewExTest, IdentityAndItsEvent)
{
    SListViewEx* lv = new SListViewEx;
    EXPECT_STREQ(L"listviewex", lv->GetTypeName());
    EXPECT_STREQ(L"listviewex", SListViewEx::StaticTypeName());
    for (const wchar_t* t : {L"listviewex", L"listview", L"div", L"window"}) EXPECT_TRUE(lv->IsOfType(t)) << t;
    EXPECT_FALSE(lv->IsOfType(L"ListViewEx"));
    EXPECT_EQ(1, lv->GetObjectKind());
    // Every attribute is the list view's.
    lv->SetAttribute(L"itemHeight", L"33");
    EXPECT_EQ(33, lv->GetItemHeight());

    EventListViewMouseWheel evt(lv);
    EXPECT_EQ(10001001, EVT_LISTVIEW_MOUSE_WHEEL);
    EXPECT_EQ(10001001, evt.GetObjectId());
    EXPECT_STREQ(L"on_listview_mousewheel", evt.GetObjectName());
    EXPECT_STREQ(L"on_listview_mousewheel", evt.GetTypeName());
    EXPECT_TRUE(evt.IsOfType(L"on_listview_mousewheel"));
    EXPECT_TRUE(evt.IsOfType(L"eventargs"));
    EXPECT_FALSE(evt.IsOfType(L"On_ListView_MouseWheel"));
    EXPECT_EQ(-1, evt.GetObjectKind());
    EXPECT_TRUE(evt.bubbleUp);
    EXPECT_EQ(0, evt.handled);
    EXPECT_EQ(static_cast<IObject*>(lv), evt.sender);
    EventListViewMouseWheel orphan;
    EXPECT_EQ(0, orphan.idFrom);
    EXPECT_TRUE(orphan.nameFrom == nullptr);
    lv->Release();
}

TEST_F(SListViewExTest, EveryWheelMessageIsAnnouncedOnceAndThenScrollsTheList)
{
    m_list->SetFocus();
    const int step = 3 * 20; // three rows a notch
    struct
    {
        short delta;
        bool up;
        int before, after;
    } turns[] = {
        {-120, false, 0, step}, {-120, false, step, 2 * step}, {240, true, 2 * step, 0}, {0, false, 0, step}, {120, true, step, 0},
    };
    int n = 0;
    for (auto& t : turns) {
        ASSERT_EQ(t.before, m_list->GetScrollPos(TRUE)) << n;
        Wheel(m_host.get(), 50, 50, t.delta);
        ++n;
        ASSERT_EQ((size_t)n, m_log.ups.size()) << "one event for the message with delta " << t.delta;
        EXPECT_EQ(t.up, m_log.ups.back()) << t.delta;
        EXPECT_EQ(t.before, m_log.scrollAt.back()) << "announced before the list scrolls";
        EXPECT_EQ(t.after, m_list->GetScrollPos(TRUE)) << t.delta;
        EXPECT_EQ(n, m_list->wheels) << "the list view's wheel reaction ran once";
    }
    // An empty list that cannot scroll: still announced, and the wheel goes back unhandled.
    m_rows->count = 0;
    m_rows->notifyDataSetChanged();
    LRESULT lr = -1;
    EXPECT_FALSE(m_list->RouteMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)-120), 0, &lr));
    EXPECT_EQ(0, lr);
    EXPECT_EQ((size_t)n + 1, m_log.ups.size());
    EXPECT_EQ(n + 1, m_list->wheels);
}

TEST_F(SListViewExTest, EveryKeyDownEndsHereAndTheArrowsAnnounceSteps)
{
    Click(m_host.get(), 40, 2 * 20 + 20); // row 2
    ASSERT_EQ(2, m_list->GetSel());
    ASSERT_TRUE(m_list->IsFocused());
    const struct
    {
        UINT vk;
        bool repeated;
        int events; // after the key
    } keys[] = {{VK_UP, false, 1},    {VK_DOWN, false, 2}, {VK_UP, true, 3},    {VK_DOWN, true, 4},
                {VK_PRIOR, false, 4}, {VK_NEXT, false, 4}, {VK_HOME, false, 4}, {VK_END, false, 4},
                {'A', false, 4},      {VK_RETURN, false, 4}};
    for (auto& k : keys) {
        Key(m_host.get(), k.vk, k.repeated);
        EXPECT_EQ((size_t)k.events, m_log.ups.size()) << k.vk;
        EXPECT_EQ(2, m_list->GetSel()) << "the selection stays for key " << k.vk;
    }
    EXPECT_EQ((std::vector<bool>{true, false, true, false}), m_log.ups);
    EXPECT_EQ(0, m_list->keyDowns) << "no key-down reached the list view";
    EXPECT_EQ(0, m_list->GetScrollPos(TRUE));
    // Straight through the routing: handled, result 0, whatever the key.
    for (UINT vk : {VK_UP, VK_SPACE, VK_F4}) {
        LRESULT lr = -1;
        EXPECT_TRUE(m_list->RouteMessage(WM_KEYDOWN, vk, 1, &lr)) << vk;
        EXPECT_EQ(0, lr);
    }
    EXPECT_EQ(0, m_list->keyDowns);
    // Characters still reach it.
    ::SendMessageW(m_host->m_hWnd, WM_CHAR, L'x', 1);
    EXPECT_EQ(1, m_list->chars);
}

// dividerSkin and dividerSize space the items apart and draw the skin in the space between two
// items, scrolling with them; the scroll range, the wheel's step and the items' places follow.
TEST_F(SListViewExTest, DividersSpaceTheItemsAndAreDrawnBetweenThem)
{
    const DWORD listBk = Opaque(0xFF1A1A1A), itemBk = Opaque(0xFF202020), hostBk = Opaque(0xFF404040);
    const DWORD red = Opaque(0xFF0000FF), blue = Opaque(0xFFEEBD6B);
    const struct
    {
        const wchar_t* attrs;
        int scale;
        int pitch;     // item height 20 plus the divider
        DWORD divider; // the colour between two items
    } cases[] = {
        {L"", 100, 20, 0},
        {L"dividerSkin='editcombolist_red_divider' dividerSize='5'", 100, 25, red},
        {L"dividerSkin='editcombolist_red_divider' dividerSize='5'", 150, 25, red},
        {L"dividerSkin='editcombolist_divider'", 100, 22, blue}, // the skin's height, 2 at 100
        {L"dividerSkin='editcombolist_divider'", 150, 23, blue}, // and 3 at 150
        {L"dividerSize='4dp'", 150, 26, listBk},                // a gap without a skin
        {L"dividerSkin='nosuch' dividerSize='3'", 100, 23, listBk},
        {L"dividerSkin='editcombolist_red_divider'", 100, 20, 0}, // a skin of no height: no divider
    };
    for (const auto& c : cases) {
        const std::wstring xml = std::wstring(L"<listviewex name='lv' pos='10,10,160,110' sbWid='10' colorBkgnd='#1a1a1a' ") +
                                 c.attrs +
                                 L"><template itemHeight='20' colorBkgnd='#202020'><text name='label' pos='2,0,-0,-0'/>"
                                 L"</template></listviewex><edit name='e' pos='10,120,160,140'/>";
        const std::string what = ShotFile::ForLog(c.attrs) + " at " + std::to_string(c.scale);
        std::unique_ptr<ProbeHost> host = Host(xml.c_str(), 200, 150, c.scale);
        SListViewEx* lv = host->FindChildByName2<SListViewEx>(L"lv");
        ASSERT_TRUE(lv);
        lv->SetAdapter(m_rows);
        host->UpdateLayout();
        host->UpdateHost();
        const RECT client = lv->GetClientRect();
        for (int i : {0, 1, 3}) {
            const RECT item = lv->GetItemPanel(i)->GetWindowRect();
            EXPECT_EQ(client.top + i * c.pitch, item.top) << what << " item " << i;
            EXPECT_EQ(20, item.bottom - item.top) << what;
        }
        EXPECT_EQ(20 * 20 + 19 * (c.pitch - 20), lv->GetScrollInfo(TRUE).nMax) << what;
        const int x = client.right - 15; // clear of the rows' texts
        EXPECT_EQ(itemBk, PixelAt(*host, x, client.top + 10)) << what;
        if (c.divider) {
            EXPECT_EQ(c.divider, PixelAt(*host, x, client.top + 20 + (c.pitch - 20) / 2)) << what;
        }
        EXPECT_EQ(itemBk, PixelAt(*host, x, client.top + c.pitch + 1)) << what;

        // Scrolled by a part of an item: the dividers move with the items and stay in the list.
        lv->SetScrollPos(TRUE, 21);
        host->UpdateHost();
        const int second = client.top + c.pitch + 20 - 21; // below item 1
        if (c.divider) {
            EXPECT_EQ(c.divider, PixelAt(*host, x, second + (c.pitch - 20) / 2)) << what;
        }
        EXPECT_EQ(hostBk, PixelAt(*host, x, client.top - 1)) << what;
        // A notch of the wheel is three items with their dividers.
        lv->SetScrollPos(TRUE, 0);
        lv->SetFocus();
        Wheel(host.get(), x, client.top + 10, -120);
        EXPECT_EQ(3 * c.pitch, lv->GetScrollPos(TRUE)) << what;
        lv->SetAdapter(nullptr);
        host->DestroyWindow();
    }
}

// wantTab keeps the Tab key with the list view instead of moving the focus on; the toolkit's list
// view and this one alike. This one still takes every key-down itself and announces nothing for
// Tab.
TEST_F(SListViewExTest, WantTabKeepsTheTabKey)
{
    const struct
    {
        const wchar_t* tag;
        const wchar_t* attr;
        bool keeps;
    } cases[] = {
        {L"listviewex", L"wantTab='1'", true}, {L"listviewex", L"wantTab='0'", false}, {L"listviewex", L"", false},
        {L"listview", L"wantTab='1'", true},   {L"listview", L"WANTTAB='false'", false}, {L"listview", L"", false},
    };
    for (const auto& c : cases) {
        const std::wstring xml = std::wstring(L"<") + c.tag + L" name='lv' pos='10,10,160,110' " + c.attr +
                                 L"><template itemHeight='20'><text name='label' pos='2,0,-0,-0'/></template></" +
                                 c.tag + L"><edit name='e' pos='10,120,160,140'/>";
        const std::string what = ShotFile::ForLog(xml);
        std::unique_ptr<ProbeHost> host = Host(xml.c_str(), 200, 150);
        SListView* lv = host->FindChildByName2<SListView>(L"lv");
        SEdit* e = host->FindChildByName2<SEdit>(L"e");
        ASSERT_TRUE(lv && e);
        lv->SetAdapter(m_rows);
        host->UpdateLayout();
        WheelLog log;
        log.list = lv;
        lv->SubscribeEvent(EVT_LISTVIEW_MOUSE_WHEEL, Subscriber(&WheelLog::On, &log));
        Click(host.get(), 40, 15);
        ASSERT_TRUE(lv->IsFocused()) << what;
        EXPECT_EQ(c.keeps, lv->IsWantTab() != FALSE) << what;
        Key(host.get(), VK_TAB);
        EXPECT_EQ(c.keeps, lv->IsFocused() != FALSE) << what;
        EXPECT_EQ(!c.keeps, e->IsFocused() != FALSE) << what;
        EXPECT_EQ(0, lv->GetSel()) << what;
        EXPECT_TRUE(log.ups.empty()) << what;
        lv->SetAdapter(nullptr);
        host->DestroyWindow();
    }
}

} // namespace
