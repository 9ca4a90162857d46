// Checks of the platform the tests stand on: the Wine runtime the whole suite relies on.
#include "ChildProcess.h"
#include "ImportPatch.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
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

// Stand-ins for the system calls that start a program: the first s_failures calls fail with
// s_error, the rest go to the system's own function.
struct RefusedCalls
{
    static DWORD s_error;
    static int s_failures;
    static int s_calls;
    static void* s_original;

    static bool Refuse()
    {
        if (s_calls++ >= s_failures) return false;
        SetLastError(s_error);
        return true;
    }
    static BOOL WINAPI CreateProcessStandIn(LPCWSTR app, LPWSTR cmd, LPSECURITY_ATTRIBUTES pa, LPSECURITY_ATTRIBUTES ta,
                                      BOOL inherit, DWORD flags, LPVOID env, LPCWSTR dir, LPSTARTUPINFOW si,
                                      LPPROCESS_INFORMATION pi)
    {
        if (Refuse()) return FALSE;
        return reinterpret_cast<decltype(&::CreateProcessW)>(s_original)(app, cmd, pa, ta, inherit, flags, env, dir, si, pi);
    }
    static BOOL WINAPI AssignStandIn(HANDLE job, HANDLE process)
    {
        if (Refuse()) return FALSE;
        return reinterpret_cast<decltype(&::AssignProcessToJobObject)>(s_original)(job, process);
    }
};
DWORD RefusedCalls::s_error;
int RefusedCalls::s_failures;
int RefusedCalls::s_calls;
void* RefusedCalls::s_original;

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
// like a hang. The suite's Wine set-up starts no debugger on a crash, so a crash ends the program
// at once with the crash's code.
TEST(Platform, ACrashingProgramEndsInsteadOfWaitingForADialog)
{
    const std::wstring probe = OwnFolder() + L"\\CrashProbe.exe";
    // A wide bound: the crash ends the probe within a second or two; a dialog never would.
    const ChildEnd end = RunChildUntilEnd(probe, L"\"" + probe + L"\"", nullptr, 60000);
    ASSERT_TRUE(end.started);
    EXPECT_TRUE(end.ended) << "the crashed probe was still waiting after 60 s (a debugger or its dialog holds it)";
    EXPECT_EQ(static_cast<DWORD>(EXCEPTION_ACCESS_VIOLATION), end.exitCode);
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
    ASSERT_TRUE(starter.Start(holder, L"\"" + holder + L"\" start " + eventName + L" \"" + pidFile + L"\""))
        << starter.StartFailure();
    HANDLE started[] = {ready, starter.Handle()};
    const DWORD wait = WaitForMultipleObjects(2, started, FALSE, 60000);
    CloseHandle(ready);
    // The program's id, or the starter's word on why it could not start it.
    std::string written;
    if (FILE* f = _wfopen(pidFile.c_str(), L"rb")) {
        char buf[256] = {};
        written = std::string(buf, fread(buf, 1, sizeof(buf) - 1, f));
        fclose(f);
    }
    DeleteFileW(pidFile.c_str());
    ASSERT_EQ(WAIT_OBJECT_0, wait) << "the starter did not start its program (exit code " << starter.ExitCode()
                                   << "): " << written;
    const unsigned long pid = strtoul(written.c_str(), nullptr, 10);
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

// Wine's internal error is what CreateProcessW gives when Wine lost the new program in its first
// moments, before any of its code ran: the start is made again, a few times at most. Any other
// refusal ends the start at once, and the failure names the call and its error.
TEST(Platform, AStartThatWineLosesIsMadeAgainAndAFailedStartSaysWhy)
{
    const std::wstring holder = OwnFolder() + L"\\ChildHolder.exe";
    const struct
    {
        const char* function;
        void* standIn;
        DWORD error;
        int failures;
        int calls;           // of the function
        const char* failure; // empty: the program starts
    } cases[] = {
        {"CreateProcessW", reinterpret_cast<void*>(&RefusedCalls::CreateProcessStandIn), ERROR_INTERNAL_ERROR, 2, 3, ""},
        {"CreateProcessW", reinterpret_cast<void*>(&RefusedCalls::CreateProcessStandIn), ERROR_INTERNAL_ERROR, 3, 3,
         "CreateProcessW failed: error 1359"},
        {"CreateProcessW", reinterpret_cast<void*>(&RefusedCalls::CreateProcessStandIn), ERROR_FILE_NOT_FOUND, 1, 1,
         "CreateProcessW failed: error 2"},
        {"AssignProcessToJobObject", reinterpret_cast<void*>(&RefusedCalls::AssignStandIn),
         ERROR_ACCESS_DENIED, 1, 1, "AssignProcessToJobObject failed: error 5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.function) + " refused " + std::to_string(c.failures) + " times with error " +
                     std::to_string(c.error));
        CImportPatch patch(nullptr, "kernel32.dll", c.function, c.standIn);
        ASSERT_TRUE(patch.Active());
        RefusedCalls::s_original = patch.Original();
        RefusedCalls::s_error = c.error;
        RefusedCalls::s_failures = c.failures;
        RefusedCalls::s_calls = 0;
        CChildProcess child;
        const bool started = child.Start(holder, L"\"" + holder + L"\""); // without arguments it ends at once
        EXPECT_EQ(c.calls, RefusedCalls::s_calls);
        EXPECT_EQ(c.failure, child.StartFailure());
        EXPECT_EQ(*c.failure == 0, started);
        if (started) {
            EXPECT_TRUE(child.Wait(60000));
            EXPECT_EQ(1u, child.ExitCode()); // the holder's answer to a missing command
        }
    }
}
