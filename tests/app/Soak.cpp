/*
 * Stresses the program by repeating six kinds of cycles on a second thread while the UI runs:
 * plugging and unplugging the simulated device, firmware upgrades, result boxes, the menu,
 * language switches and tips. After each sampling interval it records the process's handle, GDI,
 * USER, thread and private-byte counts and prints a row. At the end it prints growth per 100
 * cycles after the warm-up and, with --check, turns growth into failures. RunSoakProgram parses
 * the options, runs CSoak::Run on the runner thread against VarnholdMain, and writes the printed
 * output to the result file once the program has ended. Anything touching UI state goes through
 * CScenarioHost::OnUi or WaitFor.
 */
#include "Soak.h"

#include "App.h"
#include "AppEvents.h"
#include "MainDlg.h"
#include "ProcessCounts.h"
#include "ScenarioHost.h"
#include "Scenarios.h"
#include "SimUpgradeDevice.h"
#include "SNotifyCenter.h"
#include "SUiApplication.h"
#include "tips/TipWnd.h"

#include <cstdarg>
#include <cstdio>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// Bounds that only keep a cycle that went wrong from waiting for ever: far beyond what a cycle
// takes on a slow, shared machine.
const DWORD kConnectBound = 60000;
const DWORD kRemovalBound = 60000;
// Much larger than the other bounds because an upgrade cycle includes the device restarting and
// the whole image transfer.
const DWORD kUpgradeBound = 240000;
const DWORD kWindowBound = 60000;
// The upgrade's wait for each answer: seconds where the program waits 200 ms, so that a busy
// machine delivers in time the answers the simulated device gives at once.
const DWORD kReplyWait = 10000;

// Defaults give 1000 cycles per window or device loop, with a sample every 50, and 100 upgrades
// with a sample every 10. All six loops run in this order, and growth is only reported, not
// failed, unless --check is given.
struct SoakOptions
{
    int cycles = 1000;
    int upgrades = 100;
    int sampleEvery = 50;
    int upgradeSampleEvery = 10;
    std::vector<std::string> loops = {"device", "upgrade", "msgbox", "menu", "language", "tip"};
    bool check = false;
    std::wstring resultPath;
};

std::string Narrow(const std::wstring& w)
{
    std::string s;
    for (wchar_t c : w) s += static_cast<char>(c < 128 ? c : '?');
    return s;
}

// Fails on the first bad argument and sets error, using the comma expression to return false.
// --result and --loops without a following value fall through to "unknown option".
bool ParseOptions(int argc, wchar_t** argv, SoakOptions& o, std::string& error)
{
    for (int i = 1; i < argc; ++i) {
        const std::wstring a = argv[i];
        const bool hasValue = i + 1 < argc;
        // Consumes the next argument. _wtoi yields 0 for text that is not a number, so "abc", "0"
        // and negatives are all rejected.
        auto number = [&](int& out) {
            if (!hasValue) return false;
            out = _wtoi(argv[++i]);
            return out > 0;
        };
        // wWinMain passes the whole command line, so the switch that chose the soak is skipped
        // here.
        if (a == L"--soak") continue;
        if (a == L"--check") {
            o.check = true;
        } else if (a == L"--cycles") {
            if (!number(o.cycles)) return error = "--cycles needs a positive number", false;
        } else if (a == L"--upgrades") {
            if (!number(o.upgrades)) return error = "--upgrades needs a positive number", false;
        } else if (a == L"--sample-every") {
            if (!number(o.sampleEvery)) return error = "--sample-every needs a positive number", false;
        } else if (a == L"--upgrade-sample-every") {
            if (!number(o.upgradeSampleEvery)) return error = "--upgrade-sample-every needs a positive number", false;
        } else if (a == L"--result" && hasValue) {
            o.resultPath = argv[++i];
        } else if (a == L"--loops" && hasValue) {
            // A given list replaces the default one, and empty items are dropped: "device,,tip"
            // runs two loops, and "," runs none.
            o.loops.clear();
            std::stringstream list(Narrow(argv[++i]));
            std::string name;
            while (std::getline(list, name, ','))
                if (!name.empty()) o.loops.push_back(name);
        } else {
            return error = "unknown option " + Narrow(a), false;
        }
    }
    // Names are checked only after all arguments are read, so a bad loop name is reported even
    // when it came before another option.
    for (const std::string& l : o.loops)
        if (l != "device" && l != "upgrade" && l != "msgbox" && l != "menu" && l != "language" && l != "tip")
            return error = "unknown loop " + l + " (device, upgrade, msgbox, menu, language, tip)", false;
    return true;
}

