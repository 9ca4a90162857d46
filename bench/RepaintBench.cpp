// Repaint benchmark: the program with the simulated HID platform and no device, so its main
// window shows the blinking "Offline". Measured in one run:
//   1. the UI thread's CPU time per blink toggle (the connection timer's tick as the window gets
//      it, then the host's repaint and present of what the tick changed), against a repaint and
//      present of the whole window, as a ratio (target: at most 1/5);
//   2. the CPU time of the idle program while "Offline" blinks, in percent of one core, for the
//      UI thread and for the whole process (target: at most 0.3 %), and the messages that woke
//      the UI thread meanwhile.
//   bench_repaint.exe [--idle-seconds N] [--min-cpu-ms N]
#include "App.h"
#include "MainDlg.h"
#include "ScenarioHost.h"
#include "UIEventHandler.h"

#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <map>
#include <string>
#include <thread>

namespace {

const UINT WM_SYSTIMER = 0x0118; // the system's own timers (caret, pointer tracking)

// The messages the UI thread takes from its queue, by message and timer id (UI thread only).
std::map<std::pair<UINT, WPARAM>, int> g_taken;

LRESULT CALLBACK CountTaken(int code, WPARAM wParam, LPARAM lParam)
{
    if (code >= 0 && wParam == PM_REMOVE) {
        const MSG* msg = reinterpret_cast<const MSG*>(lParam);
        const bool timer = msg->message == WM_TIMER || msg->message == WM_SYSTIMER;
        ++g_taken[std::make_pair(msg->message, timer ? msg->wParam : 0)];
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

std::string MessageName(UINT msg)
{
    char buf[32];
    switch (msg) {
    case WM_TIMER: return "WM_TIMER";
    case WM_SYSTIMER: return "WM_SYSTIMER";
    case WM_PAINT: return "WM_PAINT";
    case WM_MOUSEMOVE: return "WM_MOUSEMOVE";
    default:
        if (msg >= 0xC000) {
            wchar_t name[64] = {};
            if (GetClipboardFormatNameW(msg, name, 64) > 0) return std::string(name, name + wcslen(name));
        }
        snprintf(buf, sizeof(buf), "0x%04x", msg);
        return buf;
    }
}

struct Options
{
    int idleSeconds = 30;
    int minCpuMs = 1000; // each repaint measurement runs until the UI thread has spent this much
};

double FileTimeMs(const FILETIME& ft)
{
    ULARGE_INTEGER u;
    u.LowPart = ft.dwLowDateTime;
    u.HighPart = ft.dwHighDateTime;
    return double(u.QuadPart) / 10000.0;
}

double ThreadCpuMs(HANDLE thread)
{
    FILETIME created, exited, kernel, user;
    if (!GetThreadTimes(thread, &created, &exited, &kernel, &user)) return -1.0;
    return FileTimeMs(kernel) + FileTimeMs(user);
}

double ProcessCpuMs()
{
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return -1.0;
    return FileTimeMs(kernel) + FileTimeMs(user);
}

double NowMs()
{
    LARGE_INTEGER f, c;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&c);
    return double(c.QuadPart) * 1000.0 / double(f.QuadPart);
}

// Runs step on the UI thread until it has spent minCpuMs there (at least 20 times); the UI
// thread's CPU time per step.
double CpuPerStep(CScenarioHost& host, const Options& o, const std::function<void()>& step, int* pSteps)
{
    double perStep = -1.0;
    host.OnUi(
        [&] {
            HANDLE self = GetCurrentThread();
            const double start = ThreadCpuMs(self);
            int n = 0;
            double spent = 0.0;
            while (n < 20 || spent < o.minCpuMs) {
                step();
                ++n;
                spent = ThreadCpuMs(self) - start;
            }
            perStep = spent / n;
            *pSteps = n;
        },
        600000);
    return perStep;
}

int RunBench(CScenarioHost& host, const Options& o)
{
    if (!host.WaitFor([] { return theApp.m_pMainDlg != nullptr && theApp.m_pMainDlg->IsWindow(); }, 30000)) {
        printf("the main window did not appear\n");
        return 1;
    }
    // The window opens in the middle of the display, where a virtual display keeps the pointer.
    // Wine follows a pointer over a window that asked to hear when it leaves with a polling
    // timer, which would be counted as the program's: the window is moved from under it, once
    // the start-up has placed it.
    host.WaitFor([] { return ::IsWindowVisible(theApp.m_pMainDlg->m_hWnd) != FALSE; }, 30000);
    host.OnUi([] {
        ::SetWindowPos(theApp.m_pMainDlg->m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    });
    Sleep(2000); // the start-up's own painting is over
    HWND main = host.MainWindow();
    const DWORD uiThreadId = GetWindowThreadProcessId(main, nullptr);

    // The blink timer is stopped while the toggles are driven by hand, and started again after.
    host.OnUi([&] { ::KillTimer(main, TIMER_CONNECT_STATE); });
    int toggles = 0, fulls = 0;
    const double toggle = CpuPerStep(host, o,
                                     [&] {
                                         ::SendMessageW(main, WM_TIMER, TIMER_CONNECT_STATE, 0);
                                         theApp.m_pMainDlg->UpdateHost();
                                     },
                                     &toggles);
    const double full = CpuPerStep(host, o,
                                   [&] {
                                       CMainDlg* dlg = theApp.m_pMainDlg;
                                       const SIZE sz = dlg->GetRenderTarget()->GetSize();
                                       dlg->InvalidateHostRect(RECT{0, 0, sz.cx, sz.cy});
                                       dlg->UpdateHost();
                                   },
                                   &fulls);
    host.OnUi([&] { theApp.m_pMainDlg->Handler().StartConnectStateTimer(); });

    printf("UI-thread CPU per blink toggle:        %8.3f ms (%d toggles)\n", toggle, toggles);
    printf("UI-thread CPU per full-window repaint: %8.3f ms (%d repaints)\n", full, fulls);
    const double ratio = full > 0 ? toggle / full : -1.0;
    printf("toggle / full repaint:                 %8.3f (1/%.1f; target at most 1/5)\n", ratio,
           ratio > 0 ? 1.0 / ratio : 0.0);

    // Idle: nothing but the blink (and whatever else wakes the program).
    Sleep(1500);
    HANDLE ui = OpenThread(THREAD_QUERY_LIMITED_INFORMATION, FALSE, uiThreadId);
    HHOOK hook = nullptr;
    host.OnUi([&] { hook = SetWindowsHookExW(WH_GETMESSAGE, &CountTaken, nullptr, GetCurrentThreadId()); });
    const double t0 = NowMs(), ui0 = ThreadCpuMs(ui), p0 = ProcessCpuMs();
    Sleep(static_cast<DWORD>(o.idleSeconds) * 1000);
    const double t1 = NowMs(), ui1 = ThreadCpuMs(ui), p1 = ProcessCpuMs();
    std::map<std::pair<UINT, WPARAM>, int> taken;
    host.OnUi([&] {
        if (hook) UnhookWindowsHookEx(hook);
        taken.swap(g_taken);
    });
    CloseHandle(ui);
    const double wall = t1 - t0;
    printf("idle with \"Offline\" blinking, %.1f s:\n", wall / 1000.0);
    printf("  UI thread:   %8.1f ms CPU = %.3f %% of a core\n", ui1 - ui0, (ui1 - ui0) * 100.0 / wall);
    printf("  process:     %8.1f ms CPU = %.3f %% of a core (target at most 0.3 %%)\n", p1 - p0, (p1 - p0) * 100.0 / wall);
    printf("  the UI thread was woken by:\n");
    for (const auto& t : taken) {
        const std::string name = MessageName(t.first.first);
        if (t.first.second) printf("    %-24s id %-6llu %5d\n", name.c_str(), (unsigned long long)t.first.second, t.second);
        else printf("    %-34s %5d\n", name.c_str(), t.second);
    }
    fflush(stdout);
    return 0;
}

} // namespace

int WINAPI wWinMain(HINSTANCE hInst, HINSTANCE, LPWSTR, int)
{
    Options o;
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    for (int i = 1; argv && i + 1 < argc; ++i) {
        if (wcscmp(argv[i], L"--idle-seconds") == 0) o.idleSeconds = _wtoi(argv[++i]);
        else if (wcscmp(argv[i], L"--min-cpu-ms") == 0) o.minCpuMs = _wtoi(argv[++i]);
    }
    if (argv) LocalFree(argv);
    if (o.idleSeconds < 1) o.idleSeconds = 1;
    if (o.minCpuMs < 10) o.minCpuMs = 10;

    CScenarioHost host;
    host.Attach(false); // no device watcher: it would wake the UI thread every 20 ms
    int code = 1;
    std::thread runner([&] {
        code = RunBench(host, o);
        EndProgram(host);
    });
    VarnholdMain(hInst);
    host.SetProgramEnded();
    runner.join();
    return code;
}
