// The scaled dialog base: it opens at the program's scale (sizes from the layout scaled as the
// main window's are), centred over the main window where that is large enough and on the screen
// otherwise, follows a DPI change while open, announces each scale, and ends on the controls
// with ids 1 and 2.
#include "DialogFixture.h"

#include "App.h"
#include "DPIZoomDlg.h"
#include "DpiScale.h"
#include "MainDlg.h"
#include "ModalDriver.h"
#include "SDlgInput.h"

using namespace SOUI;

namespace {

// 200 x 100 at scale 100; three buttons with ids and no names.
const char kZoomLayout[] = R"(<SOUI name="zoomDlg" title="zoom" width="200dp" height="100dp" resizable="0">
  <root colorBkgnd="#ffffff">
    <button id="1" pos="10dp,10dp" size="60dp,30dp">one</button>
    <button id="2" pos="[10dp,10dp" size="60dp,30dp">two</button>
    <button id="3" pos="[10dp,10dp" size="40dp,30dp">three</button>
  </root>
</SOUI>)";

// Counts the command events of a control.
struct CommandCount
{
    // Counts command events delivered to the control.
    int n = 0;
    bool On(EventArgs*)
    {
        ++n;
        return false;
    }
};

class DpiZoomDlgTest : public DialogFixture
{
protected:
    // Each test starts with a fixture whose XML_ZOOMDLG is this file's layout.
    void SetUp() override
    {
        DialogFixture::SetUp();
        m_res->Replace(L"LAYOUT:XML_ZOOMDLG", kZoomLayout);
    }

    static SWindow* Button(CDPIZoomDlg& dlg, int id) { return dlg.FindChildByID(id); }

    // Where the dialog of cx by cy goes without a main window.
    static POINT ScreenPlace(int cx, int cy)
    {
        // Centred in the full-screen work area, then moved 20 down; a full-screen width of 1000
        // and cx of 300 give x 350.
        return POINT{(GetSystemMetrics(SM_CXFULLSCREEN) - cx) / 2, (GetSystemMetrics(SM_CYFULLSCREEN) - cy) / 2 + 20};
    }

    // Checks size, scale, placement on the screen and the content's scale.
    static ::testing::AssertionResult IsAt(CDPIZoomDlg& dlg, int scale)
    {
        const RECT rc = WndRect(dlg.m_hWnd);
        // Integer scaling: at 125 this gives 250 by 125.
        const int cx = 200 * scale / 100, cy = 100 * scale / 100;
        const POINT at = ScreenPlace(cx, cy);
        const RECT btn = Button(dlg, 1)->GetWindowRect();
        // All checks are folded into one result so that the failure message reports every measured
        // value.
        if (Width(rc) != cx || Height(rc) != cy || rc.left != at.x || rc.top != at.y || dlg.GetHostScale() != scale ||
            Width(btn) != ScaleToPixel(60, scale) || Height(btn) != ScaleToPixel(30, scale))
            return ::testing::AssertionFailure()
                   << "at " << scale << ": window " << rc.left << "," << rc.top << " " << Width(rc) << "x" << Height(rc)
                   << " (want " << at.x << "," << at.y << " " << cx << "x" << cy << "), host scale " << dlg.GetHostScale()
                   << ", button " << Width(btn) << "x" << Height(btn);
        return ::testing::AssertionSuccess();
    }

    // Reports whether any scale event delivered so far carried this scale.
    bool Delivered(int scale) const
    {
        for (int s : DeliveredScales())
            if (s == scale) return true;
        return false;
    }
};