// The sample at cycle 0 is taken before the loop's first cycle.
struct Sample
{
    int cycle = 0;
    ProcessCounts counts;
};

// warmup is the loop's sampling interval, so the sample that growth is measured from is the first
// one taken at or after that cycle.
struct LoopResult
{
    std::string name;
    int warmup = 0;
    std::vector<Sample> samples;
    std::string failure; // the cycle that did not reach its end
};

// One figure of a sample, by column.
enum Figure { HANDLES, GDI, USER, THREADS, PRIVATE, FIGURES };
// Indexed by Figure, so the order must match the enum and the switch in FigureOf.
const char* const kFigureNames[FIGURES] = {"handles", "gdi", "user", "threads", "private"};
// The number of trailing sample intervals that must each rise for a handle growth to count as a
// leak.
const int kRisingIntervals = 3;

// Every Figure other than the first four, including PRIVATE, falls to the default.
double FigureOf(const ProcessCounts& c, int f)
{
    switch (f) {
    case HANDLES: return double(c.handles);
    case GDI: return double(c.gdiObjects);
    case USER: return double(c.userObjects);
    case THREADS: return double(c.threads);
    default: return double(c.privateBytes);
    }
}

// Runs each selected loop through RunLoop, collects its samples in m_results and its failure
// messages in m_failures, and echoes everything printed into m_output for WriteResult.
class CSoak
{
public:
    CSoak(CScenarioHost& host, const SoakOptions& options) : m_host(host), m_options(options) {}

    void Run();
    bool Passed() const { return m_failures.empty(); }
    void WriteResult() const;

private:
    // The cycle number starts at 1. A non-empty string names what the cycle did not reach and
    // stops the loop.
    typedef std::function<std::string(int cycle)> CycleFn; // empty when the cycle reached its end

    void RunLoop(const std::string& name, int cycles, int every, const CycleFn& cycle);
    ProcessCounts SettledSample();
    void PrintRow(const std::string& loop, const Sample& s);
    void Summarise();
    static bool RisesEveryInterval(const LoopResult& r, const Sample& base, int figure);
    void Print(const char* format, ...);

    // The cycles.
    std::string DeviceCycle(int cycle);
    std::string UpgradeCycle(int cycle);
    std::string MessageBoxCycle(int cycle);
    std::string MenuCycle(int cycle);
    std::string LanguageCycle(int cycle);
    std::string TipCycle(int cycle);

    bool ShowsConnected(bool connected);
    bool WaitForConnection(bool connected, DWORD bound);
    bool OnUiWaitFor(const std::function<bool()>& pred, DWORD bound) { return m_host.WaitFor(pred, bound); }
    bool StatusCaught(SOUI::EventArgs* e);

    CScenarioHost& m_host;
    SoakOptions m_options;
    std::vector<LoopResult> m_results;
    std::vector<std::string> m_failures;
    std::string m_output;

    // Kept across device cycles so that the same device is plugged again each time. It is dropped
    // when the upgrade loop starts and again at the end of Run.
    std::unique_ptr<CSimUpgradeDevice> m_device; // the device loop's device
    // The upgrade loop keeps each upgrade's status from the window's handler, which would close
    // the program after a success; the loop reads it here instead (UI thread).
    bool m_bStatusSeen = false;
    int m_nStatus = -1;
    std::wstring m_strStatusText;
};

