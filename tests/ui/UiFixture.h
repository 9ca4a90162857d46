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

    // Handles the queued messages until none is left (bounded).
    static void Pump(int maxMs = 200);
    // Handles messages until the condition holds or the time runs out; the condition's answer.
    static bool PumpUntil(const std::function<bool()>& cond, int maxMs = 3000);
    // Builds a host from layout XML text (a "SOUI" node) and creates its window.
    std::unique_ptr<SOUI::SHostWnd> MakeHost(const wchar_t* xml, int scale = 100);
    // Installs the "cn" or "en" translation of the test resources.
    void InstallLanguage(const wchar_t* name);

    std::unique_ptr<SOUI::SApplication> m_core;
    SOUI::SUiApplication* m_app = nullptr;
};
