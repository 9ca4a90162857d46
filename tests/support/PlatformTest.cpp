// Checks of the platform the tests stand on: the Wine runtime the whole suite relies on.
#include "ChildProcess.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

namespace {

std::wstring OwnFolder()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    *wcsrchr(path, L'\\') = 0;
    return path;
}

} // namespace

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
    const std::wstring probe = OwnFolder() + L"\\CrashProbe.exe";
    // A wide bound: the crash ends the probe within a second or two; a dialog never would.
    const ChildEnd end = RunChildUntilEnd(probe, L"\"" + probe + L"\"", nullptr, 60000);
    ASSERT_TRUE(end.started);
    EXPECT_TRUE(end.ended) << "the crashed probe was still waiting after 60 s (the crash dialog is on)";
    EXPECT_NE(0u, end.exitCode);
}

// ctest kills a test program at its time limit; whatever that test started must end with it, or it
// holds the single-instance mutex and the settings file when the next test starts. The starter
// stands for the test: it starts a program of its own through CChildProcess and is then killed,
// so that nothing of its own code runs to end that program.
TEST(Platform, AProgramATestStartedEndsWhenTheTestIsKilled)
{
    const std::wstring holder = OwnFolder() + L"\\ChildHolder.exe";
    const std::wstring tag = L"VarnholdChildHolder-" + std::to_wstring(GetCurrentProcessId());
    const std::wstring eventName = L"Local\\" + tag;
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    const std::wstring pidFile = std::wstring(temp) + tag + L".txt";
    HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, eventName.c_str());
    ASSERT_NE(nullptr, ready);

    CChildProcess starter;
    ASSERT_TRUE(starter.Start(holder, L"\"" + holder + L"\" start " + eventName + L" \"" + pidFile + L"\""));
    HANDLE started[] = {ready, starter.Handle()};
    const DWORD wait = WaitForMultipleObjects(2, started, FALSE, 60000);
    CloseHandle(ready);
    ASSERT_EQ(WAIT_OBJECT_0, wait) << "the starter did not start its program (exit code " << starter.ExitCode() << ")";
    unsigned long pid = 0;
    if (FILE* f = _wfopen(pidFile.c_str(), L"rb")) {
        if (fscanf(f, "%lu", &pid) != 1) pid = 0;
        fclose(f);
    }
    DeleteFileW(pidFile.c_str());
    HANDLE program = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, pid);
    ASSERT_NE(nullptr, program) << "no program with the id " << pid;
    ASSERT_EQ(WAIT_TIMEOUT, WaitForSingleObject(program, 0)) << "the program ended before its starter";

    ASSERT_TRUE(TerminateProcess(starter.Handle(), 1));
    ASSERT_TRUE(starter.Wait(60000));
    // Bounded only so that a failure cannot hang the suite: the program goes with its starter.
    const bool gone = WaitForSingleObject(program, 60000) == WAIT_OBJECT_0;
    EXPECT_TRUE(gone) << "the program the killed starter started still runs";
    if (!gone) TerminateProcess(program, 99);
    CloseHandle(program);
}
