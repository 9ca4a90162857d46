// Repainting only what changed: the program's main window (its own layout, skins and controls, a
// translucent host) taken through a sequence of partial updates like those of its connection
// display, at scales 100 and 150, ends up pixel for pixel as a repaint of the whole window draws
// it, both in the host's pixels and in what the layered window presents; and a partial update
// leaves alone what it did not touch.
#include "UiFixture.h"

#include "ScreenCapture.h"

#include "ControlRegistration.h"
#include "SAttrParse.h"
#include "SProgress.h"
#include "SUiDefs.h"

#include <functional>
#include <string>
#include <vector>

using namespace SOUI;

namespace {

class RepaintTest : public UiFixture
{
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        RegisterProgramControls(m_core.get());
    }

    // The main window's layout in a shown host at the scale.
    std::unique_ptr<SHostWnd> MainWindow(int scale)
    {
        std::unique_ptr<SHostWnd> host(new SHostWnd(L"LAYOUT:XML_MAINWND"));
        HWND h = host->Create(nullptr, 0, 0, 0, 0);
        EXPECT_TRUE(h != nullptr);
        if (!h) return host;
        if (scale != 100) {
            host->SDispatchMessage(UM_SETSCALE, scale);
            SIZE sz = host->GetLayoutSize(scale);
            ::SetWindowPos(h, nullptr, 0, 0, sz.cx, sz.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        // In the lower right corner of the display and in front, where the windows of tests that
        // run at the same time (at the top left or in the middle) do not cover it.
        RECT rc = {};
        ::GetWindowRect(h, &rc);
        ::SetWindowPos(h, HWND_TOPMOST, GetSystemMetrics(SM_CXSCREEN) - (rc.right - rc.left) - 4,
                       GetSystemMetrics(SM_CYSCREEN) - (rc.bottom - rc.top) - 4, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
        ::ShowWindow(h, SW_SHOWNOACTIVATE);
        host->UpdateHost();
        Pump();
        return host;
    }

    static std::vector<DWORD> Pixels(SHostWnd* host)
    {
        IRenderTarget* rt = host->GetRenderTarget();
        const SIZE sz = rt->GetSize();
        const DWORD* bits = rt->GetBits();
        return std::vector<DWORD>(bits, bits + size_t(sz.cx) * sz.cy);
    }

    // What the layered window presents, read back from the screen (over what lies below it).
    static std::vector<DWORD> Presented(SHostWnd* host)
    {
        const SIZE sz = host->GetRenderTarget()->GetSize();
        RECT at = {};
        ::GetWindowRect(host->m_hWnd, &at);
        const RECT shown = {at.left, at.top, at.left + sz.cx, at.top + sz.cy};
        std::vector<DWORD> out;
        CaptureScreenRect(shown, out);
        for (DWORD& px : out) px &= 0xFFFFFF; // the screen keeps no alpha
        return out;
    }

    static void RepaintAll(SHostWnd* host)
    {
        const SIZE sz = host->GetRenderTarget()->GetSize();
        host->InvalidateHostRect(RECT{0, 0, sz.cx, sz.cy});
        // The window's size and scale are unchanged, so only a move makes the whole window go
        // to the screen again: the present of a full repaint is the whole window anyway.
        host->UpdateHost();
    }

    // The first pixel where two images differ, as text; empty when they are the same.
    static std::string FirstDifference(const std::vector<DWORD>& a, const std::vector<DWORD>& b, int width)
    {
        if (a.size() != b.size()) return "sizes differ";
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i] != b[i]) {
                char buf[96];
                snprintf(buf, sizeof(buf), "at %d,%d: %08lx, whole repaint %08lx", int(i % width), int(i / width),
                         (unsigned long)a[i], (unsigned long)b[i]);
                return buf;
            }
        return std::string();
    }
};

TEST_F(RepaintTest, PartialUpdatesLeaveTheWindowAsAWholeRepaintDrawsIt)
{
    for (int scale : {100, 150}) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        std::unique_ptr<SHostWnd> host = MainWindow(scale);
        ASSERT_TRUE(host->m_hWnd);
        SWindow* state = host->FindChildByName(L"dev_connect_state");
        SWindow* version = host->FindChildByName(L"dev_version_text");
        SWindow* start = host->FindChildByName(L"btn_upgrade");
        SWindow* menu = host->FindChildByName(L"btn_menu");
        SProgress* progress = host->FindChildByName2<SProgress>(L"upgrade_progress");
        ASSERT_TRUE(state && version && start && menu && progress);

        // What the window goes through: the connection display blinking and turning to
        // "Connected" and back, its controls enabled and disabled, the version and the progress
        // changing, the menu button hovered; each step repainted and presented on its own.
        const std::vector<std::function<void()>> steps = {
            [&] { state->SetVisible(FALSE, TRUE); },
            [&] { state->SetVisible(TRUE, TRUE); },
            [&] {
                state->SetAttribute(L"colorText", L"#00ff00", FALSE);
                state->SetWindowText(L"Connected");
            },
            [&] {
                version->SetWindowText(L"Quorvellian  V1.0.9");
                version->EnableWindow(TRUE, TRUE);
                start->EnableWindow(TRUE, TRUE);
                progress->EnableWindow(TRUE, TRUE);
            },
            [&] { progress->SetValue(37); },
            [&] { menu->ModifyState(WndState_Hover, 0, TRUE); },
            [&] { progress->SetValue(100); },
            [&] { menu->ModifyState(0, WndState_Hover, TRUE); },
            [&] {
                state->SetAttribute(L"colorText", L"#f97c7c", FALSE);
                state->SetWindowText(L"Offline");
                start->EnableWindow(FALSE, TRUE);
            },
            // Far apart, in one update.
            [&] {
                state->SetVisible(FALSE, TRUE);
                progress->SetValue(64);
                menu->ModifyState(WndState_Hover, 0, TRUE);
            },
        };
        for (const auto& step : steps) {
            step();
            host->UpdateHost();
        }
        Pump();
        const int width = host->GetRenderTarget()->GetSize().cx;
        const std::vector<DWORD> partial = Pixels(host.get());
        const std::vector<DWORD> partialOnScreen = Presented(host.get());

        RepaintAll(host.get());
        Pump();
        const std::vector<DWORD> whole = Pixels(host.get());
        const std::vector<DWORD> wholeOnScreen = Presented(host.get());
        EXPECT_EQ("", FirstDifference(partial, whole, width)) << "the host's pixels";
        EXPECT_EQ("", FirstDifference(partialOnScreen, wholeOnScreen, width)) << "the presented window";
        // Where the host is opaque the screen shows its colours.
        std::vector<DWORD> opaque = whole, shown = wholeOnScreen;
        for (size_t i = 0; i < opaque.size(); ++i) {
            if ((opaque[i] >> 24) != 0xFF) opaque[i] = shown[i] = 0;
            opaque[i] &= 0xFFFFFF;
        }
        EXPECT_EQ("", FirstDifference(shown, opaque, width)) << "the presented window against the host";
        host->DestroyWindow();
    }
}

