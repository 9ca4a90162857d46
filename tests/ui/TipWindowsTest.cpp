// The two tooltip windows on the program's own tip layout: the shared value tooltip (reference
// count, size to the text, work-area clamp, painting) and the tip window (anchoring, reuse,
// self-removal on its timer, early removal, removal by a close request).
#include "UiFixture.h"

#include "tips/SSimpleToolTip.h"
#include "tips/TipWnd.h"

#include <string>

using namespace SOUI;

namespace {

class TipWindowsTest : public UiFixture
{
protected:
    void TearDown() override
    {
        CTipWnd::HideTip();
        while (g_pSimpleToolTip && g_pSimpleToolTip->GetRefCount() > 0) g_pSimpleToolTip->ReleaseShared();
        UiFixture::TearDown();
    }

    // Size of a text measured as the shared tooltip measures it.
    static SIZE Measure(HFONT font, const wchar_t* text)
    {
        RECT rc = {0, 0, 500, 1000};
        HDC dc = GetDC(nullptr);
        HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
        DrawTextW(dc, text, -1, &rc, DT_CALCRECT | DT_WORDBREAK);
        if (old) SelectObject(dc, old);
        ReleaseDC(nullptr, dc);
        return SIZE{rc.right, rc.bottom};
    }

    static RECT WindowRect(HWND h)
    {
        RECT rc = {};
        ::GetWindowRect(h, &rc);
        return rc;
    }

    static RECT PrimaryWorkArea()
    {
        MONITORINFO mi = {};
        mi.cbSize = sizeof(mi);
        GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &mi);
        return mi.rcWork;
    }

    // Shows the tip and returns its window, laid out and placed.
    static HWND ShowTip(int x, int y, int mode, const wchar_t* text, UINT ms = 60000)
    {
        CTipWnd::ShowTip(x, y, mode, SStringW(text), ms);
        Pump();
        return g_pTipWnd ? g_pTipWnd->m_hWnd : nullptr;
    }
};

// --- shared value tooltip ---

TEST_F(TipWindowsTest, SharedTooltipLivesFromFirstAcquireToLastRelease)
{
    SSimpleToolTip* tip = SSimpleToolTip::GetShared();
    ASSERT_TRUE(tip != nullptr);
    EXPECT_EQ(tip, SSimpleToolTip::GetShared());
    EXPECT_EQ(tip, g_pSimpleToolTip);
    EXPECT_EQ(0, tip->GetRefCount());
    EXPECT_TRUE(tip->m_hWnd == nullptr);

    EXPECT_EQ(1, tip->Acquire());
    HWND h = tip->m_hWnd;
    ASSERT_TRUE(IsWindow(h));
    EXPECT_TRUE(tip->GetTipFont() != nullptr);
    wchar_t title[64] = {};
    GetWindowTextW(h, title, 64);
    EXPECT_STREQ(L"simple tooltip", title);
    EXPECT_EQ((LONG_PTR)(WS_POPUP | 3), GetWindowLongPtrW(h, GWL_STYLE) & (WS_POPUP | WS_VISIBLE | 3));
    LONG_PTR ex = GetWindowLongPtrW(h, GWL_EXSTYLE);
    EXPECT_TRUE(ex & WS_EX_NOACTIVATE);
    EXPECT_TRUE(ex & WS_EX_TOOLWINDOW);
    EXPECT_TRUE(ex & WS_EX_TOPMOST);

    EXPECT_EQ(2, tip->Acquire());
    EXPECT_EQ(h, tip->m_hWnd);
    EXPECT_EQ(1, tip->ReleaseShared());
    EXPECT_TRUE(IsWindow(h));
    EXPECT_EQ(tip, g_pSimpleToolTip);
    EXPECT_EQ(0, tip->ReleaseShared());
    EXPECT_TRUE(g_pSimpleToolTip == nullptr);
    EXPECT_FALSE(IsWindow(h));

    SSimpleToolTip* again = SSimpleToolTip::GetShared();
    EXPECT_EQ(0, again->GetRefCount());
    EXPECT_TRUE(again->m_hWnd == nullptr);
    EXPECT_EQ(1, again->Acquire());
    EXPECT_EQ(0, again->ReleaseShared());
}

