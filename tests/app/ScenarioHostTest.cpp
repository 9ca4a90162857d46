// The scenario host's calls on the UI thread. A call that the UI thread does not take within its
// bound fails the scenario and never runs afterwards, when the caller's locals are gone (whether
// its message is dropped, as Wine does, or taken late, as Windows does); a call that has begun is
// waited for, however long it runs past the bound.
#include "ScenarioHost.h"
#include "TempFolder.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace {

// While armed, the next message sent to the host's window stops its thread before the window
// procedure, until g_callerGone is set: the thread has taken the message, but late.
std::atomic<bool> g_bHoldInHook(false);
HANDLE g_taken = nullptr;
HANDLE g_callerGone = nullptr;

LRESULT CALLBACK HoldSentToHost(int code, WPARAM wp, LPARAM lp)
{
    const CWPSTRUCT* sent = reinterpret_cast<const CWPSTRUCT*>(lp);
    wchar_t cls[64] = {};
    if (code == HC_ACTION && sent->message >= WM_APP && sent->message < 0xC000 && GetClassNameW(sent->hwnd, cls, 64) &&
        wcscmp(cls, L"VarnholdScenarioHost") == 0 && g_bHoldInHook.exchange(false)) {
        SetEvent(g_taken);
        WaitForSingleObject(g_callerGone, 60000);
    }
    return CallNextHookEx(nullptr, code, wp, lp);
}

// The program's UI thread as the host sees it: it attaches the host, then, when held, takes no
// messages until it is released (as a UI thread busy with one long piece of work), then takes
// messages until it is ended.
class CUiThread
{
public:
    CUiThread(CScenarioHost& host, bool held)
        : m_attached(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
          m_release(CreateEventW(nullptr, TRUE, held ? FALSE : TRUE, nullptr)), m_dwId(0), m_bAttached(false)
    {
        m_thread = std::thread([this, &host] {
            m_dwId = GetCurrentThreadId();
            m_bAttached = host.Attach(false);
            HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, &HoldSentToHost, nullptr, GetCurrentThreadId());
            SetEvent(m_attached);
            WaitForSingleObject(m_release, 120000);
            MSG msg;
            while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
            if (hook) UnhookWindowsHookEx(hook);
        });
        WaitForSingleObject(m_attached, 60000);
    }
    // The host's window goes with the thread.
    ~CUiThread()
    {
        Release();
        PostThreadMessageW(m_dwId, WM_QUIT, 0, 0);
        m_thread.join();
        CloseHandle(m_attached);
        CloseHandle(m_release);
    }
    CUiThread(const CUiThread&) = delete;
    CUiThread& operator=(const CUiThread&) = delete;

    bool Attached() const { return m_bAttached; }
    void Release() { SetEvent(m_release); }

private:
    HANDLE m_attached;
    HANDLE m_release;
    std::atomic<DWORD> m_dwId;
    std::atomic<bool> m_bAttached;
    std::thread m_thread;
};

// A call that records on the heap whether it ever ran. The test keeps it alive throughout, so
// that a late run would show (with the caller's own closure gone, it would touch freed memory).
struct RecordedCall
{
    std::shared_ptr<std::atomic<bool>> ran = std::make_shared<std::atomic<bool>>(false);
    std::function<void()> f = [ran = ran] { *ran = true; };
};

std::string Result(const CScenarioHost& host, const char* scenario)
{
    CTempFolder dir;
    const std::wstring path = dir.File(L"result.txt");
    return host.WriteResult(path, scenario) ? ReadFileBytes(path) : std::string();
}

TEST(ScenarioHost, ACallTheUiThreadDoesNotTakeInTimeFailsAndNeverRunsLate)
{
    CScenarioHost host;
    CUiThread ui(host, true);
    ASSERT_TRUE(ui.Attached());

    // The UI thread is held: the bound passes whatever the machine's speed.
    const RecordedCall call;
    EXPECT_FALSE(host.OnUi(call.f, 200));
    EXPECT_FALSE(host.Passed());
    const std::string result = Result(host, "held");
    EXPECT_NE(std::string::npos, result.find("FAIL a call on the UI thread did not run")) << result;
    EXPECT_NE(std::string::npos, result.find("FAILED held")) << result;

    // Released, the UI thread takes whatever is left of the call's message (messages sent to it
    // come before the ones posted, so once Flush is through it has) and runs nothing.
    ui.Release();
    ASSERT_TRUE(host.Flush());
    EXPECT_FALSE(*call.ran) << "the call ran after its caller had given up";
}

TEST(ScenarioHost, ACallWhoseMessageIsTakenAfterItsCallerGaveUpRunsNothing)
{
    CScenarioHost host;
    CUiThread ui(host, false);
    ASSERT_TRUE(ui.Attached());
    g_taken = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    g_callerGone = CreateEventW(nullptr, TRUE, FALSE, nullptr);

    // The UI thread takes the message and is held before the window procedure until the caller
    // has given up and returned: the bound passes whatever the machine's speed.
    g_bHoldInHook = true;
    const RecordedCall call;
    EXPECT_FALSE(host.OnUi(call.f, 3000));
    SetEvent(g_callerGone);
    EXPECT_FALSE(host.Passed());
    EXPECT_TRUE(host.Flush());
    EXPECT_FALSE(*call.ran) << "the call ran after its caller had given up";
    // Only a UI thread that did not take the message within the whole bound leaves it untaken;
    // the check above then held as in the test before.
    if (WaitForSingleObject(g_taken, 0) != WAIT_OBJECT_0)
        printf("note: the UI thread did not take the message within its bound; it was dropped instead\n");
    g_bHoldInHook = false;
    CloseHandle(g_taken);
    CloseHandle(g_callerGone);
}

TEST(ScenarioHost, ACallThatHasBegunIsWaitedForPastTheBound)
{
    CScenarioHost host;
    CUiThread ui(host, false);
    ASSERT_TRUE(ui.Attached());

    // The call runs five times its bound (waiting on an event nobody sets), so the bound passes
    // while it runs whatever the machine's speed; it uses the caller's locals to its end.
    const DWORD bound = 100;
    std::atomic<bool> ended(false);
    HANDLE never = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    EXPECT_TRUE(host.OnUi(
        [&] {
            WaitForSingleObject(never, 5 * bound);
            ended = true;
        },
        bound));
    CloseHandle(never);
    EXPECT_TRUE(ended.load()) << "the caller went on while the call still ran";
    EXPECT_TRUE(host.Passed()) << Result(host, "begun");

    // An ordinary call.
    const RecordedCall call;
    EXPECT_TRUE(host.OnUi(call.f, 30000));
    EXPECT_TRUE(*call.ran);
    EXPECT_TRUE(host.Passed()) << Result(host, "begun");
}

} // namespace

// The program's libraries link as a wide-character program, whose entry point is wmain.
int wmain(int argc, wchar_t** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