TEST_F(RepaintTest, AnUpdateRepaintsOnlyWhatChanged)
{
    for (int scale : {100, 150}) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        std::unique_ptr<SHostWnd> host = MainWindow(scale);
        ASSERT_TRUE(host->m_hWnd);
        SWindow* state = host->FindChildByName(L"dev_connect_state");
        SWindow* start = host->FindChildByName(L"btn_upgrade");
        SProgress* progress = host->FindChildByName2<SProgress>(L"upgrade_progress");
        ASSERT_TRUE(state && start && progress);
        const RECT rcStart = start->GetWindowRect();
        const RECT rcProgress = progress->GetWindowRect();
        const POINT inStart = {(rcStart.left + rcStart.right) / 2, (rcStart.top + rcStart.bottom) / 2};
        const POINT inProgress = {rcProgress.left + 2, (rcProgress.top + rcProgress.bottom) / 2};
        IRenderTarget* rt = host->GetRenderTarget();

        // Marks inside the start button and the progress bar, which a blink of the connection
        // text does not touch, and which controls set to what they already are do not touch.
        const DWORD startPixel = rt->GetPixel(inStart.x, inStart.y);
        const DWORD progressPixel = rt->GetPixel(inProgress.x, inProgress.y);
        const RECT markStart = {inStart.x, inStart.y, inStart.x + 1, inStart.y + 1};
        const RECT markProgress = {inProgress.x, inProgress.y, inProgress.x + 1, inProgress.y + 1};
        rt->ClearRect(&markStart, RGBA(1, 2, 3, 255));
        rt->ClearRect(&markProgress, RGBA(1, 2, 3, 255));
        const DWORD mark = rt->GetPixel(inStart.x, inStart.y);

        state->SetVisible(!state->IsVisible(), TRUE);
        start->EnableWindow(!start->IsDisabled(), TRUE); // as it is
        progress->EnableWindow(!progress->IsDisabled(), TRUE);
        state->SetWindowText(state->GetWindowText(TRUE));
        EXPECT_TRUE(host->HasInvalidArea());
        host->UpdateHost();
        EXPECT_FALSE(host->HasInvalidArea());
        EXPECT_EQ(mark, rt->GetPixel(inStart.x, inStart.y)) << "the start button was repainted";
        EXPECT_EQ(mark, rt->GetPixel(inProgress.x, inProgress.y)) << "the progress bar was repainted";

        // A change of the button repaints the button, and only it.
        start->EnableWindow(start->IsDisabled(), TRUE);
        host->UpdateHost();
        EXPECT_NE(mark, rt->GetPixel(inStart.x, inStart.y));
        EXPECT_EQ(mark, rt->GetPixel(inProgress.x, inProgress.y));
        start->EnableWindow(start->IsDisabled(), TRUE);
        host->UpdateHost();
        EXPECT_EQ(startPixel, rt->GetPixel(inStart.x, inStart.y));

        RepaintAll(host.get());
        EXPECT_EQ(progressPixel, rt->GetPixel(inProgress.x, inProgress.y));
        host->DestroyWindow();
    }
}

} // namespace