TEST_F(TipWindowsTest, UnpairedReleaseKeepsTheCountAtZero)
{
    // An extra release must not push the count below zero: the next user's single reference
    // would then not create the window, and its release would not free the object.
    SSimpleToolTip* tip = SSimpleToolTip::GetShared();
    EXPECT_EQ(0, tip->ReleaseShared());
    EXPECT_EQ(0, tip->GetRefCount());
    EXPECT_EQ(tip, g_pSimpleToolTip);
    EXPECT_EQ(1, tip->Acquire());
    EXPECT_TRUE(IsWindow(tip->m_hWnd));
    EXPECT_EQ(0, tip->ReleaseShared());
    EXPECT_TRUE(g_pSimpleToolTip == nullptr);
}

TEST_F(TipWindowsTest, SharedTooltipSizesToItsTextAndHides)
{
    SSimpleToolTip* tip = SSimpleToolTip::GetShared();
    tip->Acquire();
    HWND h = tip->m_hWnd;

    tip->ShowTipAt(100, 120, L"45");
    SIZE text = Measure(tip->GetTipFont(), L"45");
    RECT rc = WindowRect(h);
    EXPECT_TRUE(IsWindowVisible(h));
    EXPECT_EQ(100, rc.left);
    EXPECT_EQ(120, rc.top);
    EXPECT_EQ(text.cx + 10, rc.right - rc.left);
    EXPECT_EQ(text.cy + 10, rc.bottom - rc.top);
    EXPECT_TRUE(GetWindowLongPtrW(h, GWL_EXSTYLE) & WS_EX_TOPMOST);

    // An empty text that is not null moves the popup and changes nothing else.
    tip->ShowTipAt(140, 150, L"");
    rc = WindowRect(h);
    EXPECT_TRUE(IsWindowVisible(h));
    EXPECT_EQ(140, rc.left);
    EXPECT_EQ(text.cx + 10, rc.right - rc.left);

    // A long text wraps within 500 pixels.
    std::wstring words;
    for (int i = 0; i < 60; ++i) words += L"value ";
    tip->ShowTipAt(10, 10, words.c_str());
    rc = WindowRect(h);
    EXPECT_LE(rc.right - rc.left, 510);
    EXPECT_GT(rc.bottom - rc.top, text.cy + 10);
    EXPECT_EQ(words, tip->GetTipText().c_str());

    tip->ShowTipAt(0, 0, nullptr);
    EXPECT_FALSE(IsWindowVisible(h));
    EXPECT_TRUE(tip->GetTipText().IsEmpty());

    tip->SetTipText(L"7");
    EXPECT_FALSE(IsWindowVisible(h)); // stored only
    tip->UpdateTip(TRUE);
    EXPECT_TRUE(IsWindowVisible(h));
    tip->UpdateTip(FALSE);
    EXPECT_FALSE(IsWindowVisible(h));
    EXPECT_TRUE(tip->GetTipText().IsEmpty());
    tip->ReleaseShared();
}

TEST_F(TipWindowsTest, SharedTooltipStaysInsideTheWorkArea)
{
    SSimpleToolTip* tip = SSimpleToolTip::GetShared();
    tip->Acquire();
    RECT work = PrimaryWorkArea();
    tip->ShowTipAt(work.right - 3, work.bottom - 2, L"value 100");
    RECT rc = WindowRect(tip->m_hWnd);
    EXPECT_EQ(work.right, rc.right);
    EXPECT_EQ(work.bottom, rc.bottom);
    EXPECT_LT(rc.left, work.right - 3);
    tip->ReleaseShared();
}

TEST_F(TipWindowsTest, SharedTooltipPaintsFrameBackgroundAndText)
{
    SSimpleToolTip* tip = SSimpleToolTip::GetShared();
    tip->Acquire();
    HWND h = tip->m_hWnd;
    tip->ShowTipAt(50, 60, L"MMMM");
    UpdateWindow(h);
    Pump();
    RECT rc;
    GetClientRect(h, &rc);
    HDC dc = GetDC(h);
    COLORREF frame = GetPixel(dc, 0, 0);
    COLORREF inside = GetPixel(dc, 2, 2);
    bool textInk = false;
    for (int y = 5; y < rc.bottom - 5 && !textInk; ++y)
        for (int x = 5; x < rc.right - 5 && !textInk; ++x)
            if (GetPixel(dc, x, y) != GetSysColor(COLOR_INFOBK)) textInk = true;
    COLORREF inset = GetPixel(dc, 3, 3);
    ReleaseDC(h, dc);
    EXPECT_EQ(RGB(0, 0, 0), frame);
    EXPECT_EQ(GetSysColor(COLOR_INFOBK), inside);
    EXPECT_EQ(GetSysColor(COLOR_INFOBK), inset); // the text starts 5 pixels in
    EXPECT_TRUE(textInk);
    tip->ReleaseShared();
}