// Output is cut at 1023 characters, written to stdout at once and kept for the result file.
void CSoak::Print(const char* format, ...)
{
    char buf[1024];
    va_list args;
    va_start(args, format);
    vsnprintf(buf, sizeof(buf), format, args);
    va_end(args);
    buf[sizeof(buf) - 1] = 0;
    fputs(buf, stdout);
    fflush(stdout);
    m_output += buf;
}

ProcessCounts CSoak::SettledSample()
{
    // Taken on the UI thread between its messages. Another thread may be ending or a handle
    // closing just then: sample until two samples in a row agree on the counts (bounded).
    ProcessCounts last;
    // At most 20 tries, 100 ms apart, comparing handles, GDI, USER and threads but not private
    // bytes. If the counts never agree, the last sample is returned as it stands.
    for (int i = 0; i < 20; ++i) {
        ProcessCounts now;
        m_host.OnUi([&] { now = SampleProcessCounts(); });
        if (i > 0 && now.handles == last.handles && now.gdiObjects == last.gdiObjects &&
            now.userObjects == last.userObjects && now.threads == last.threads)
            return now;
        last = now;
        Sleep(100);
    }
    return last;
}

void CSoak::PrintRow(const std::string& loop, const Sample& s)
{
    // Private bytes are printed in KiB.
    Print("%-9s %7d %8ld %6ld %6ld %8ld %12.1f\n", loop.c_str(), s.cycle, s.counts.handles, s.counts.gdiObjects,
          s.counts.userObjects, s.counts.threads, double(s.counts.privateBytes) / 1024.0);
}

// Samples at cycle 0, after every every-th cycle and after the last one: 120 cycles with every 50
// give samples at 0, 50, 100 and 120. A failing cycle ends the loop at once, and its message goes
// to m_failures.
void CSoak::RunLoop(const std::string& name, int cycles, int every, const CycleFn& cycle)
{
    LoopResult r;
    r.name = name;
    r.warmup = every;
    std::vector<OwnHandle> baseHandles;
    Sample s;
    s.cycle = 0;
    s.counts = SettledSample();
    r.samples.push_back(s);
    PrintRow(name, s);
    for (int i = 1; i <= cycles; ++i) {
        const std::string failed = cycle(i);
        if (!failed.empty()) {
            r.failure = name + " cycle " + std::to_string(i) + ": " + failed;
            Print("%s\n", r.failure.c_str());
            break;
        }
        if (i % every == 0 || i == cycles) {
            s.cycle = i;
            s.counts = SettledSample();
            r.samples.push_back(s);
            PrintRow(name, s);
            // The handle list is captured at the warm-up sample. If cycles is less than every, it
            // is never taken, but then there are only two samples and the listing below is
            // skipped.
            if (i == every) m_host.OnUi([&] { baseHandles = ListOwnHandles(); });
        }
    }
    if (!r.failure.empty()) m_failures.push_back(r.failure);
    // Which handles a growth stands for: those there now that were not after the warm-up.
    if (r.samples.size() > 2 && r.samples.back().counts.handles > r.samples[1].counts.handles) {
        std::vector<OwnHandle> now;
        m_host.OnUi([&] { now = ListOwnHandles(); });
        int shown = 0;
        for (const OwnHandle& h : now) {
            bool old = false;
            // A handle counts as old only when both its value and its description match one taken
            // at the warm-up. At most 20 new ones are printed.
            for (const OwnHandle& b : baseHandles) old = old || (b.value == h.value && b.what == h.what);
            if (!old && shown++ < 20)
                Print("%s: new since the warm-up: handle 0x%llx %s\n", name.c_str(), (unsigned long long)h.value,
                      Narrow(h.what).c_str());
        }
    }
    m_results.push_back(r);
}

