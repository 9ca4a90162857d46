// What the toolkit gives sliders built on its slider bar: colour skins with a natural size (the
// built-in rail has a thickness), the position event on demand, and the word to a window that
// loses the mouse capture.
#include "UiFixture.h"

#include "SProgress.h"
#include "SUiDef.h"

#include <vector>

using namespace SOUI;

namespace {

class SliderToolkitTest : public UiFixture
{
};

// A plain window that counts the WM_CAPTURECHANGED messages it is sent.
class CaptureWatcher : public SWindow
{
public:
    int lost = 0;
    BOOL RouteMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        if (uMsg == WM_CAPTURECHANGED) ++lost;
        return SWindow::RouteMessage(uMsg, wParam, lParam, pResult);
    }
};

TEST_F(SliderToolkitTest, ColourSkinsCarryTheirSizeAtEachScale)
{
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(L"<skin><colorrect name='t.sized' normal='#ff0000' size='4,6'/>"
                                L"<colorrect name='t.plain' normal='#00ff00'/>"
                                L"<colorrect name='t.negative' normal='#00ff00' size='-3,5'/></skin>"));
    SUiDef::Instance().LoadSystemSkins(doc.child(L"skin"));
    struct Case
    {
        const wchar_t* name;
        int scale;
        SIZE size;
    } cases[] = {
        {L"t.sized", 100, {4, 6}},           {L"t.sized", 150, {6, 9}},
        {L"t.sized", 125, {5, 8}},           {L"t.plain", 150, {0, 0}},
        {L"t.negative", 100, {0, 5}},        {L"_skin.sys.slider.rail", 100, {4, 4}},
        {L"_skin.sys.slider.rail", 150, {6, 6}},
    };
    for (const Case& c : cases)
    {
        ISkinObj* skin = SUiDef::Instance().GetSkin(c.name, c.scale);
        ASSERT_TRUE(skin != nullptr) << c.name;
        SIZE sz = skin->GetSkinSize();
        EXPECT_EQ(c.size.cx, sz.cx) << c.name << " at " << c.scale;
        EXPECT_EQ(c.size.cy, sz.cy) << c.name << " at " << c.scale;
    }
}

TEST_F(SliderToolkitTest, SliderBarReportsItsPositionOnDemand)
{
    std::unique_ptr<SHostWnd> host = MakeHost(
        L"<SOUI width='300' height='100'><root><sliderbar name='s' pos='0,0,210,30' value='40'/></root></SOUI>");
    SSliderBar* s = host->FindChildByName2<SSliderBar>(L"s");
    ASSERT_TRUE(s);
    std::vector<int> seen;
    struct Sink
    {
        std::vector<int>* out;
        bool On(EventArgs* e)
        {
            out->push_back(static_cast<EventSliderPos*>(e)->nPos);
            return false;
        }
    } sink{&seen};
    s->SubscribeEvent(EVT_SLIDER_POS, Subscriber(&Sink::On, &sink));
    s->NotifyPos();
    s->SetValueAndNotify(40); // unchanged: no event
    s->SetValueAndNotify(41);
    EXPECT_EQ((std::vector<int>{40, 41}), seen);
    host->DestroyWindow();
}

TEST_F(SliderToolkitTest, AWindowIsToldWhenItLosesTheCapture)
{
    std::unique_ptr<SHostWnd> host =
        MakeHost(L"<SOUI width='200' height='100'><root/></SOUI>");
    host->ShowWindow(SW_SHOWNOACTIVATE);
    CaptureWatcher* a = new CaptureWatcher;
    CaptureWatcher* b = new CaptureWatcher;
    host->InsertChild(a);
    host->InsertChild(b);
    a->Move(0, 0, 50, 50);
    b->Move(60, 0, 50, 50);

    // Released by the window itself.
    a->SetCapture();
    EXPECT_EQ(a, host->GetSwndCapture());
    a->ReleaseCapture();
    EXPECT_EQ(1, a->lost);
    a->ReleaseCapture(); // not held: nothing more
    EXPECT_EQ(1, a->lost);

    // Taken by another window of the tree.
    a->SetCapture();
    b->SetCapture();
    EXPECT_EQ(2, a->lost);
    EXPECT_EQ(0, b->lost);

    // Taken by another native window: the holder also loses its pushed look.
    b->ModifyState(WndState_PushDown, 0);
    HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    ASSERT_TRUE(other != nullptr);
    ::SetCapture(other);
    EXPECT_EQ(1, b->lost);
    EXPECT_TRUE(host->GetSwndCapture() == nullptr);
    EXPECT_EQ(0u, b->GetState() & WndState_PushDown);
    ::ReleaseCapture();
    DestroyWindow(other);

    a->Release();
    b->Release();
    host->DestroyWindow();
}

} // namespace
