// A panel's children follow its scroll bars; a translucent host resized from outside keeps the
// size it was given.
#include "UiFixture.h"

#include "SPanel.h"

using namespace SOUI;

namespace {

class ScrollAndResizeTest : public UiFixture
{
};

TEST_F(ScrollAndResizeTest, ScrollingMovesThePanelsChildren)
{
    auto host = MakeHost(L"<SOUI width=\"200\" height=\"200\"><root>"
                         L"<div name=\"pane\" pos=\"0,0,100,100\" sbWid=\"10\" layout=\"vbox\">"
                         L"<window name=\"a\" size=\"-2,80\"/><window name=\"b\" size=\"-2,80\"/>"
                         L"<window name=\"c\" size=\"-2,80\" float=\"1\" pos=\"0,200\"/>"
                         L"</div></root></SOUI>");
    SPanel* pane = host->FindChildByName2<SPanel>(L"pane");
    ASSERT_TRUE(pane != nullptr);
    SWindow* a = host->FindChildByName(L"a");
    SWindow* b = host->FindChildByName(L"b");
    SWindow* c = host->FindChildByName(L"c");
    ASSERT_TRUE(a && b && c);

    pane->SetScrollRange(TRUE, 0, 280, 100);
    pane->SetScrollRange(FALSE, 0, 150, 90);
    ASSERT_TRUE(pane->GetScrollInfo(TRUE).bShow);
    host->UpdateLayout();
    RECT ra = a->GetWindowRect(), rb = b->GetWindowRect(), rc = c->GetWindowRect();
    EXPECT_EQ(0, ra.top);
    EXPECT_EQ(80, rb.top);
    EXPECT_EQ(90, ra.right); // the vertical bar takes 10 pixels

    struct Step
    {
        BOOL vert;
        int pos, wantPos;
    } steps[] = {{TRUE, 50, 50}, {TRUE, 500, 180}, {FALSE, 30, 30}, {TRUE, -5, 0}, {FALSE, 0, 0}};
    for (const Step& s : steps)
    {
        pane->SetScrollPos(s.vert, s.pos);
        int dy = pane->GetScrollPos(TRUE), dx = pane->GetScrollPos(FALSE);
        EXPECT_EQ(s.wantPos, pane->GetScrollPos(s.vert));
        EXPECT_EQ(ra.top - dy, a->GetWindowRect().top) << s.pos;
        EXPECT_EQ(rb.top - dy, b->GetWindowRect().top) << s.pos;
        EXPECT_EQ(ra.left - dx, a->GetWindowRect().left) << s.pos;
        EXPECT_EQ(rc.top - dy, c->GetWindowRect().top) << s.pos; // a floating child scrolls too
    }

    // The wheel scrolls the content; a smaller range pulls the position (and the children) back.
    pane->SetScrollPos(TRUE, 180);
    pane->SetScrollRange(TRUE, 0, 150, 100);
    EXPECT_EQ(50, pane->GetScrollPos(TRUE));
    EXPECT_EQ(ra.top - 50, a->GetWindowRect().top);
    pane->SetScrollPos(TRUE, 0);
    POINT pt = {10, 10};
    pane->OnMouseWheel(0, -WHEEL_DELTA, pt);
    EXPECT_GT(pane->GetScrollPos(TRUE), 0);
    EXPECT_EQ(ra.top - pane->GetScrollPos(TRUE), a->GetWindowRect().top);
    // A child scrolled out of the client area is not hit.
    pane->SetScrollPos(TRUE, 50);
    EXPECT_NE(a, host->HitTest(POINT{20, 95}));
}

TEST_F(ScrollAndResizeTest, TranslucentHostKeepsTheSizeItIsGiven)
{
    auto host = MakeHost(L"<SOUI width=\"200\" height=\"100\" translucent=\"1\"><root/></SOUI>");
    HWND h = host->m_hWnd;
    ShowWindow(h, SW_SHOWNOACTIVATE);
    Pump();
    SetWindowPos(h, nullptr, 40, 50, 300, 150, SWP_NOZORDER | SWP_NOACTIVATE);
    RECT rc;
    GetWindowRect(h, &rc);
    EXPECT_EQ(300, rc.right - rc.left);
    EXPECT_EQ(150, rc.bottom - rc.top);
    EXPECT_EQ(300, host->GetRenderTarget()->GetSize().cx);
    // Moving alone presents at the new place and keeps the size.
    SetWindowPos(h, nullptr, 60, 70, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Pump();
    GetWindowRect(h, &rc);
    EXPECT_EQ(60, rc.left);
    EXPECT_EQ(300, rc.right - rc.left);
    EXPECT_EQ(150, rc.bottom - rc.top);
}

} // namespace