void CSoak::Run()
{
    // Without a main window, no loop runs and no summary is printed; the failure alone marks the
    // run as failed.
    if (!m_host.WaitFor([] { return theApp.m_pMainDlg != nullptr && theApp.m_pMainDlg->IsWindow(); }, kConnectBound)) {
        m_failures.push_back("the main window did not appear");
        return;
    }
    // Taken only for its sources text, which says how the counts were obtained.
    ProcessCounts first = SampleProcessCounts();
    Print("soak: %d device and window cycles, %d upgrades, a sample every %d cycles (%d for upgrades)\n",
          m_options.cycles, m_options.upgrades, m_options.sampleEvery, m_options.upgradeSampleEvery);
    Print("counted as: %s\n", first.sources.c_str());
    Print("%-9s %7s %8s %6s %6s %8s %12s\n", "loop", "cycle", "handles", "gdi", "user", "threads", "private_kb");

    using namespace std::placeholders;
    for (const std::string& loop : m_options.loops) {
        if (loop == "device")
            RunLoop(loop, m_options.cycles, m_options.sampleEvery, std::bind(&CSoak::DeviceCycle, this, _1));
        else if (loop == "upgrade")
            RunLoop(loop, m_options.upgrades, m_options.upgradeSampleEvery, std::bind(&CSoak::UpgradeCycle, this, _1));
        else if (loop == "msgbox")
            RunLoop(loop, m_options.cycles, m_options.sampleEvery, std::bind(&CSoak::MessageBoxCycle, this, _1));
        else if (loop == "menu")
            RunLoop(loop, m_options.cycles, m_options.sampleEvery, std::bind(&CSoak::MenuCycle, this, _1));
        else if (loop == "language")
            RunLoop(loop, m_options.cycles, m_options.sampleEvery, std::bind(&CSoak::LanguageCycle, this, _1));
        else if (loop == "tip")
            RunLoop(loop, m_options.cycles, m_options.sampleEvery, std::bind(&CSoak::TipCycle, this, _1));
        // m_failures holds only loop failures at this point, so the first loop that fails ends the
        // soak, and the summary still covers the loops that ran.
        if (!m_failures.empty()) break;
    }
    // Released before the summary so that the device loop's device does not outlive the soak.
    m_device.reset();
    Summarise();
}

// Kernel handles may appear once after the warm-up: a lock the process keeps for its whole life
// gets its wait event from the threads library the first time two threads meet at it, at whatever
// cycle that happens, and keeps it. A leak rises with the cycles: the count counts as leaking when
// it rose in each of the last kRisingIntervals sample intervals (or at all, with fewer intervals).
bool CSoak::RisesEveryInterval(const LoopResult& r, const Sample& base, int figure)
{
    std::vector<double> after;
    for (const Sample& s : r.samples)
        if (s.cycle >= base.cycle) after.push_back(FigureOf(s.counts, figure));
    if (after.size() < size_t(kRisingIntervals) + 1) return true;
    for (size_t i = after.size() - kRisingIntervals; i < after.size(); ++i)
        if (after[i] <= after[i - 1]) return false;
    return true;
}

