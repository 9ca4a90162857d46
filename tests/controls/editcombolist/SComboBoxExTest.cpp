// The combo box with hover frame: identity and attributes, the painted frame, triangle and text
// at two scales, the pointer tracked by the control itself (while the host's hover and Tab keep
// working), the default text translated when painted, and selection through the drop-down list
// with real mouse messages.
#include "EditComboListFixture.h"

#include "SComboBoxEx.h"
#include "SRichEdit.h"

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
    HWND drop = DropList();
    ASSERT_TRUE(drop != nullptr);
    RECT rc;
    GetClientRect(drop, &rc);
    const int itemH = (rc.bottom - 2) / 3;
    const LPARAM third = MAKELPARAM(10, 1 + 2 * itemH + itemH / 2);
    ::SendMessageW(drop, WM_MOUSEMOVE, 0, third);
    ::SendMessageW(drop, WM_LBUTTONDOWN, MK_LBUTTON, third);
    ::SendMessageW(drop, WM_LBUTTONUP, 0, third);
    Pump();
    EXPECT_FALSE(c->IsDropdown());
    EXPECT_EQ(2, c->GetCurSel());
    EXPECT_EQ((std::vector<int>{2}), log.sels);
    EXPECT_EQ(SStringW(L"192 kHz"), c->GetShownText());
    // A click outside the open list closes it and keeps the selection.
    Click(host.get(), 60, 20);
    ASSERT_TRUE(c->IsDropdown());
    drop = DropList();
    ASSERT_TRUE(drop != nullptr);
    ::SendMessageW(drop, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(-20, -20));
    Pump();
    EXPECT_FALSE(c->IsDropdown());
    EXPECT_EQ(2, c->GetCurSel());
    host->DestroyWindow();
}

} // namespace