TEST_F(DpiZoomDlgTest, OpensAtTheProgramScaleCentredOnTheScreenAndAnnouncesIt)
{
    for (int scale : {100, 150, 200}) {
        g_dpiScale.m_nScale = scale;
        CDPIZoomDlg dlg(L"LAYOUT:XML_ZOOMDLG");
        CModalDriver drive(dlg);
        ::testing::AssertionResult placed = ::testing::AssertionSuccess();
        drive.Then("scaled", [&] {
                 // Returns true so that a misplacement shows in EXPECT_TRUE(placed) rather than as
                 // a stuck driver.
                 placed = IsAt(dlg, scale);
                 return true;
             })
            .Then("scale event delivered", [&] { return Delivered(scale); })
            .Do("click id 2", [&] { CModalDriver::PostClick(dlg.m_hWnd, CModalDriver::CenterOf(Button(dlg, 2))); });
        EXPECT_EQ(IDCANCEL, drive.Run(Host())) << drive.Stuck();
        EXPECT_TRUE(placed);
        EXPECT_EQ("", drive.Stuck());
        EXPECT_EQ(scale, g_dpiScale.m_nScale); // opening reads the scale, never writes it
    }
}

TEST_F(DpiZoomDlgTest, FollowsDpiChangesWhileOpen)
{
    g_dpiScale.m_nScale = 150;
    CDPIZoomDlg dlg(L"LAYOUT:XML_ZOOMDLG");
    CModalDriver drive(dlg);
    const struct
    {
        WORD dpi;
        int scale; // stepped
    } changes[] = {{192, 200}, {110, 100}, {144, 150}, {143, 125}, {96, 100}};
    std::vector<std::string> failures;
    drive.Then("opened", [&] { return dlg.GetHostScale() == 150; });
    for (const auto& c : changes) {
        drive.Then("dpi " + std::to_string(c.dpi), [&dlg, &failures, c] {
            // Windows suggests a rectangle; the dialog places itself.
            RECT suggested = {3, 4, 5, 6};
            const LRESULT r = ::SendMessageW(dlg.m_hWnd, WM_DPICHANGED, MAKEWPARAM(c.dpi, c.dpi),
                                             reinterpret_cast<LPARAM>(&suggested));
            // The message must return 0.
            if (r != 0) failures.push_back("result " + std::to_string(r));
            if (g_dpiScale.m_nScale != c.scale) failures.push_back("g_dpiScale " + std::to_string(g_dpiScale.m_nScale));
            ::testing::AssertionResult at = IsAt(dlg, c.scale);
            if (!at) failures.push_back(at.message());
            return true;
        });
    }
    // Waits for six events, the opening announcement plus one for each of the five changes.
    drive.Then("every scale announced", [&] { return DeliveredScales().size() >= 6; })
        .Do("escape", [&] { CModalDriver::PostKey(dlg.m_hWnd, VK_ESCAPE); });
    EXPECT_EQ(IDCANCEL, drive.Run(Host())) << drive.Stuck();
    EXPECT_EQ(std::vector<std::string>(), failures);
    EXPECT_EQ((std::vector<int>{150, 200, 100, 150, 125, 100}), DeliveredScales());
}