// --- tip window ---

TEST_F(TipWindowsTest, AnchorModesPlaceTheWindow)
{
    struct Case
    {
        int mode, cx, cy;
        POINT anchor, want;
    } cases[] = {
        {0, 80, 30, {500, 300}, {500, 300}},  {1, 80, 30, {500, 300}, {500, 270}},
        {2, 80, 30, {500, 300}, {420, 300}},  {3, 101, 41, {500, 300}, {450, 280}},
        {3, 101, 41, {200, 10}, {150, -10}},  {7, 80, 30, {500, 300}, {11, 12}},
    };
    for (const Case& c : cases)
    {
        POINT p = CTipWnd::AnchoredTopLeft(c.anchor, c.mode, c.cx, c.cy, 11, 12);
        EXPECT_EQ(c.want.x, p.x) << "mode " << c.mode;
        EXPECT_EQ(c.want.y, p.y) << "mode " << c.mode;
    }
}

TEST_F(TipWindowsTest, ShowTipSizesToTheTextAndSitsOnTheAnchor)
{
    CTipWnd::SetDefaultLayout();
    EXPECT_STREQ(L"LAYOUT:XML_TOOLTIP", g_strTipWndLayout.c_str());
    HWND h = ShowTip(600, 400, CTipWnd::ANCHOR_BOTTOMLEFT, L"Name cannot be empty");
    ASSERT_TRUE(IsWindow(h));
    CTipWnd* tip = g_pTipWnd;
    EXPECT_TRUE(IsWindowVisible(h));
    EXPECT_TRUE(GetWindowLongPtrW(h, GWL_EXSTYLE) & WS_EX_TOPMOST);
    SWindow* txt = tip->FindChildByName(L"txt_tip");
    ASSERT_TRUE(txt != nullptr);
    EXPECT_STREQ(L"Name cannot be empty", txt->GetWindowText().c_str());
    RECT rc = WindowRect(h);
    EXPECT_EQ(600, rc.left);
    EXPECT_EQ(400, rc.bottom);
    SIZE want = tip->GetLayoutSize(tip->GetHostScale());
    EXPECT_EQ(want.cx, rc.right - rc.left);
    EXPECT_EQ(want.cy, rc.bottom - rc.top);
    EXPECT_GT(rc.right - rc.left, 50); // padding 25 + 25 and the text

    // A longer text wraps at the text's 300 pixels: the window grows downwards from the anchor's
    // point of view, that is its top moves up.
    HWND h2 = ShowTip(600, 400, CTipWnd::ANCHOR_BOTTOMLEFT,
                      L"The number of characters entered is greater than 32, please shorten the name");
    EXPECT_EQ(h, h2);
    EXPECT_EQ(tip, g_pTipWnd);
    RECT rc2 = WindowRect(h);
    EXPECT_EQ(600, rc2.left);
    EXPECT_EQ(400, rc2.bottom);
    EXPECT_LT(rc2.top, rc.top);
    EXPECT_LE(rc2.right - rc2.left, 300 + 50);
}

TEST_F(TipWindowsTest, ShowTipAgainReusesTheWindowAtTheNewAnchor)
{
    CTipWnd::SetDefaultLayout();
    HWND h = ShowTip(300, 300, CTipWnd::ANCHOR_TOPLEFT, L"first");
    CTipWnd* tip = g_pTipWnd;
    // Same text, so the same size: the window still moves to the new anchor and mode.
    HWND h2 = ShowTip(700, 500, CTipWnd::ANCHOR_CENTER, L"first");
    EXPECT_EQ(h, h2);
    EXPECT_EQ(tip, g_pTipWnd);
    EXPECT_EQ(CTipWnd::ANCHOR_CENTER, tip->GetAnchorMode());
    RECT rc = WindowRect(h);
    int w = rc.right - rc.left, hgt = rc.bottom - rc.top;
    EXPECT_EQ(700 - w / 2, rc.left);
    EXPECT_EQ(500 - hgt / 2, rc.top);
    EXPECT_TRUE(IsWindowVisible(h));
}