// Growth is measured from the first sample at or after the warm-up to the last sample. If handles
// go from 400 at cycle 50 to 419 at cycle 1000, the span is 950 and the rate is 19 × 100 / 950 =
// +2.00.
void CSoak::Summarise()
{
    Print("\ngrowth per 100 cycles after the warm-up:\n");
    Print("%-9s %13s %8s %6s %6s %8s %12s %9s\n", "loop", "cycles", "handles", "gdi", "user", "threads", "private_kb",
          "private");
    for (const LoopResult& r : m_results) {
        // The sample after the warm-up, and the last one.
        const Sample* base = nullptr;
        for (const Sample& s : r.samples)
            if (s.cycle >= r.warmup) {
                base = &s;
                break;
            }
        const Sample& last = r.samples.back();
        // For example, 40 cycles with a sample every 50 leave samples only at 0 and 40, so no base
        // is found.
        if (!base || last.cycle <= base->cycle) {
            Print("%-9s %13s (too few cycles after the warm-up)\n", r.name.c_str(), "");
            continue;
        }
        const double span = double(last.cycle - base->cycle);
        double per100[FIGURES];
        for (int f = 0; f < FIGURES; ++f) per100[f] = (FigureOf(last.counts, f) - FigureOf(base->counts, f)) * 100.0 / span;
        const double privateShare =
            (FigureOf(last.counts, PRIVATE) - FigureOf(base->counts, PRIVATE)) * 100.0 / FigureOf(base->counts, PRIVATE);
        const std::string range = std::to_string(base->cycle) + "-" + std::to_string(last.cycle);
        Print("%-9s %13s %+8.2f %+6.2f %+6.2f %+8.2f %+12.1f %+8.2f%%\n", r.name.c_str(), range.c_str(), per100[HANDLES],
              per100[GDI], per100[USER], per100[THREADS], per100[PRIVATE] / 1024.0, privateShare);
        // Without --check, the table is only informational, and Passed depends on cycle failures
        // alone.
        if (!m_options.check) continue;
        // GDI, USER and thread counts fail on any rise. Handles are excused when they stopped
        // rising, because of the one-time lock event described above.
        for (int f = HANDLES; f <= THREADS; ++f) {
            const double grown = FigureOf(last.counts, f) - FigureOf(base->counts, f);
            if (f == HANDLES && grown > 0 && !RisesEveryInterval(r, *base, f)) {
                Print("%s: %ld handles appeared after the warm-up but stopped growing (one-time creations)\n",
                      r.name.c_str(), long(grown));
                continue;
            }
            if (grown > 0)
                m_failures.push_back(r.name + ": " + kFigureNames[f] + " grew by " + std::to_string(long(grown)) +
                                     " from cycle " + std::to_string(base->cycle) + " to " + std::to_string(last.cycle));
        }
        // Private bytes are allowed up to 1 % growth over the whole span.
        if (privateShare > 1.0) {
            char buf[160];
            snprintf(buf, sizeof(buf), "%s: private bytes grew by %.2f %% from cycle %d to %d", r.name.c_str(), privateShare,
                     base->cycle, last.cycle);
            m_failures.push_back(buf);
        }
    }
    for (const std::string& f : m_failures) Print("FAIL %s\n", f.c_str());
    Print("%s soak\n", m_failures.empty() ? "PASS" : "FAILED");
}

void CSoak::WriteResult() const
{
    // With no --result, or a file that cannot be opened, nothing is written and no error is
    // reported. RunSoakProgram calls this only after the runner thread has joined, so the output
    // is complete.
    if (m_options.resultPath.empty()) return;
    FILE* f = _wfopen(m_options.resultPath.c_str(), L"wb");
    if (!f) return;
    fputs(m_output.c_str(), f);
    fclose(f);
}

// --- cycles ---

bool CSoak::ShowsConnected(bool connected)
{
    // UI thread.
    if (!theApp.m_pMainDlg) return false;
    // Both the controller's flag and the label text must agree. The label is compared with the
    // translated text, so this works in either language.
    SOUI::SWindow* state = theApp.m_pMainDlg->FindChildByName(L"dev_connect_state");
    if (!state || (theApp.m_controller.IsDeviceConnected() != FALSE) != connected) return false;
    const SOUI::SStringW want = SOUI::SUiApplication::Tr(connected ? L"Connected" : L"Offline", L"mainWindow");
    return state->GetWindowText() == want;
}

bool CSoak::WaitForConnection(bool connected, DWORD bound)
{
    return m_host.WaitFor([&] { return ShowsConnected(connected); }, bound);
}

std::string CSoak::DeviceCycle(int)
{
    // The first cycle creates the device; later cycles plug the same object again.
    if (!m_device) m_device.reset(new CSimUpgradeDevice());
    else m_device->Plug();
    if (!WaitForConnection(true, kConnectBound)) return "the device did not show as connected";
    m_device->Device().Unplug();
    if (!WaitForConnection(false, kRemovalBound)) return "the removal did not show \"Offline\"";
    return std::string();
}