TEST_F(DpiZoomDlgTest, CentresOverTheMainWindowOnEachAxisWhereItIsLargeEnough)
{
    // At 150 the 200 by 100 layout becomes 300 by 150.
    g_dpiScale.m_nScale = 150; // the dialog is 300 x 150
    CMainDlg main(L"LAYOUT:XML_MAINWND");
    ASSERT_TRUE(main.Create(nullptr, WS_POPUP, 0, 100, 80, 640, 480));
    // With a main window registered the dialog centres over it; it is cleared at the end so later
    // tests see none.
    theApp.m_pMainDlg = &main;
    const struct
    {
        RECT main;
        bool onMainX, onMainY;
    } cases[] = {
        {{100, 80, 740, 560}, true, true},   // larger on both axes
        {{100, 80, 400, 230}, true, true},   // exactly as large
        {{100, 80, 740, 180}, true, false},  // wider but lower
        {{100, 80, 300, 560}, false, true},  // higher but narrower
        {{100, 80, 200, 130}, false, false}, // smaller
    };
    for (const auto& c : cases) {
        ::SetWindowPos(main.m_hWnd, nullptr, c.main.left, c.main.top, Width(c.main), Height(c.main), SWP_NOZORDER | SWP_NOACTIVATE);
        CDPIZoomDlg dlg(L"LAYOUT:XML_ZOOMDLG");
        CModalDriver drive(dlg);
        RECT got = {};
        drive.Then("placed", [&] {
                 got = WndRect(dlg.m_hWnd);
                 return true;
             })
            .Do("click id 1", [&] { CModalDriver::PostClick(dlg.m_hWnd, CModalDriver::CenterOf(Button(dlg, 1))); });
        // Id 1 ends the dialog with IDOK.
        EXPECT_EQ(IDOK, drive.Run(Host())) << drive.Stuck();
        const POINT screen = ScreenPlace(300, 150);
        const int wantX = c.onMainX ? c.main.left + (Width(c.main) - 300) / 2 : screen.x;
        const int wantY = c.onMainY ? c.main.top + (Height(c.main) - 150) / 2 : screen.y;
        EXPECT_EQ(wantX, got.left) << Width(c.main) << "x" << Height(c.main);
        EXPECT_EQ(wantY, got.top) << Width(c.main) << "x" << Height(c.main);
        EXPECT_EQ(300, Width(got));
        EXPECT_EQ(150, Height(got));
    }
    theApp.m_pMainDlg = nullptr;
    main.DestroyWindow();
}

