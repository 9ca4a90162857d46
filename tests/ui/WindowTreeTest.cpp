// The window tree's order of children and the mouse capture: a child moved within its parent
// keeps everything it had and paints and hits in its new place; a window that loses the capture,
// however it loses it, is told.
#include "UiFixture.h"

#include "SAttrParse.h"

#include <vector>

using namespace SOUI;

namespace {

class WindowTreeTest : public UiFixture
{
};

// Counts the capture-loss messages a window receives.
class CaptureWatcher : public SWindow
{
public:
    int m_nLost = 0;
    BOOL RouteMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        if (uMsg == WM_CAPTURECHANGED) ++m_nLost;
        return SWindow::RouteMessage(uMsg, wParam, lParam, pResult);
    }
};

const wchar_t* kOverlap = LR"(<SOUI width="100" height="60"><root>
  <window name="a" pos="0,0,60,60" colorBkgnd="#ff0000"/>
  <window name="b" pos="20,0,80,60" colorBkgnd="#00ff00"/>
  <window name="c" pos="40,0,100,60" colorBkgnd="#0000ff"/>
</root></SOUI>)";

std::vector<SWindow*> Children(SWindow* p)
{
    std::vector<SWindow*> v;
    for (size_t i = 0; i < p->GetChildrenCount(); ++i) v.push_back(p->GetChild(i));
    return v;
}

} // namespace

TEST_F(WindowTreeTest, AReorderedChildKeepsItsPlaceInTheTreeAndPaintsAndHitsFromItsNewPosition)
{
    auto host = MakeHost(kOverlap);
    SWindow* a = host->FindChildByName(L"a");
    SWindow* b = host->FindChildByName(L"b");
    SWindow* c = host->FindChildByName(L"c");
    host->UpdateHost();
    const DWORD red = 0xFFFF0000, green = 0xFF00FF00, blue = 0xFF0000FF;
    EXPECT_EQ(green, host->GetRenderTarget()->GetPixel(30, 30)); // b over a
    EXPECT_EQ(b, host->HitTest(POINT{30, 30}));

    a->SetCapture();
    a->SetFocus();
    a->AddRef();
    const long refs = a->Release();
    ASSERT_TRUE(host->ReorderChild(a));
    EXPECT_EQ((std::vector<SWindow*>{b, c, a}), Children(host.get()));
    EXPECT_EQ(host.get(), a->GetParent());
    EXPECT_EQ(host.get(), a->GetContainer());
    EXPECT_EQ(a, host->GetSwndCapture());
    EXPECT_EQ(a, host->GetSwndFocus());
    a->AddRef();
    EXPECT_EQ(refs, a->Release());
    host->UpdateHost();
    EXPECT_EQ(red, host->GetRenderTarget()->GetPixel(30, 30)); // a over b now
    EXPECT_EQ(red, host->GetRenderTarget()->GetPixel(50, 30)); // and over c
    a->ReleaseCapture();
    EXPECT_EQ(a, host->HitTest(POINT{50, 30}));

    ASSERT_TRUE(host->ReorderChild(c, b));
    EXPECT_EQ((std::vector<SWindow*>{c, b, a}), Children(host.get()));
    host->UpdateHost();
    EXPECT_EQ(green, host->GetRenderTarget()->GetPixel(70, 30)); // b over c
    EXPECT_EQ(blue, host->GetRenderTarget()->GetPixel(90, 30));

    // Nothing moves for windows that are not children.
    SWindow* stranger = new SWindow;
    EXPECT_FALSE(host->ReorderChild(stranger));
    EXPECT_FALSE(host->ReorderChild(a, stranger));
    EXPECT_FALSE(host->ReorderChild(a, a));
    EXPECT_FALSE(host->ReorderChild(nullptr));
    EXPECT_FALSE(a->ReorderChild(b));
    EXPECT_EQ((std::vector<SWindow*>{c, b, a}), Children(host.get()));
    stranger->Release();
}

TEST_F(WindowTreeTest, ALinearLayoutFollowsTheNewOrder)
{
    auto host = MakeHost(LR"(<SOUI width="90" height="20"><root layout="hbox">
      <window name="a" size="30,20"/><window name="b" size="30,20"/><window name="c" size="30,20"/>
    </root></SOUI>)");
    SWindow* a = host->FindChildByName(L"a");
    ASSERT_TRUE(host->ReorderChild(a));
    host->UpdateLayout();
    EXPECT_EQ(60, a->GetWindowRect().left);
    EXPECT_EQ(0, host->FindChildByName(L"b")->GetWindowRect().left);
}

TEST_F(WindowTreeTest, TheWindowThatLosesTheCaptureIsTold)
{
    auto host = MakeHost(LR"(<SOUI width="100" height="60"><root/></SOUI>)");
    CaptureWatcher* a = new CaptureWatcher;
    CaptureWatcher* b = new CaptureWatcher;
    host->InsertChild(a);
    host->InsertChild(b);

    a->SetCapture();
    b->SetCapture(); // taken over by another window
    EXPECT_EQ(1, a->m_nLost);
    EXPECT_EQ(0, b->m_nLost);
    b->SetCapture(); // taken again by its holder: nothing lost
    EXPECT_EQ(0, b->m_nLost);
    b->ReleaseCapture(); // given up
    EXPECT_EQ(1, b->m_nLost);
    b->ReleaseCapture(); // not held: nothing to lose
    EXPECT_EQ(1, b->m_nLost);

    a->SetCapture();
    a->SetVisible(FALSE); // hidden while holding it
    EXPECT_EQ(2, a->m_nLost);
    EXPECT_EQ(nullptr, host->GetSwndCapture());

    b->SetCapture();
    ASSERT_EQ(host->GetHwnd(), ::GetCapture());
    // Another native window takes the mouse.
    HWND other = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ::SetCapture(other);
    EXPECT_EQ(2, b->m_nLost);
    EXPECT_EQ(nullptr, host->GetSwndCapture());
    ::ReleaseCapture();
    ::DestroyWindow(other);

    a->Release();
    b->Release();
}