bool CSoak::StatusCaught(SOUI::EventArgs* e)
{
    // Keeps the upgrade's status for the runner thread and stops the event from bubbling, so the
    // main window's handler never acts on it.
    EventFirmwareUpgradeStatu* evt = SOUI::sobj_cast<EventFirmwareUpgradeStatu>(e);
    if (!evt) return false;
    m_bStatusSeen = true;
    m_nStatus = evt->m_nStatu;
    m_strStatusText = evt->m_strMessage.c_str();
    e->bubbleUp = false; // the window's handler does not see it
    return true;
}

std::string CSoak::UpgradeCycle(int cycle)
{
    // The first upgrade cycle shortens the controller's waits and subscribes StatusCaught. These
    // stay in place for every following upgrade cycle.
    if (cycle == 1) {
        m_device.reset(); // the device loop's device has gone
        m_host.OnUi([&] {
            // Short waits; the restarting device keeps the controller's enumeration waiting until
            // it is back on the bus. A long wait for each answer.
            CAudioEffController::Waits waits;
            waits.dwRestartStep = 500;
            waits.dwSettle = 30;
            waits.dwProbeStep = 10;
            waits.dwFinishStep = 10;
            waits.dwLast = 10;
            waits.dwReply = kReplyWait;
            theApp.m_controller.SetWaits(waits);
            if (SOUI::SNotifyCenter* centre = SOUI::SNotifyCenter::getSingletonPtr())
                centre->Subscribe(EventFirmwareUpgradeStatu::EventID, SOUI::Subscriber(&CSoak::StatusCaught, this));
        });
    }
    std::string failed;
    // Each cycle gets a new device object, so the image checks below see only this cycle's
    // transfer.
    std::unique_ptr<CSimUpgradeDevice> device(new CSimUpgradeDevice());
    if (!WaitForConnection(true, kConnectBound)) failed = "the device did not show as connected";
    bool posted = false;
    if (failed.empty()) {
        m_host.OnUi([&] {
            // Cleared on the UI thread just before posting, so a status from the previous cycle
            // cannot count for this one.
            m_bStatusSeen = false;
            posted = theApp.m_controller.PostUpgradeTask() != FALSE;
        });
        if (!posted) failed = "the upgrade was not posted";
    }
    if (failed.empty() && !m_host.WaitFor([&] { return m_bStatusSeen; }, kUpgradeBound)) failed = "no status came";
    if (failed.empty() && m_nStatus != 0) failed = "the upgrade failed: " + Narrow(m_strStatusText);
    if (failed.empty() && !device->ImageComplete()) failed = "the boot loader did not take the whole image";
    if (failed.empty() && device->Image() != PackageImage()) failed = "the boot loader's image is not the package's";
    // Unplugged even after a failure, so the next cycle or loop does not find a device left
    // connected. The removal is awaited only when nothing failed so far.
    device->Device().Unplug();
    if (failed.empty() && !WaitForConnection(false, kRemovalBound)) failed = "the removal did not show \"Offline\"";
    device.reset();
    // After the last upgrade, or the first failure, the default waits are restored and the
    // subscription is removed, because the subscriber refers to this object.
    if (cycle == m_options.upgrades || !failed.empty()) {
        m_host.OnUi([&] {
            theApp.m_controller.SetWaits(CAudioEffController::Waits());
            if (SOUI::SNotifyCenter* centre = SOUI::SNotifyCenter::getSingletonPtr())
                centre->Unsubscribe(EventFirmwareUpgradeStatu::EventID, SOUI::Subscriber(&CSoak::StatusCaught, this));
        });
    }
    return failed;
}