TEST_F(DpiZoomDlgTest, SetScaleIgnoresScalesBelow100AndPlacesAgainAtTheSameScale)
{
    CDPIZoomDlg dlg(L"LAYOUT:XML_ZOOMDLG");
    CModalDriver drive(dlg);
    std::vector<std::string> failures;
    drive.Then("opened", [&] { return Delivered(100); })
        .Then("99", [&] {
            ::SetWindowPos(dlg.m_hWnd, nullptr, 7, 9, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            const size_t queued = m_centre->GetQueuedCount();
            // A scale below 100 must leave the position, the size, the host scale and the event
            // queue all unchanged.
            dlg.SetScale(99);
            const RECT rc = WndRect(dlg.m_hWnd);
            if (rc.left != 7 || rc.top != 9 || Width(rc) != 200 || dlg.GetHostScale() != 100 ||
                m_centre->GetQueuedCount() != queued)
                failures.push_back("SetScale(99) changed something");
            return true;
        })
        .Then("100 again", [&] {
            const size_t queued = m_centre->GetQueuedCount();
            // Setting the current scale again still re-centres the dialog and queues one event.
            dlg.SetScale(100);
            ::testing::AssertionResult at = IsAt(dlg, 100);
            if (!at) failures.push_back(at.message());
            if (m_centre->GetQueuedCount() != queued + 1) failures.push_back("no event for the same scale");
            return true;
        })
        .Then("a DPI hook value", [&] {
            // Takes a scale value directly: 200 × 144 / 100 = 288 and 100 × 144 / 100 = 144.
            dlg.ApplyDpiScale(144, nullptr);
            const RECT rc = WndRect(dlg.m_hWnd);
            if (g_dpiScale.m_nScale != 144 || Width(rc) != 288 || Height(rc) != 144)
                failures.push_back("ApplyDpiScale(144): " + std::to_string(Width(rc)) + "x" + std::to_string(Height(rc)));
            return true;
        })
        .Then("below 100 through the hook", [&] {
            // Here the global scale takes the value 90, but the dialog keeps its host scale of
            // 144.
            dlg.ApplyDpiScale(90, nullptr);
            if (g_dpiScale.m_nScale != 90 || dlg.GetHostScale() != 144) failures.push_back("ApplyDpiScale(90)");
            return true;
        })
        .Do("close", [&] { ::PostMessageW(dlg.m_hWnd, WM_CLOSE, 0, 0); });
    EXPECT_EQ(IDCANCEL, drive.Run(Host())) << drive.Stuck();
    EXPECT_EQ(std::vector<std::string>(), failures);
}

TEST_F(DpiZoomDlgTest, MessageAndEventMaps)
{
    // At 125 the dialog is 250 wide, which the size check below relies on.
    g_dpiScale.m_nScale = 125;
    for (int id : {1, 2}) {
        CDPIZoomDlg dlg(L"LAYOUT:XML_ZOOMDLG");
        CModalDriver drive(dlg);
        CommandCount clicks3;
        std::vector<std::string> failures;
        drive.Then("init again keeps the size", [&] {
                 const RECT before = WndRect(dlg.m_hWnd);
                 // Sending WM_INITDIALOG again must return TRUE and must not resize the dialog.
                 if (::SendMessageW(dlg.m_hWnd, WM_INITDIALOG, 0, 0) != TRUE) failures.push_back("WM_INITDIALOG result");
                 const RECT after = WndRect(dlg.m_hWnd);
                 if (!EqualRect(&before, &after) || Width(after) != 250) failures.push_back("WM_INITDIALOG resized");
                 LRESULT r = 0;
                 // Message map id 1 must leave WM_CLOSE unhandled.
                 if (dlg.HandleWindowMessage(dlg.m_hWnd, WM_CLOSE, 0, 0, r, 1)) failures.push_back("map id 1 handled");
                 return true;
             })
            .Do("click id 3", [&] {
                // Counting the command of id 3 shows that the click arrived while the dialog
                // stayed open.
                Button(dlg, 3)->SubscribeEvent(EVT_CMD, Subscriber(&CommandCount::On, &clicks3));
                CModalDriver::PostClick(dlg.m_hWnd, CModalDriver::CenterOf(Button(dlg, 3)));
            })
            .Then("id 3 left the dialog open", [&] { return clicks3.n == 1; })
            .Do("click the id", [&] { CModalDriver::PostClick(dlg.m_hWnd, CModalDriver::CenterOf(Button(dlg, id))); });
        // The result is the clicked id itself: 1 for IDOK, 2 for IDCANCEL.
        EXPECT_EQ(id, drive.Run(Host())) << drive.Stuck();
        EXPECT_EQ(std::vector<std::string>(), failures);
    }
}

TEST_F(DpiZoomDlgTest, TypeNames)
{
    CDPIZoomDlg zoom(L"LAYOUT:XML_ZOOMDLG");
    SDlgInput input(nullptr, nullptr, -1);
    const struct
    {
        const wchar_t* name;
        bool zoom, input;
    } cases[] = {
        {L"DPIZoomDlg", true, true}, {L"hostdlg", true, true},      {L"hostwnd", true, true},
        {L"SwndContainerImpl", true, true}, {L"window", true, true}, {L"dlginput", false, true},
        {L"dPIZoomDlg", false, false}, {L"Dlginput", false, false}, {L"Window", false, false},
        {L"", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.zoom, zoom.IsOfType(c.name) != FALSE) << c.name;
        EXPECT_EQ(c.input, input.IsOfType(c.name) != FALSE) << c.name;
    }
    // A null name matches nothing.
    EXPECT_FALSE(zoom.IsOfType(nullptr));
    EXPECT_STREQ(L"DPIZoomDlg", zoom.GetTypeName());
    EXPECT_STREQ(L"DPIZoomDlg", CDPIZoomDlg::StaticTypeName());
    EXPECT_STREQ(L"dlginput", input.GetTypeName());
    EXPECT_STREQ(L"dlginput", SDlgInput::StaticTypeName());
    EXPECT_EQ(1, zoom.GetObjectKind());
    EXPECT_EQ(1, input.GetObjectKind());
    // Reached through each base, the object is the same dialog.
    SDpiHandler<CDPIZoomDlg>* dpi = &zoom;
    EXPECT_EQ(static_cast<CDPIZoomDlg*>(dpi), &zoom);
    SWindow* wnd = &input;
    EXPECT_STREQ(L"dlginput", wnd->GetTypeName());
}

} // namespace
