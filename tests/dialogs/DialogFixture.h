#pragma once
// The program's user-interface start-up as far as its dialogs need it (toolkit application with
// the program's control classes, system and program resources, tip layout, notify centre,
// English translation), a logger that records, a test host window to open dialogs from, and the
// input dialog's geometry at a scale.
#include <gtest/gtest.h>

#include "RecordingLogMgr.h"
#include "SHostWnd.h"
#include "SNotifyCenter.h"
#include "SUiApplication.h"
#include "TestResProvider.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class DialogFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The bound of the waits for the UI thread: far beyond what handling a test's messages takes
    // on a slow machine shared with other work, so only something broken reaches it.
    static const int kPumpBoundMs = 30000;
    // Handles queued messages until none is left, however long that takes; a queue that has not
    // emptied within the bound fails the test.
    static void Pump();
    // Handles messages until the condition holds or the bound passes; the condition's answer.
    static bool PumpUntil(const std::function<bool()>& cond, int maxMs = kPumpBoundMs);
    // Installs a translation from a "language" XML text; false when it does not load.
    bool InstallTranslation(const char* utf8Language);

    // The parent the dialogs open from.
    HWND Host() const { return m_host ? m_host->m_hWnd : nullptr; }
    // Every scale event that the notify centre delivered, in order.
    const std::vector<int>& DeliveredScales() const { return m_scales; }

    std::unique_ptr<SOUI::SApplication> m_core;
    SOUI::SUiApplication* m_app = nullptr;
    SOUI::SAutoRefPtr<CTestResProvider> m_res;
    std::unique_ptr<SOUI::SNotifyCenter> m_centre;
    CRecordingLogMgr m_log;
    std::unique_ptr<CRecordingLogMgr::Scope> m_logScope;
    std::unique_ptr<SOUI::SHostWnd> m_host;

private:
    bool OnScaleEvent(SOUI::EventArgs* e);
    std::vector<int> m_scales;
};

// Window rectangle of a native window.
RECT WndRect(HWND hWnd);
int Width(const RECT& rc);
int Height(const RECT& rc);
