#pragma once
// A toolkit application with the toolkit's system resources and the test program's resources
// (uidef, value tables, a layout, two translations, a menu), and message pumping helpers.
#include <gtest/gtest.h>

#include "SHostWnd.h"
#include "SUiApplication.h"

#include <functional>
#include <memory>

class UiFixture : public ::testing::Test
{
public:
    // The last of this thread's visible top-level windows that the condition accepts, nullptr when none.
    static HWND FindThreadWindow(const std::function<bool(HWND)>& match);
    // The drop-down list open on this thread: a visible window that takes no activation.
    static HWND DropList();

protected:
    void SetUp() override;
    void TearDown() override;

    // The bound of the waits for the UI thread: far beyond what handling a test's messages takes
    // on a slow machine shared with other work, so only something broken reaches it.
    static const int kPumpBoundMs = 30000;
    // Handles the queued messages until none is left, however long that takes; a queue that has
    // not emptied within the bound fails the test.
    static void Pump();
    // Handles messages until the condition holds or the bound passes; the condition's answer.
    static bool PumpUntil(const std::function<bool()>& cond, int maxMs = kPumpBoundMs);
    // Builds a host from layout XML text (a "SOUI" node) and creates its window.
    std::unique_ptr<SOUI::SHostWnd> MakeHost(const wchar_t* xml, int scale = 100);
    // Installs the "cn" or "en" translation of the test resources.
    void InstallLanguage(const wchar_t* name);

    std::unique_ptr<SOUI::SApplication> m_core;
    SOUI::SUiApplication* m_app = nullptr;
};