std::string CSoak::MessageBoxCycle(int)
{
    // The upgrade thread's way of reporting a failure with a text.
    EventFirmwareUpgradeStatu* evt = new EventFirmwareUpgradeStatu(nullptr);
    // A non-zero status with a text is what makes the program show its result box. After posting,
    // this function releases its own reference.
    evt->m_nStatu = 1;
    evt->m_strMessage = L"Checksum error";
    SOUI::SNotifyCenter::PostEvent(evt);
    evt->Release();
    CScenarioHost::MessageBoxInfo box;
    if (!m_host.WaitForMessageBox(&box, kWindowBound)) return "the result box did not show";
    m_host.ClickMessageBoxButton(box.hWnd);
    // The handle is copied before the wait, so the closing check looks at this box's window.
    const HWND hBox = box.hWnd;
    if (!m_host.WaitFor([&] { return !IsWindow(hBox); }, kWindowBound)) return "the result box did not close";
    return std::string();
}

std::string CSoak::MenuCycle(int)
{
    m_host.Click(L"btn_menu");
    HWND popup = nullptr;
    const DWORD start = GetTickCount();
    // Polls every 50 ms for the popup until kWindowBound runs out.
    while (!popup && GetTickCount() - start < kWindowBound) {
        popup = FindPopupMenu(m_host);
        if (!popup) Sleep(50);
    }
    if (!popup) return "the menu did not open";
    PostMessageW(popup, WM_KEYDOWN, VK_ESCAPE, 0);
    // The key-up's lParam sets the previous-state and transition bits, as a real key release
    // carries them.
    PostMessageW(popup, WM_KEYUP, VK_ESCAPE, 0xC0000000);
    if (!m_host.WaitFor([&] { return !IsWindow(popup); }, kWindowBound)) return "the menu did not close";
    return std::string();
}

std::string CSoak::LanguageCycle(int cycle)
{
    // Odd cycles switch to English and even ones to Chinese, so every cycle actually changes the
    // language. The change is checked through the caption text.
    const bool english = cycle % 2 == 1;
    const std::wstring caption = english ? L"Firmware Updater" : L"\u56FA\u4EF6\u5347\u7EA7";
    PostMessageW(m_host.MainWindow(), WM_COMMAND, MAKEWPARAM(english ? ID_MENU_LANG_ENG : ID_MENU_LANG_CHS, 0), 0);
    if (!m_host.WaitFor(
            [&] {
                SOUI::SWindow* w = theApp.m_pMainDlg ? theApp.m_pMainDlg->FindChildByName(L"txt_caption") : nullptr;
                return w && caption == w->GetWindowText().c_str();
            },
            kWindowBound))
        return english ? "the texts did not turn English" : "the texts did not turn Chinese";
    return std::string();
}

std::string CSoak::TipCycle(int)
{
    bool shown = false;
    m_host.OnUi([&] {
        RECT rc = {};
        if (theApp.m_pMainDlg) ::GetWindowRect(theApp.m_pMainDlg->m_hWnd, &rc);
        // Centred on the main window. When there is no main window, the rectangle stays zero and
        // the tip goes at the screen origin.
        SOUI::CTipWnd::ShowTip((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2, SOUI::CTipWnd::ANCHOR_CENTER, L"Soak", 20);
        shown = SOUI::g_pTipWnd != nullptr;
    });
    if (!shown) return "the tip did not show";
    // The tip counts as expired once the global tip window pointer has gone back to null.
    if (!m_host.WaitFor([] { return SOUI::g_pTipWnd == nullptr; }, kWindowBound)) return "the tip did not expire";
    return std::string();
}

} // namespace

// Returns 2 for bad options, 0 when the soak passed and 1 when it failed. The runner ends the
// program itself after Run, which lets VarnholdMain return on this thread.
int RunSoakProgram(HINSTANCE hInstance, int argc, wchar_t** argv)
{
    SoakOptions options;
    std::string error;
    if (!ParseOptions(argc, argv, options, error)) {
        fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    CScenarioHost host;
    host.Attach();
    CSoak soak(host, options);
    std::thread runner([&] {
        soak.Run();
        EndProgram(host);
    });
    VarnholdMain(hInstance);
    host.SetProgramEnded();
    runner.join();
    soak.WriteResult();
    return soak.Passed() ? 0 : 1;
}
