// Checks of the platform the tests stand on: the Wine runtime the whole suite relies on.
#include "ChildProcess.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <mutex>
#include <string>
#include <thread>

TEST(Platform, PosixRuntimeGivesStdThreads)
{
    std::mutex m;
    int value = 0;
    std::thread t([&] { std::lock_guard<std::mutex> lock(m); value = 42; });
    t.join();
    EXPECT_EQ(42, value);
}

TEST(Platform, WideFormatNeedsLsForWideArguments)
{
    wchar_t buf[64];
    _snwprintf(buf, 63, L"%ls-%d", L"abc", 7);
    buf[63] = 0;
    EXPECT_STREQ(L"abc-7", buf);
}

TEST(Platform, OverlappedEventsWork)
{
    HANDLE ev = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ASSERT_NE(nullptr, ev);
    EXPECT_EQ(WAIT_TIMEOUT, WaitForSingleObject(ev, 0));
    SetEvent(ev);
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(ev, 0));
    CloseHandle(ev);
}

// Under Wine a crash starts the debugger, which by default opens a dialog and waits for someone to
// close it: a test program that crashes would then stand still until the suite's timeout, and look
// like a hang. The suite's Wine set-up turns the dialog off, so a crash ends the program at once
// with its backtrace on the error output. (The probe's crash report appears in this test's log.)
TEST(Platform, ACrashingProgramEndsInsteadOfWaitingForADialog)
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    *wcsrchr(path, L'\\') = 0;
    const std::wstring probe = std::wstring(path) + L"\\CrashProbe.exe";
    // A wide bound: the crash ends the probe within a second or two; a dialog never would.
    const ChildEnd end = RunChildUntilEnd(probe, L"\"" + probe + L"\"", nullptr, 60000);
    ASSERT_TRUE(end.started);
    EXPECT_TRUE(end.ended) << "the crashed probe was still waiting after 60 s (the crash dialog is on)";
    EXPECT_NE(0u, end.exitCode);
}