TEST_F(TipWindowsTest, SizingRequestsAreAnchoredUnlessTheyKeepTheSize)
{
    CTipWnd::SetDefaultLayout();
    HWND h = ShowTip(400, 300, CTipWnd::ANCHOR_TOPRIGHT, L"tip");
    ASSERT_TRUE(IsWindow(h));

    WINDOWPOS wp = {h, nullptr, 5, 6, 120, 40, SWP_NOMOVE | SWP_NOZORDER};
    LRESULT lr = SendMessageW(h, WM_WINDOWPOSCHANGING, 0, (LPARAM)&wp);
    EXPECT_EQ(0, lr);
    EXPECT_EQ(280, wp.x);
    EXPECT_EQ(300, wp.y);
    EXPECT_EQ(0u, wp.flags & SWP_NOMOVE);

    WINDOWPOS keep = {h, nullptr, 5, 6, 120, 40, SWP_NOSIZE | SWP_NOZORDER};
    lr = SendMessageW(h, WM_WINDOWPOSCHANGING, 0, (LPARAM)&keep);
    EXPECT_EQ(0, lr);
    EXPECT_EQ(5, keep.x);
    EXPECT_EQ(6, keep.y);
    EXPECT_EQ((UINT)(SWP_NOSIZE | SWP_NOZORDER), keep.flags);

    // A sizing request (here to the size it has) ends with the top-right corner on the anchor;
    // a pure move goes where asked.
    RECT rc = WindowRect(h);
    SetWindowPos(h, nullptr, 0, 0, rc.right - rc.left, rc.bottom - rc.top, SWP_NOZORDER | SWP_NOACTIVATE);
    rc = WindowRect(h);
    EXPECT_EQ(400, rc.right);
    EXPECT_EQ(300, rc.top);
    SetWindowPos(h, nullptr, 20, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    rc = WindowRect(h);
    EXPECT_EQ(20, rc.left);
    EXPECT_EQ(30, rc.top);
}

TEST_F(TipWindowsTest, TipRemovesItselfWhenItsTimeIsUp)
{
    CTipWnd::SetDefaultLayout();
    HWND h = ShowTip(300, 300, CTipWnd::ANCHOR_TOPLEFT, L"short", 60000);
    ASSERT_TRUE(IsWindow(h));
    // Another timer of the window leaves it standing.
    SendMessageW(h, WM_TIMER, 7, 0);
    EXPECT_TRUE(IsWindow(h));
    EXPECT_TRUE(g_pTipWnd != nullptr);

    // Re-show with a short time: the window ends by its own timer, inside its own message.
    ShowTip(300, 300, CTipWnd::ANCHOR_TOPLEFT, L"short", 30);
    EXPECT_TRUE(PumpUntil([&] { return g_pTipWnd == nullptr && !IsWindow(h); }));
    CTipWnd::HideTip(); // nothing left to hide

    // The next tip is a new window.
    HWND h2 = ShowTip(300, 300, CTipWnd::ANCHOR_TOPLEFT, L"again");
    ASSERT_TRUE(IsWindow(h2));
    EXPECT_TRUE(PumpUntil([&] { return IsWindow(h2) != FALSE; }, 100));
}

TEST_F(TipWindowsTest, HideTipAndCloseRequestsLeaveNoTipBehind)
{
    CTipWnd::HideTip(); // without a tip: nothing
    EXPECT_TRUE(g_pTipWnd == nullptr);

    CTipWnd::SetDefaultLayout();
    HWND h = ShowTip(300, 300, CTipWnd::ANCHOR_TOPLEFT, L"hide me");
    ASSERT_TRUE(IsWindow(h));
    CTipWnd::HideTip();
    EXPECT_TRUE(g_pTipWnd == nullptr);
    EXPECT_FALSE(IsWindow(h));

    // Closed by the system or the user: the pointer must not keep naming the deleted object.
    h = ShowTip(300, 300, CTipWnd::ANCHOR_TOPLEFT, L"close me");
    ASSERT_TRUE(IsWindow(h));
    SendMessageW(h, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(h));
    EXPECT_TRUE(g_pTipWnd == nullptr);
    CTipWnd::HideTip();

    h = ShowTip(300, 300, CTipWnd::ANCHOR_TOPLEFT, L"after close");
    EXPECT_TRUE(IsWindow(h));
}

TEST_F(TipWindowsTest, TipWithoutALayoutNameShowsNoText)
{
    g_strTipWndLayout.Empty();
    HWND h = ShowTip(300, 300, CTipWnd::ANCHOR_TOPLEFT, L"nowhere");
    ASSERT_TRUE(IsWindow(h));
    EXPECT_TRUE(g_pTipWnd->FindChildByName(L"txt_tip") == nullptr);
    CTipWnd::HideTip();
    EXPECT_FALSE(IsWindow(h));
    CTipWnd::SetDefaultLayout();
}

} // namespace
