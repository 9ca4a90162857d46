#include "Scenarios.h"

#include "App.h"
#include "CrashDump.h"
#include "DeviceManager.h"
#include "DeviceModelTable.h"
#include "DpiScale.h"
#include "ImportPatch.h"
#include "MainDlg.h"
#include "SRicheditMenuDef.h"
#include "SUiApplication.h"
#include "SUiDefs.h"
#include "SWindow.h"
#include "SWndEvents.h"
#include "ShellNotifyIcon.h"
#include "tips/TipWnd.h"
#include "UIEventHandler.h"
#include "UpgradeFrames.h"
#include "WindowShot.h"

#include <dbt.h>

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <cwctype>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Bounds that only keep a scenario that went wrong from waiting for ever: far beyond what the
// program takes on a slow, shared machine. Only a failure waits that long.
const DWORD kStartBound = 120000;  // the window comes up, a device present at the start connects
const DWORD kUpgradeBound = 240000;
const DWORD kReactBound = 60000;   // the window does something it does at once
// How long the program waits for a device's answer (see PrepareScenario): seconds where the
// program waits 200 ms, since a busy machine may take long to deliver an answer the simulated
// device gives at once; longer where the scenario holds an answer back.
const DWORD kReplyWait = 10000;
const DWORD kHeldReplyWait = 60000;

using Step = CSimUpgradeDevice::Step;

std::string U8(const std::wstring& w)
{
    if (w.empty()) return std::string();
    const int n = WideCharToMultiByte(CP_UTF8, 0, w.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.c_str(), -1, &out[0], n, nullptr, nullptr);
    out.resize(static_cast<size_t>(n - 1));
    return out;
}

#define CHECK_EQ_TEXT(host, expected, actual, what) \
    (host).Check((expected) == (actual), std::string(what) + ": expected \"" + U8(expected) + "\", got \"" + U8(actual) + "\"")

// What a failed wait saw: nothing of what it waited for, all the bound long.
std::string NotAfter(DWORD bound)
{
    return ": not so after " + std::to_string(bound) + " ms";
}

// Waits until pred holds (on the UI thread); a failed check says so with the bound.
bool ExpectWithin(CScenarioHost& host, const std::function<bool()>& pred, DWORD bound, const std::string& what)
{
    const bool ok = host.WaitFor(pred, bound);
    host.Check(ok, what + NotAfter(bound));
    return ok;
}

// Shown only once it has been initialised (read on the UI thread).
bool MainWindowShown()
{
    return theApp.m_pMainDlg != nullptr && theApp.m_pMainDlg->IsWindow() && IsWindowVisible(theApp.m_pMainDlg->m_hWnd);
}

bool WaitForWindow(CScenarioHost& host)
{
    return ExpectWithin(host, MainWindowShown, kStartBound, "the main window appears");
}

bool WaitForText(CScenarioHost& host, const wchar_t* name, const std::wstring& text, DWORD bound)
{
    return host.WaitFor(
        [&] {
            SOUI::SWindow* w = theApp.m_pMainDlg ? theApp.m_pMainDlg->FindChildByName(name) : nullptr;
            return w && text == w->GetWindowText().c_str();
        },
        bound);
}

// Waits until the control shows the text; a failed check says what it showed instead.
bool ExpectText(CScenarioHost& host, const wchar_t* name, const std::wstring& text, DWORD bound, const std::string& what)
{
    if (WaitForText(host, name, text, bound)) return true;
    host.Check(false, what + ": expected \"" + U8(text) + "\", the window shows \"" + U8(host.Text(name)) + "\" after " +
                          std::to_string(bound) + " ms");
    return false;
}

// A text as the main window shows it in the current language.
std::wstring Shown(CScenarioHost& host, const wchar_t* source)
{
    std::wstring text;
    host.OnUi([&] { text = SOUI::SUiApplication::Tr(source, L"mainWindow").c_str(); });
    return text;
}

bool WaitForConnected(CScenarioHost& host, DWORD bound = kStartBound, const std::string& what = "the device shows as connected")
{
    return ExpectText(host, L"dev_connect_state", Shown(host, L"Connected"), bound, what) &&
           ExpectWithin(host, [] { return theApp.m_pMainDlg && theApp.m_controller.IsDeviceConnected(); }, bound,
                        what + ": the controller holds the device");
}

bool WaitForProgramEnd(CScenarioHost& host, DWORD bound)
{
    const DWORD start = GetTickCount();
    while (!host.ProgramEnded() && GetTickCount() - start < bound) Sleep(50);
    return host.ProgramEnded();
}

bool ExpectProgramEnd(CScenarioHost& host, DWORD bound, const std::string& what)
{
    const bool ended = WaitForProgramEnd(host, bound);
    host.Check(ended, what + ": the program still runs after " + std::to_string(bound) + " ms");
    return ended;
}

// A message box that did not come.
std::string NoBox(const std::string& what, DWORD bound)
{
    return what + ": none after " + std::to_string(bound) + " ms";
}

int MaxSeen(const std::vector<int>& seen)
{
    int m = -1;
    for (int v : seen) m = v > m ? v : m;
    return m;
}

// The upgrade's success box: its text, then OK, after which the program ends. whileShown, when
// given, runs while the box is up.
void ExpectSuccessBoxThenEnd(CScenarioHost& host, const char* endsWhat, const std::function<void()>& whileShown = nullptr)
{
    CScenarioHost::MessageBoxInfo box;
    if (!host.WaitForMessageBox(&box, kUpgradeBound)) {
        host.Check(false, NoBox("a message box reports the upgrade's end", kUpgradeBound));
        return;
    }
    CHECK_EQ_TEXT(host, std::wstring(L"Firmware Upgrade Success"), box.text, "message box text");
    if (whileShown) whileShown();
    host.ClickMessageBoxButton(box.hWnd);
    ExpectProgramEnd(host, kReactBound, endsWhat);
}

// Starts the upgrade with the boot loader holding back its answer at the step; true once the
// upgrade stands there.
bool StartUpgradeHeldAt(CScenarioHost& host, ScenarioDevices& devices, Step step, const char* what)
{
    devices.device->HoldAnswer(step);
    host.Click(L"btn_upgrade");
    const bool held = devices.device->WaitUntilHeld(kUpgradeBound);
    host.Check(held, what + NotAfter(kUpgradeBound));
    return held;
}

// Lets the held answer go: the upgrade runs on from where it stood to its success box, after
// which the program ends, and the boot loader holds the whole image.
void ExpectHeldUpgradeCompletes(CScenarioHost& host, ScenarioDevices& devices, const char* endsWhat,
                                const char* wentOnWhat, const std::function<void()>& whileShown = nullptr)
{
    const int before = MaxSeen(host.SeenProgress());
    devices.device->ReleaseAnswer();
    ExpectSuccessBoxThenEnd(host, endsWhat, whileShown);
    host.Check(MaxSeen(host.SeenProgress()) > before, wentOnWhat);
    host.Check(devices.device->ImageComplete(), "the boot loader has taken the whole image");
    host.Check(devices.device->Image() == PackageImage(), "the boot loader holds the package's image");
}

void ExpectOfflineDisplay(CScenarioHost& host)
{
    CHECK_EQ_TEXT(host, std::wstring(L"Offline"), host.Text(L"dev_connect_state"), "connection text");
    host.Check(!host.IsEnabled(L"btn_upgrade"), "start button disabled while offline");
    host.Check(!host.IsEnabled(L"upgrade_progress"), "progress bar disabled while offline");
    host.Check(!host.IsEnabled(L"dev_version_text"), "version text disabled while offline");
}

// --- scenarios ---

void OfflineThenArrival(CScenarioHost& host, ScenarioDevices& devices, const ScenarioOptions&)
{
    if (WaitForWindow(host)) {
        const HICON icon = reinterpret_cast<HICON>(SendMessageW(host.MainWindow(), WM_GETICON, ICON_BIG, 0));
        host.Check(icon != nullptr, "the window has its big icon");
        ExpectOfflineDisplay(host);
        // "Offline" blinks: hidden and shown in turn every 1.5 s.
        bool seenShown = false, seenHidden = false;
        host.WaitFor(
            [&] {
                (host.IsVisible(L"dev_connect_state") ? seenShown : seenHidden) = true;
                return seenShown && seenHidden;
            },
            kReactBound);
        host.Check(seenShown && seenHidden, "\"Offline\" blinks");
        std::wstring version;
        host.OnUi([&] { version = theApp.m_controller.GetFirmwareVersionText().c_str(); });
        CHECK_EQ_TEXT(host, version, host.Text(L"dev_version_text"), "version text");
        host.Check(version.find(L"  V") != std::wstring::npos, "version text reads \"<name>  V<version>\"");

        // The device is plugged in: Windows reports the arrival, the window connects.
        devices.device.reset(new CSimUpgradeDevice());
        if (WaitForConnected(host)) {
            host.Check(host.IsVisible(L"dev_connect_state"), "\"Connected\" is shown");
            host.Check(host.IsEnabled(L"btn_upgrade"), "start button enabled once connected");
            host.Check(host.IsEnabled(L"upgrade_progress"), "progress bar enabled once connected");
            host.Check(host.IsEnabled(L"dev_version_text"), "version text enabled once connected");
            COLORREF cr = 0;
            host.OnUi([&] {
                if (SOUI::SWindow* w = theApp.m_pMainDlg->FindChildByName(L"dev_connect_state")) cr = w->GetStyle().m_crText[0];
            });
            host.Check(cr == 0xFF00FF00, "\"Connected\" in green");
        }
        // ... and pulled out again.
        devices.device->Device().Unplug();
        ExpectText(host, L"dev_connect_state", L"Offline", kReactBound, "removal shows \"Offline\" again");
        ExpectWithin(host, [] { return !theApp.m_controller.IsDeviceConnected(); }, kReactBound, "removal closes the device");
        host.Check(!host.IsEnabled(L"btn_upgrade"), "start button disabled after removal");
        host.Click(L"btn_close");
        const bool ended = WaitForProgramEnd(host, kReactBound);
        host.Check(ended, "the close button ends the program");
        ICONINFO info = {};
        const bool iconAlive = ended && icon && GetIconInfo(icon, &info);
        if (iconAlive) {
            DeleteObject(info.hbmColor);
            DeleteObject(info.hbmMask);
        }
        host.Check(!iconAlive, "the window's icon is destroyed with it");
    }
    EndProgram(host);
}

void UpgradeSuccess(CScenarioHost& host, ScenarioDevices& devices, const ScenarioOptions&)
{
    if (WaitForWindow(host) && WaitForConnected(host)) {
        host.Click(L"btn_upgrade");
        ExpectWithin(host, [] { return theApp.m_controller.IsUpgrading() != FALSE; }, kReactBound, "the upgrade starts");
        host.Check(!host.IsEnabled(L"btn_upgrade"), "start button disabled during the upgrade");
        CScenarioHost::MessageBoxInfo box;
        if (host.WaitForMessageBox(&box, kUpgradeBound)) {
            CHECK_EQ_TEXT(host, std::wstring(L"Prompt"), box.title, "message box title");
            CHECK_EQ_TEXT(host, std::wstring(L"Firmware Upgrade Success"), box.text, "message box text");
            host.Check(host.Progress() == 100, "the progress bar stands at 100");
            const std::vector<int> seen = host.SeenProgress();
            bool rising = true;
            for (size_t i = 1; i < seen.size(); ++i) rising = rising && seen[i] >= seen[i - 1];
            host.Check(rising && seen.size() >= 4, "the progress bar rises step by step to 100");
            host.Check(devices.device->ImageComplete(), "the boot loader has taken the whole image");
            host.ClickMessageBoxButton(box.hWnd);
            ExpectProgramEnd(host, kReactBound, "the program closes after the success message");
        } else {
            host.Check(false, NoBox("a message box reports the upgrade's end", kUpgradeBound));
        }
        host.Check(devices.device->CurrentLife() == CSimUpgradeDevice::Life::BootLoader, "the device ran its boot loader");
        host.Check(devices.device->Image() == PackageImage(), "the boot loader holds the package's image");
    }
    EndProgram(host);
}

void UpgradeFailure(CScenarioHost& host, ScenarioDevices& devices, const ScenarioOptions&)
{
    if (WaitForWindow(host) && WaitForConnected(host)) {
        host.Click(L"btn_upgrade");
        CScenarioHost::MessageBoxInfo box;
        if (host.WaitForMessageBox(&box, kUpgradeBound)) {
            CHECK_EQ_TEXT(host, std::wstring(L"Prompt"), box.title, "message box title");
            CHECK_EQ_TEXT(host, std::wstring(L"Checksum error"), box.text, "failure text");
            host.ClickMessageBoxButton(box.hWnd);
            ExpectWithin(host, [] { return !theApp.m_controller.IsUpgrading(); }, kReactBound, "the upgrade has ended");
            host.Check(!host.ProgramEnded(), "the program keeps running after a failure");
            host.Check(host.Progress() == 0, "the progress bar is back at 0");
            WaitForConnected(host, kReactBound, "the device shows as connected again");
            ExpectWithin(host, [] {
                SOUI::SWindow* b = theApp.m_pMainDlg ? theApp.m_pMainDlg->FindChildByName(L"btn_upgrade") : nullptr;
                return b && !b->IsDisabled(TRUE);
            }, kReactBound, "the start button comes back");
        } else {
            host.Check(false, NoBox("a message box reports the failure", kUpgradeBound));
        }
        host.Check(!devices.device->ImageComplete(), "no image was completed");
    }
    EndProgram(host);
}

void RemovalDuringUpgrade(CScenarioHost& host, ScenarioDevices& devices, const ScenarioOptions&)
{
    if (WaitForWindow(host) && WaitForConnected(host)) {
        // Pulled while a data frame waits for its answer: whether the program has stopped
        // waiting by then or not, the image cannot be complete.
        StartUpgradeHeldAt(host, devices, Step::MiddleData, "the data frames are under way");
        devices.device->Device().Unplug();
        devices.device->ReleaseAnswer();
        CScenarioHost::MessageBoxInfo box;
        if (host.WaitForMessageBox(&box, kUpgradeBound)) {
            host.Check(box.text != L"Firmware Upgrade Success", "no success is reported for a pulled cable");
            host.Check(!box.text.empty(), "the failure has a text");
            host.Note("failure text: " + U8(box.text));
            host.ClickMessageBoxButton(box.hWnd);
            ExpectText(host, L"dev_connect_state", L"Offline", kReactBound, "the window shows \"Offline\"");
            host.Check(!host.ProgramEnded(), "the program keeps running");
        } else {
            host.Check(false, NoBox("a message box reports the failure", kUpgradeBound));
        }
        host.Check(!devices.device->ImageComplete(), "no image was completed");
    }
    EndProgram(host);
}

void CloseDuringUpgrade(CScenarioHost& host, ScenarioDevices& devices, const ScenarioOptions&)
{
    if (WaitForWindow(host) && WaitForConnected(host)) {
        // The boot loader keeps its answer to a data frame back: the upgrade stands there.
        HWND main = host.MainWindow();
        if (StartUpgradeHeldAt(host, devices, Step::MiddleData, "the data frames are under way")) {
            PostMessageW(main, UM_RESTART, 0, 0);
            PostMessageW(main, WM_CLOSE, 0, 0);
            host.Click(L"btn_close");
            host.Check(host.Flush(), "the window has handled the restart and the closes");
            bool pending = false;
            host.OnUi([&] { pending = theApp.m_pMainDlg && theApp.m_pMainDlg->Handler().IsClosePending(); });
            host.Check(IsWindow(main) && IsWindowVisible(main) && !host.ProgramEnded(),
                       "the window stays while the upgrade runs (close and restart wait)");
            host.Check(pending, "the close waits for the upgrade's end");
            host.Check(devices.device->IsHeld(), "the upgrade still stood at the held frame");
        }
        ExpectHeldUpgradeCompletes(host, devices, "the deferred close ends the program",
                                   "the upgrade went on after the close");
    }
    devices.device->ReleaseAnswer();
    EndProgram(host);
}

// ShutdownBlockReasonCreate and ShutdownBlockReasonDestroy as the program finds them in user32
// through GetProcAddress, recorded and answered here (Wine's are stubs, which would show nothing).
struct ReasonCall
{
    bool create;
    HWND hWnd;
    DWORD thread;
    std::wstring text;
};
std::mutex g_reasonLock;
std::vector<ReasonCall> g_reasonCalls;
FARPROC(WINAPI* g_realGetProcAddress)(HMODULE, LPCSTR) = nullptr;

BOOL WINAPI RecordingReasonCreate(HWND hWnd, LPCWSTR text)
{
    std::lock_guard<std::mutex> lock(g_reasonLock);
    g_reasonCalls.push_back({true, hWnd, GetCurrentThreadId(), text ? text : L"(null)"});
    return TRUE;
}

BOOL WINAPI RecordingReasonDestroy(HWND hWnd)
{
    std::lock_guard<std::mutex> lock(g_reasonLock);
    g_reasonCalls.push_back({false, hWnd, GetCurrentThreadId(), std::wstring()});
    return TRUE;
}

FARPROC WINAPI WatchingGetProcAddress(HMODULE module, LPCSTR name)
{
    if (HIWORD(reinterpret_cast<ULONG_PTR>(name)) != 0 && module == GetModuleHandleW(L"user32.dll")) {
        if (strcmp(name, "ShutdownBlockReasonCreate") == 0)
            return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(&RecordingReasonCreate));
        if (strcmp(name, "ShutdownBlockReasonDestroy") == 0)
            return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(&RecordingReasonDestroy));
    }
    return g_realGetProcAddress(module, name);
}

std::vector<ReasonCall> ReasonCalls()
{
    std::lock_guard<std::mutex> lock(g_reasonLock);
    return g_reasonCalls;
}

// The calls so far are exactly a create of the reason for the window on its thread, with that
// text, followed by a destroy when destroyed is set.
void ExpectReasonCalls(CScenarioHost& host, HWND main, DWORD uiThread, const std::wstring& text, bool destroyed,
                       const std::string& when)
{
    const std::vector<ReasonCall> calls = ReasonCalls();
    host.Check(calls.size() == (destroyed ? 2u : 1u), when + ": " + std::to_string(calls.size()) +
                                                          " calls of the reason, expected " +
                                                          (destroyed ? "a create and a destroy" : "one create"));
    if (calls.empty()) return;
    host.Check(calls[0].create && calls[0].hWnd == main && calls[0].thread == uiThread,
               when + ": the reason is created for the main window on its thread");
    CHECK_EQ_TEXT(host, text, calls[0].text, when + ": the reason");
    if (destroyed && calls.size() == 2)
        host.Check(!calls[1].create && calls[1].hWnd == main && calls[1].thread == uiThread,
                   when + ": the reason is destroyed for the main window on its thread");
}

// Lets the held answer go: the upgrade runs on from where it stood and fails, the failure box
// shows the text and the program keeps running. whileShown, when given, runs while the box is up.
void ExpectHeldUpgradeFails(CScenarioHost& host, ScenarioDevices& devices, const std::wstring& text,
                            const std::function<void()>& whileShown = nullptr)
{
    devices.device->ReleaseAnswer();
    CScenarioHost::MessageBoxInfo box;
    if (host.WaitForMessageBox(&box, kUpgradeBound)) {
        CHECK_EQ_TEXT(host, text, box.text, "failure text");
        if (whileShown) whileShown();
        host.ClickMessageBoxButton(box.hWnd);
        ExpectWithin(host, [] { return !theApp.m_controller.IsUpgrading(); }, kReactBound, "the upgrade has ended");
        host.Check(host.Flush() && !host.ProgramEnded(), "the program keeps running after a failure");
    } else {
        host.Check(false, NoBox("a message box reports the failure", kUpgradeBound));
    }
}

// Windows asks whether the session may end (a log-off, shutdown or restart): outside an upgrade
// the program lets it; while the transfer runs it says no, gives Windows its reason once (in the
// window's language at that moment: Chinese, switched to for the refusals only) and stays. The
// transfer then ends as kEnd makes it end at its last data frame: None, the upgrade completes;
// WrongReply, the boot loader answers a checksum error; Unplug, the device leaves the bus in the
// middle of the frame. However it ends, once the result is there the reason is withdrawn and the
// session may end, while the result box is still up; after a failure the program runs on, and
// gives no reason again.
template <CSimUpgradeDevice::FaultKind kEnd>
void SessionEndDuringUpgrade(CScenarioHost& host, ScenarioDevices& devices, const ScenarioOptions&)
{
    using FaultKind = CSimUpgradeDevice::FaultKind;
    g_realGetProcAddress = reinterpret_cast<FARPROC(WINAPI*)(HMODULE, LPCSTR)>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "GetProcAddress")));
    CImportPatch lookup(nullptr, "kernel32.dll", "GetProcAddress", reinterpret_cast<void*>(&WatchingGetProcAddress));
    host.Check(g_realGetProcAddress && lookup.Active(), "the program's GetProcAddress can be watched");
    if (WaitForWindow(host) && WaitForConnected(host)) {
        HWND main = host.MainWindow();
        const DWORD uiThread = GetWindowThreadProcessId(main, nullptr);
        host.Check(SendMessageW(main, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF) != FALSE,
                   "outside an upgrade the session may end");
        SendMessageW(main, WM_ENDSESSION, FALSE, ENDSESSION_LOGOFF); // another program said no
        host.Check(ReasonCalls().empty(), "outside an upgrade no reason is given");
        if (kEnd != FaultKind::None) {
            CSimUpgradeDevice::Fault fault;
            fault.step = Step::LastData;
            fault.kind = kEnd;
            fault.reply = SimBytes(ChecksumError, sizeof(ChecksumError)); // WrongReply
            fault.atReport = 1;                                           // Unplug
            devices.device->SetFault(fault);
        }
        const std::wstring chinese = L"\u56FA\u4EF6\u5347\u7EA7\u6B63\u5728\u8FDB\u884C\u4E2D";
        if (StartUpgradeHeldAt(host, devices, Step::MiddleData, "the data frames are under way")) {
            SendMessageW(main, WM_COMMAND, MAKEWPARAM(ID_MENU_LANG_CHS, 0), 0);
            for (LPARAM why : {static_cast<LPARAM>(0), static_cast<LPARAM>(ENDSESSION_LOGOFF)})
                host.Check(SendMessageW(main, WM_QUERYENDSESSION, 0, why) == FALSE,
                           "while the upgrade runs the session may not end");
            SendMessageW(main, WM_ENDSESSION, FALSE, 0); // the session end has been called off
            SendMessageW(main, WM_COMMAND, MAKEWPARAM(ID_MENU_LANG_ENG, 0), 0);
            host.Check(host.Flush(), "the window has handled the session messages");
            host.Check(IsWindow(main) && IsWindowVisible(main) && !host.ProgramEnded(), "the window stays");
            host.Check(devices.device->IsHeld(), "the upgrade still stood at the held frame");
            ExpectReasonCalls(host, main, uiThread, chinese, false, "after two refusals");
        }
        const auto whileShown = [&] {
            ExpectReasonCalls(host, main, uiThread, chinese, true, "once the result has arrived");
            host.Check(SendMessageW(main, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF) != FALSE,
                       "once the transfer has ended the session may end, its result box still up");
            SendMessageW(main, WM_ENDSESSION, FALSE, ENDSESSION_LOGOFF);
        };
        if (kEnd == FaultKind::None) {
            ExpectHeldUpgradeCompletes(host, devices, "the program ends after the upgrade's success", "the upgrade went on",
                                       whileShown);
        } else {
            ExpectHeldUpgradeFails(host, devices, kEnd == FaultKind::WrongReply ? L"Checksum error" : L"Firmware Upgrade Failed",
                                   whileShown);
            host.Check(SendMessageW(main, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF) != FALSE,
                       "after the failure the session may end");
            SendMessageW(main, WM_ENDSESSION, FALSE, ENDSESSION_LOGOFF);
        }
        ExpectReasonCalls(host, main, uiThread, chinese, true, "at the end");
    }
    devices.device->ReleaseAnswer();
    EndProgram(host);
}

// A close in the moment between the end of the run and the window hearing its result: the
// controller has cleared its flag, the status is still on its way.
void CloseAsTheUpgradeEnds(CScenarioHost& host, ScenarioDevices& devices, const ScenarioOptions&)
{
    if (WaitForWindow(host) && WaitForConnected(host)) {
        StartUpgradeHeldAt(host, devices, Step::LastData, "the last data frame has gone out");
        HWND main = host.MainWindow();
        bool ended = false, alive = false, linkKept = false, sessionKept = false;
        // On the UI thread, so the status cannot be delivered before the close is handled. A
        // resume from sleep at that moment must not touch the link either, and the session may
        // not end before the result has arrived.
        host.OnUi(
            [&] {
                devices.device->ReleaseAnswer();
                const DWORD start = GetTickCount();
                while (theApp.m_controller.IsUpgrading() && GetTickCount() - start < kUpgradeBound / 2) Sleep(5);
                ended = !theApp.m_controller.IsUpgrading();
                sessionKept = SendMessageW(main, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF) == FALSE;
                SendMessageW(main, WM_ENDSESSION, FALSE, ENDSESSION_LOGOFF);
                const std::shared_ptr<CProtocol> link = theApp.m_pDeviceManager->GetProtocol();
                SendMessageW(main, WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC, 0);
                linkKept = link && theApp.m_pDeviceManager->GetProtocol() == link;
                SendMessageW(main, WM_CLOSE, 0, 0);
                alive = IsWindow(main) != FALSE;
            },
            kUpgradeBound);
        host.Check(ended, "the run has ended");
        host.Check(linkKept, "the window leaves the link alone until the result has been handled");
        host.Check(sessionKept, "the session may not end before the result has arrived");
        host.Check(alive, "the window stays until the upgrade's result has been shown");
        ExpectSuccessBoxThenEnd(host, "the deferred close ends the program");
        host.Check(devices.device->ImageComplete(), "the boot loader has taken the whole image");
    }
    devices.device->ReleaseAnswer();
    EndProgram(host);
}

// The run fails after the switch to the boot loader while another program is in front: the
// result box still belongs to the main window, which stays disabled under it, and a second run
// started after the box has gone succeeds.
void FailureInTheBackground(CScenarioHost& host, ScenarioDevices& devices, const ScenarioOptions&)
{
    if (WaitForWindow(host) && WaitForConnected(host)) {
        HWND main = host.MainWindow();
        {
            CForegroundWindow other;
            HWND active = nullptr;
            host.OnUi([&] { active = GetActiveWindow(); });
            host.Check(active != main, "another window is in front of the program");
            host.Click(L"btn_upgrade");
            CScenarioHost::MessageBoxInfo box;
            if (host.WaitForMessageBox(&box, kUpgradeBound)) {
                CHECK_EQ_TEXT(host, std::wstring(L"Checksum error"), box.text, "failure text");
                host.Check(GetWindow(box.hWnd, GW_OWNER) == main, "the main window owns the box");
                host.Check(!IsWindowEnabled(main), "the main window is disabled while the box is up");
                host.ClickMessageBoxButton(box.hWnd);
                ExpectWithin(host, [&] { return IsWindowEnabled(main) != FALSE && !host.FindMessageBox().hWnd; }, kReactBound,
                             "the main window is enabled again once the box has gone");
            } else {
                host.Check(false, NoBox("a message box reports the failure", kUpgradeBound));
            }
        }
        devices.device->ClearFault();
        WaitForConnected(host, kReactBound, "the boot loader shows as connected");
        ExpectWithin(host, [] {
            SOUI::SWindow* b = theApp.m_pMainDlg ? theApp.m_pMainDlg->FindChildByName(L"btn_upgrade") : nullptr;
            return b && !b->IsDisabled(TRUE);
        }, kReactBound, "the start button comes back");
        host.Click(L"btn_upgrade");
        ExpectSuccessBoxThenEnd(host, "the program closes after the second run's success message");
        host.Check(devices.device->ImageComplete(), "the boot loader has taken the whole image");
    }
    EndProgram(host);
}

// Waits until something else (the test driver) closes the program.
void Idle(CScenarioHost& host, ScenarioDevices&, const ScenarioOptions&)
{
    // The driver finds the window on its own and may close or restart the program as soon as it
    // shows, before this thread has had its look: the program's end then stands for the window.
    const DWORD start = GetTickCount();
    bool shown = false;
    while (!shown && !host.ProgramEnded() && GetTickCount() - start < kStartBound) {
        host.OnUi([&] { shown = MainWindowShown(); });
        if (!shown) Sleep(50);
    }
    host.Check(shown || host.ProgramEnded(), "the main window appears" + NotAfter(kStartBound));
    ExpectProgramEnd(host, 600000, "the program was closed"); // the test driver's bounds end it sooner
    EndProgram(host);
}

void ExpectTexts(CScenarioHost& host, bool english)
{
    CHECK_EQ_TEXT(host, std::wstring(english ? L"Firmware Updater" : L"\u56FA\u4EF6\u5347\u7EA7"), host.Text(L"txt_caption"),
                  "caption text");
    CHECK_EQ_TEXT(host, std::wstring(english ? L"Start" : L"\u5F00\u59CB\u5347\u7EA7"), host.Text(L"btn_upgrade"),
                  "start button text");
    CHECK_EQ_TEXT(host, std::wstring(english ? L"Connected" : L"\u5DF2\u8FDE\u63A5"), host.Text(L"dev_connect_state"),
                  "connection text");
}

std::string SettingsBytes()
{
    std::string out;
    const std::wstring path = theApp.SettingsPath();
    FILE* f = _wfopen(path.c_str(), L"rb");
    if (!f) return out;
    char buf[512];
    size_t n;
    while ((n = fread(buf, 1, sizeof(buf), f)) > 0) out.append(buf, n);
    fclose(f);
    return out;
}

void Key(HWND h, UINT vk)
{
    PostMessageW(h, WM_KEYDOWN, vk, 0);
    PostMessageW(h, WM_KEYUP, vk, 0xC0000000);
    Sleep(150);
}

// Opens the main menu with its button and picks a language in the "Language" sub-menu with
// the keyboard: the first item opens the sub-menu, whose first item is Chinese and second English.
void ChooseLanguage(CScenarioHost& host, int id)
{
    host.Click(L"btn_menu");
    HWND popup = nullptr;
    const DWORD start = GetTickCount();
    while (!popup && GetTickCount() - start < kReactBound) {
        Sleep(100);
        popup = FindPopupMenu(host);
    }
    host.Check(popup != nullptr, "the menu button opens the main menu");
    if (!popup) return;
    Key(popup, VK_DOWN);  // "Language"
    Key(popup, VK_RIGHT); // its sub-menu, first item highlighted
    if (id == ID_MENU_LANG_ENG) Key(popup, VK_DOWN);
    Key(popup, VK_RETURN);
    ExpectWithin(host, [&] { return !IsWindowVisible(popup); }, kReactBound, "the menu closes after the choice");
}

void LanguageSwitch(CScenarioHost& host, ScenarioDevices&, const ScenarioOptions&)
{
    if (WaitForWindow(host) && ExpectText(host, L"dev_connect_state", L"\u5DF2\u8FDE\u63A5", kStartBound, "the device shows as connected")) {
        ExpectTexts(host, false);
        ChooseLanguage(host, ID_MENU_LANG_ENG);
        ExpectText(host, L"txt_caption", L"Firmware Updater", kReactBound, "the texts turn English");
        ExpectTexts(host, true);
        const std::string english = "\xEF\xBB\xBF[Config]\r\nLang = 1\r\n";
        host.Check(SettingsBytes() == english, "config.ini holds Lang = 1");
        ChooseLanguage(host, ID_MENU_LANG_CHS);
        ExpectText(host, L"txt_caption", L"\u56FA\u4EF6\u5347\u7EA7", kReactBound, "the texts turn Chinese again");
        ExpectTexts(host, false);
        host.Check(SettingsBytes() == "\xEF\xBB\xBF[Config]\r\nLang = 0\r\n", "config.ini holds Lang = 0");
        // An accelerator-style command or another id changes nothing.
        PostMessageW(host.MainWindow(), WM_COMMAND, MAKEWPARAM(ID_MENU_LANG_ENG, 1), 0);
        PostMessageW(host.MainWindow(), WM_COMMAND, MAKEWPARAM(65535, 0), 0);
        host.Check(host.Flush(), "the window has handled the commands");
        ExpectTexts(host, false);
    }
    EndProgram(host);
}

// Started with a damaged or unreadable config.ini: the defaults hold.
void Defaults(CScenarioHost& host, ScenarioDevices&, const ScenarioOptions&)
{
    if (WaitForWindow(host) && ExpectText(host, L"dev_connect_state", L"\u5DF2\u8FDE\u63A5", kStartBound, "the device shows as connected")) {
        int lang = -1;
        host.OnUi([&] { lang = theApp.m_nLang; });
        host.Check(lang == 0, "the language defaults to Chinese");
        ExpectTexts(host, false);
    }
    EndProgram(host);
}

// Started while another program held config.ini open without sharing: the file could not be read,
// so the program runs with the defaults; once the file is free again a language switch changes
// only its own key in what the file holds.
void SettingsHeldAtStart(CScenarioHost& host, ScenarioDevices&, const ScenarioOptions&)
{
    if (WaitForWindow(host) && ExpectText(host, L"dev_connect_state", L"\u5DF2\u8FDE\u63A5", kStartBound, "the device shows as connected")) {
        int lang = -1;
        host.OnUi([&] { lang = theApp.m_nLang; });
        host.Check(lang == 0, "the language defaults to Chinese while the file cannot be read");
        const std::wstring path = theApp.SettingsPath();
        bool free = false;
        for (int i = 0; i < 600 && !free; ++i) { // the test lets go once the window is up
            HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                   nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
            free = h != INVALID_HANDLE_VALUE;
            if (free) CloseHandle(h);
            else Sleep(50);
        }
        host.Check(free, "config.ini is released by the test");
        // The menu's choice as it reaches the main window (the menu itself is driven elsewhere).
        PostMessageW(host.MainWindow(), WM_COMMAND, MAKEWPARAM(ID_MENU_LANG_ENG, 0), 0);
        ExpectText(host, L"txt_caption", L"Firmware Updater", kReactBound, "the texts turn English");
        const std::string kept = "\xEF\xBB\xBF[Config]\r\nShowTime = 250\r\nLang = 1\r\n\r\n\r\n[Other]\r\nx = 7\r\n";
        host.Check(SettingsBytes() == kept, "the switch to English keeps the other keys: " + SettingsBytes());
        PostMessageW(host.MainWindow(), WM_COMMAND, MAKEWPARAM(ID_MENU_LANG_CHS, 0), 0);
        ExpectText(host, L"txt_caption", L"\u56FA\u4EF6\u5347\u7EA7", kReactBound, "the texts turn Chinese");
        const std::string chinese = "\xEF\xBB\xBF[Config]\r\nShowTime = 250\r\nLang = 0\r\n\r\n\r\n[Other]\r\nx = 7\r\n";
        host.Check(SettingsBytes() == chinese, "the switch to Chinese changes only Lang: " + SettingsBytes());
    }
    EndProgram(host);
}

void Screenshots(CScenarioHost& host, ScenarioDevices&, const ScenarioOptions& options)
{
    SetCursorPos(0, 0); // away from where the window appears: no control may show its hover look
    if (WaitForWindow(host) && WaitForConnected(host)) {
        int lang = 0;
        host.OnUi([&] { lang = theApp.m_nLang; });
        const std::wstring tag = lang ? L"en" : L"cn";
        for (int scale : {100, 150}) {
            if (scale != 100) {
                // Windows reports 144 dpi for the window.
                HWND main = host.MainWindow();
                RECT suggested = {0, 0, 10, 10};
                SendMessageW(main, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
            }
            host.Check(host.Flush(), "the window has drawn itself"); // its repaint is a posted message
            const std::wstring file = options.outDir + L"\\main_" + tag + L"_" + std::to_wstring(scale) + L".png";
            CheckMainWindowShot(host, scale, lang != 0, file);
        }
    }
    EndProgram(host);
}

// --- start-up globals and tables ---

void ExpectEntryState(CScenarioHost& host, const EntryState& e)
{
    host.Check(e.dpiScale == 100, "the scale is 100 when the entry point begins");
    host.Check(e.deviceModels == 0, "the device-model table is empty when the entry point begins");
    host.Check(e.crashDumpCsidl == -1 && !e.crashDumpInstalled && !e.dbgHelpLoaded,
               "the crash-dump record holds its start values when the entry point begins");
    host.Check(e.mutexNamed && !e.mutexHandle, "the single-instance object holds its name but no handle");
}

// The table's rows as text (on the UI thread, which owns the table).
std::vector<std::wstring> DescribeModels()
{
    std::vector<std::wstring> rows;
    for (const DeviceModelInfo& r : GetDeviceModelTable()) {
        wchar_t line[200];
        swprintf(line, 200, L"%ls %d %d %ls [%ls] %04X %04X", r.m_strModel.c_str(), r.m_nCountA, r.m_nCountB,
                 r.m_strSkin.c_str(), r.m_strReserved.c_str(), r.m_nPid, r.m_nVid);
        rows.push_back(line);
    }
    return rows;
}

void ExpectModels(CScenarioHost& host, const std::vector<std::wstring>& rows, size_t count, const std::string& when)
{
    static const wchar_t* const kRows[] = {
        L"Tarnwick 6 4 skin_varnhold_device_4_6 [] 1220 1397",
        L"Olvessa 8 6 skin_varnhold_device_6_8 [] 1220 1397",
        L"Brindemar 10 6 skin_varnhold_device_6_10 [] 1220 1397",
        L"Feldquist 12 12 skin_varnhold_device_12_12 [] 1220 1397",
        L"Hovrath 16 16 skin_varnhold_device_16_16 [] 1220 1397",
    };
    host.Check(rows.size() == count, when + ": " + std::to_string(count) + " rows, got " + std::to_string(rows.size()));
    for (size_t i = 0; i < rows.size() && i < count; ++i)
        CHECK_EQ_TEXT(host, std::wstring(kRows[i % 5]), rows[i], when + ": row " + std::to_string(i + 1));
}

// The handler of the main window (UI thread).
CUIEventHandler& Handler()
{
    return theApp.m_pMainDlg->Handler();
}

// Runs ShowConnectError on the UI thread without waiting for it; its result lands in the
// returned value (-1 until it has returned). Another window of the program is active meanwhile,
// so that a box which took the active window for its owner would not belong to the main window.
std::shared_ptr<std::atomic<int>> PostShowConnectError(CScenarioHost& host)
{
    auto result = std::make_shared<std::atomic<int>>(-1);
    host.PostUi([result] {
        HWND other = CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"other", WS_POPUP | WS_VISIBLE, 0, 0, 40, 40, nullptr,
                                     nullptr, GetModuleHandleW(nullptr), nullptr);
        SetActiveWindow(other);
        *result = theApp.m_pMainDlg ? Handler().ShowConnectError() : -2;
        DestroyWindow(other);
    });
    return result;
}

void ExpectConnectError(CScenarioHost& host, const std::wstring& text, const std::string& what)
{
    std::shared_ptr<std::atomic<int>> result = PostShowConnectError(host);
    CScenarioHost::MessageBoxInfo box;
    if (!host.WaitForMessageBox(&box, kReactBound)) {
        host.Check(false, NoBox(what + ": a message box says why no device is connected", kReactBound));
        return;
    }
    CHECK_EQ_TEXT(host, std::wstring(L"Prompt"), box.title, what + ": message box title");
    CHECK_EQ_TEXT(host, text, box.text, what + ": message box text");
    host.Check(GetWindow(box.hWnd, GW_OWNER) == host.MainWindow(), what + ": the box belongs to the main window");
    host.ClickMessageBoxButton(box.hWnd);
    host.Check(host.WaitFor([&] { return *result != -1; }, kReactBound) && *result == IDOK,
               what + ": the box's answer is returned (got " + std::to_string(result->load()) + ")");
    bool connected = true;
    host.OnUi([&] { connected = theApp.m_controller.IsDeviceConnected() != FALSE; });
    host.Check(!connected, what + ": nothing is connected");
}

// The start-up globals, the device-model table and what the user-interface start-up leaves;
// then the handler's device-lost and connect-error operations with the device connected.
void StartupState(CScenarioHost& host, ScenarioDevices&, const ScenarioOptions& options)
{
    ExpectEntryState(host, options.entry);
    if (WaitForWindow(host) && WaitForConnected(host)) {
        std::vector<std::wstring> rows;
        host.OnUi([&] { rows = DescribeModels(); });
        ExpectModels(host, rows, 5, "after start-up");
        // A second fill appends the same rows again.
        host.OnUi([&] {
            InitDeviceModelTable();
            rows = DescribeModels();
        });
        ExpectModels(host, rows, 10, "after a second fill");

        std::wstring tipLayout, editMenuContext;
        host.OnUi([&] {
            tipLayout = SOUI::g_strTipWndLayout.c_str();
            editMenuContext = SOUI::SRicheditMenuDef::getSingleton().GetMenuNode().attribute(L"trCtx").value();
        });
        CHECK_EQ_TEXT(host, std::wstring(L"LAYOUT:XML_TOOLTIP"), tipLayout, "the tip window's layout");
        CHECK_EQ_TEXT(host, std::wstring(L"editmenu"), editMenuContext,
                      "the edit controls keep the toolkit's menu (the program carries none)");

        // The device is lost: nothing more is sent, the heartbeat stops, the device stays open,
        // and the connection display's timer runs again.
        struct
        {
            bool heartbeatBefore = false, kept = false, linkDown = false, heartbeatAfter = true, timer = false;
            UINT_PTR result = 0;
        } lost;
        host.OnUi([&] {
            CUIEventHandler& h = Handler();
            lost.heartbeatBefore = theApp.m_controller.HasHeartbeatThread();
            ::KillTimer(h.m_hWnd, TIMER_CONNECT_STATE); // from here on only OnDeviceLost sets it
            lost.result = h.OnDeviceLost();
            std::shared_ptr<CProtocol> protocol = theApp.m_pDeviceManager->GetProtocol();
            lost.kept = protocol != nullptr;
            lost.linkDown = protocol && !protocol->m_bConnected;
            lost.heartbeatAfter = theApp.m_controller.HasHeartbeatThread();
            lost.timer = ::KillTimer(h.m_hWnd, TIMER_CONNECT_STATE) != FALSE;
            if (lost.timer) h.StartConnectStateTimer();
        });
        host.Check(lost.heartbeatBefore, "the heartbeat runs while connected");
        host.Check(lost.result != 0, "device lost: the timer is set");
        host.Check(lost.timer, "device lost: the connection display's timer runs");
        host.Check(lost.kept, "device lost: the device stays open");
        host.Check(lost.linkDown, "device lost: nothing more is sent");
        host.Check(!lost.heartbeatAfter, "device lost: the heartbeat stops");

        // With the device still open, a connect-error request brings the link back and has
        // nothing to say.
        std::shared_ptr<std::atomic<int>> result = PostShowConnectError(host);
        host.Check(host.WaitFor([&] { return *result != -1; }, kReactBound) && *result == 0,
                   "connect error with the device open: no message box (got " + std::to_string(result->load()) + ")");
        host.Check(!host.FindMessageBox().hWnd, "no message box is open");
        bool linkUp = false;
        host.OnUi([&] {
            std::shared_ptr<CProtocol> protocol = theApp.m_pDeviceManager->GetProtocol();
            linkUp = protocol && protocol->m_bConnected;
        });
        host.Check(linkUp, "the link is up again");
        CHECK_EQ_TEXT(host, std::wstring(L"Connected"), host.Text(L"dev_connect_state"), "connection text");
    }
    EndProgram(host);
}

// A device that does not open, then none at all: the handler says why no device is connected.
void ConnectError(CScenarioHost& host, ScenarioDevices& devices, const ScenarioOptions&)
{
    if (WaitForWindow(host) && ExpectText(host, L"dev_connect_state", L"Offline", kStartBound, "the window shows \"Offline\"")) {
        ExpectConnectError(host, L"Failed to connect device!", "a device that does not open");
        devices.other->Unplug();
        ExpectConnectError(host, L"Device not detected!", "no device");
        ExpectOfflineDisplay(host);
    }
    EndProgram(host);
}

// The second start of the program: its start-up ends at the single-instance test.
void SecondStart(CScenarioHost& host, ScenarioDevices&, const ScenarioOptions& options)
{
    ExpectEntryState(host, options.entry);
    ExpectProgramEnd(host, kStartBound, "the second start ends by itself");
    host.Check(g_vecDeviceModels.empty(), "the device-model table stays empty");
}

// --- the main window's event map and message map ---

// WM_SYSCOMMAND messages sent to the main window, recorded on the UI thread.
HWND g_hSysCommandTarget = nullptr;
std::vector<WPARAM> g_sysCommands;

LRESULT CALLBACK RecordSysCommand(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HC_ACTION) {
        const CWPSTRUCT* msg = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (msg->hwnd == g_hSysCommandTarget && msg->message == WM_SYSCOMMAND) g_sysCommands.push_back(msg->wParam & 0xFFF0);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// A window of that name, inside the main window's tree (below "contentWnd") or outside any
// tree, raises an event of the id at the main window's event map. What the map answered and the
// system commands it sent; the window is gone again afterwards.
struct EventAnswer
{
    BOOL handled = FALSE;
    std::vector<WPARAM> sysCommands;
};

EventAnswer RaiseAtMainWindow(const wchar_t* name, bool inTree, int id)
{
    EventAnswer answer;
    CMainDlg* main = theApp.m_pMainDlg;
    SOUI::SWindow* parent = main ? main->FindChildByName(L"contentWnd") : nullptr;
    if (!parent) return answer;
    SOUI::SWindow* sender = new SOUI::SWindow();
    if (name) sender->SetName(name);
    if (inTree) parent->InsertChild(sender);
    g_hSysCommandTarget = main->m_hWnd;
    g_sysCommands.clear();
    HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, &RecordSysCommand, nullptr, GetCurrentThreadId());
    if (id == SOUI::EVT_CMD) {
        SOUI::EventCmd evt(sender);
        if (!name) evt.nameFrom = nullptr;
        answer.handled = main->ProcessEvent(&evt);
    } else {
        SOUI::EventSwndMouseHover evt(sender);
        answer.handled = main->ProcessEvent(&evt);
    }
    if (hook) UnhookWindowsHookEx(hook);
    answer.sysCommands = g_sysCommands;
    if (inTree) parent->RemoveChild(sender);
    sender->Release();
    // Whatever a system command did, the window is back as it was.
    if (IsIconic(main->m_hWnd) || IsZoomed(main->m_hWnd)) ShowWindow(main->m_hWnd, SW_RESTORE);
    return answer;
}

// One message through the main window's message map: whether it was consumed and its result.
struct MessageAnswer
{
    BOOL handled = FALSE;
    LRESULT result = -1;
};

MessageAnswer SendToMainWindow(UINT msg, WPARAM wParam, LPARAM lParam)
{
    MessageAnswer answer;
    CMainDlg* main = theApp.m_pMainDlg;
    if (main) answer.handled = main->HandleWindowMessage(main->m_hWnd, msg, wParam, lParam, answer.result, 0);
    return answer;
}

// A device-change record laid out as a device interface's, carrying the path, with the given
// device type in its header.
std::vector<BYTE> DeviceRecord(DWORD type, const std::wstring& path)
{
    const size_t offset = offsetof(DEV_BROADCAST_DEVICEINTERFACE_W, dbcc_name);
    std::vector<BYTE> bytes(offset + (path.size() + 1) * sizeof(wchar_t), 0);
    DEV_BROADCAST_DEVICEINTERFACE_W* r = reinterpret_cast<DEV_BROADCAST_DEVICEINTERFACE_W*>(bytes.data());
    r->dbcc_size = static_cast<DWORD>(bytes.size());
    r->dbcc_devicetype = type;
    memcpy(r->dbcc_name, path.c_str(), (path.size() + 1) * sizeof(wchar_t));
    return bytes;
}

std::wstring OtherCase(std::wstring s)
{
    for (wchar_t& c : s) c = iswupper(c) ? towlower(c) : towupper(c);
    return s;
}

// The main window's caption commands, the handler's names and senders, and the messages the
// handler consumes: connection-state messages, the tray icon's mouse messages and device changes.
void WindowMaps(CScenarioHost& host, ScenarioDevices&, const ScenarioOptions&)
{
    if (!WaitForWindow(host) || !WaitForConnected(host)) {
        EndProgram(host);
        return;
    }
    const int kCmd = SOUI::EVT_CMD, kHover = SOUI::EVT_MOUSE_HOVER;
    const struct
    {
        const char* what;
        const wchar_t* name;
        bool inTree;
        int id;
        BOOL handled;
        WPARAM sysCommand; // 0: none
    } events[] = {
        {"btn_min", L"btn_min", true, kCmd, TRUE, SC_MINIMIZE},
        {"btn_max (no such control in the layout)", L"btn_max", true, kCmd, TRUE, SC_MAXIMIZE},
        {"btn_restore (no such control in the layout)", L"btn_restore", true, kCmd, TRUE, SC_RESTORE},
        // The window's own four names are compared without regard to where the sender is.
        {"btn_min from a window outside the tree", L"btn_min", false, kCmd, TRUE, SC_MINIMIZE},
        {"BTN_MIN", L"BTN_MIN", true, kCmd, FALSE, 0},
        {"btn_Max", L"btn_Max", true, kCmd, FALSE, 0},
        {"Btn_restore", L"Btn_restore", true, kCmd, FALSE, 0},
        {"btn_close in capitals", L"BTN_CLOSE", true, kCmd, FALSE, 0},
        {"a hover event from btn_min", L"btn_min", true, kHover, FALSE, 0},
        {"a hover event from btn_close", L"btn_close", true, kHover, FALSE, 0},
        {"a command without a sender name", nullptr, true, kCmd, FALSE, 0},
        // The handler's names count only from inside the main window's tree, exactly written.
        {"btn_upgrade from a window outside the tree", L"btn_upgrade", false, kCmd, FALSE, 0},
        {"btn_menu from a window outside the tree", L"btn_menu", false, kCmd, FALSE, 0},
        {"BTN_UPGRADE", L"BTN_UPGRADE", true, kCmd, FALSE, 0},
        {"a hover event from btn_upgrade", L"btn_upgrade", true, kHover, FALSE, 0},
        {"another name", L"btn_other", true, kCmd, FALSE, 0},
    };
    for (const auto& e : events) {
        EventAnswer answer;
        bool startEnabled = false, upgrading = true;
        host.OnUi([&] {
            answer = RaiseAtMainWindow(e.name, e.inTree, e.id);
            SOUI::SWindow* start = theApp.m_pMainDlg->FindChildByName(L"btn_upgrade");
            startEnabled = start && !start->IsDisabled(TRUE);
            upgrading = Handler().IsUpgradeRunning();
        });
        const std::string what = std::string("event map, ") + e.what;
        host.Check(answer.handled == e.handled, what + ": answered " + std::to_string(answer.handled));
        const std::vector<WPARAM> expected = e.sysCommand ? std::vector<WPARAM>{e.sysCommand} : std::vector<WPARAM>{};
        host.Check(answer.sysCommands == expected,
                   what + ": " + std::to_string(answer.sysCommands.size()) + " system commands, expected " +
                       std::to_string(expected.size()));
        host.Check(startEnabled && !upgrading, what + ": no upgrade started");
        host.Check(!FindPopupMenu(host), what + ": no menu opened");
    }
    // Before the handler is bound to a window it answers no event.
    BOOL unbound = TRUE;
    host.OnUi([&] {
        CUIEventHandler handler;
        SOUI::SWindow* sender = new SOUI::SWindow();
        sender->SetName(L"btn_upgrade");
        SOUI::EventCmd evt(sender);
        unbound = handler.ProcessEvent(&evt);
        sender->Release();
    });
    host.Check(!unbound, "event map: an unbound handler answers nothing");

    // Connection-state messages with the device connected: 0 and 1 refresh the display (1 also
    // restarts the blink timer, which stops at its first tick while connected); 2 does nothing.
    // Each is consumed with result 0.
    HWND main = host.MainWindow();
    struct StateCase
    {
        WPARAM state;
        bool refreshed, timer;
    };
    auto connectionState = [&](const StateCase& c, bool connected) {
        MessageAnswer answer;
        std::wstring before = L"marker", after;
        bool timer = false;
        int blinkBefore = 0, blinkAfter = 0;
        host.OnUi([&] {
            ::KillTimer(main, TIMER_CONNECT_STATE);
            SOUI::SWindow* text = theApp.m_pMainDlg->FindChildByName(L"dev_connect_state");
            text->SetWindowText(before.c_str());
            blinkBefore = g_bOfflineBlink;
            answer = SendToMainWindow(UM_CONNECT_STATE, c.state, 0);
            after = text->GetWindowText().c_str();
            blinkAfter = g_bOfflineBlink;
            timer = ::KillTimer(main, TIMER_CONNECT_STATE) != FALSE;
            ::SetTimer(main, TIMER_CONNECT_STATE, CONNECT_STATE_PERIOD_MS, nullptr);
        });
        const std::string what = std::string("UM_CONNECT_STATE ") + std::to_string(c.state) +
                                 (connected ? " while connected" : " while offline");
        host.Check(answer.handled && answer.result == 0, what + ": consumed with result 0");
        host.Check((after != before) == c.refreshed, what + (c.refreshed ? ": the display is refreshed" : ": the display stays"));
        if (!connected) host.Check((blinkAfter != blinkBefore) == c.refreshed, what + ": the blink phase");
        host.Check(timer == c.timer, what + (c.timer ? ": the blink timer runs" : ": no blink timer"));
    };
    for (const StateCase& c : {StateCase{0, true, false}, StateCase{1, true, true}, StateCase{2, false, false}})
        connectionState(c, true);

    // The tray icon: only a right click acts, bringing the main window to the front (the tray
    // menu resource does not exist, so no menu shows).
    {
        CForegroundWindow other;
        const struct
        {
            LPARAM mouse;
            const char* what;
            bool raises;
        } clicks[] = {{WM_MOUSEMOVE, "move", false}, {WM_LBUTTONDOWN, "left click", false},
                      {WM_LBUTTONDBLCLK, "double click", false}, {WM_RBUTTONUP, "right button up", false},
                      {WM_RBUTTONDOWN, "right click", true}};
        for (const auto& c : clicks) {
            MessageAnswer answer;
            HWND front = nullptr;
            host.OnUi([&] {
                answer = SendToMainWindow(UM_TRAYNOTIFY, 1, c.mouse);
                front = GetForegroundWindow();
            });
            const std::string what = std::string("tray icon, ") + c.what;
            host.Check(answer.handled && answer.result == 0, what + ": consumed with result 0");
            host.Check((front == main) == c.raises, what + (c.raises ? ": the main window comes to the front" : ": the front window stays"));
            host.Check(!FindPopupMenu(host), what + ": no menu");
        }
    }

    // Device changes that must leave the connection alone, then the removal of the connected
    // path written in other letter case.
    std::wstring path;
    host.OnUi([&] { path = theApp.m_pDeviceManager->GetConnectedDevicePath(); });
    host.Check(!path.empty() && OtherCase(path) != path, "the connected path has letters");
    const std::vector<BYTE> volume = DeviceRecord(DBT_DEVTYP_VOLUME, path);
    const std::vector<BYTE> port = DeviceRecord(DBT_DEVTYP_PORT, path);
    const std::vector<BYTE> handle = DeviceRecord(DBT_DEVTYP_HANDLE, path);
    const std::vector<BYTE> own = DeviceRecord(DBT_DEVTYP_DEVICEINTERFACE, path);
    const std::vector<BYTE> another = DeviceRecord(DBT_DEVTYP_DEVICEINTERFACE, path + L"x");
    const std::vector<BYTE> otherCase = DeviceRecord(DBT_DEVTYP_DEVICEINTERFACE, OtherCase(path));
    const struct
    {
        const char* what;
        WPARAM event;
        const std::vector<BYTE>* record; // null: no record
        bool disconnects;
    } changes[] = {
        {"removal without a record", DBT_DEVICEREMOVECOMPLETE, nullptr, false},
        {"removal with a volume's record", DBT_DEVICEREMOVECOMPLETE, &volume, false},
        {"removal with a port's record", DBT_DEVICEREMOVECOMPLETE, &port, false},
        {"removal with a handle's record", DBT_DEVICEREMOVECOMPLETE, &handle, false},
        {"removal of another path", DBT_DEVICEREMOVECOMPLETE, &another, false},
        {"query-remove of the connected path", DBT_DEVICEQUERYREMOVE, &own, false},
        {"arrival while connected", DBT_DEVICEARRIVAL, &own, false},
        {"removal of the connected path in other letter case", DBT_DEVICEREMOVECOMPLETE, &otherCase, true},
    };
    for (const auto& c : changes) {
        MessageAnswer answer;
        bool connected = false, sameLink = false, timer = false;
        host.OnUi([&] {
            std::shared_ptr<CProtocol> before = theApp.m_pDeviceManager->GetProtocol();
            ::KillTimer(main, TIMER_CONNECT_STATE);
            answer = SendToMainWindow(WM_DEVICECHANGE, c.event,
                                      c.record ? reinterpret_cast<LPARAM>(c.record->data()) : 0);
            std::shared_ptr<CProtocol> after = theApp.m_pDeviceManager->GetProtocol();
            connected = after != nullptr;
            sameLink = after == before && after && after->m_bConnected;
            timer = ::KillTimer(main, TIMER_CONNECT_STATE) != FALSE;
        });
        const std::string what = std::string("WM_DEVICECHANGE, ") + c.what;
        host.Check(answer.handled && answer.result == 0, what + ": consumed with result 0");
        if (c.disconnects) {
            host.Check(!connected, what + ": the device is closed");
            host.Check(timer, what + ": the blink timer runs");
        } else {
            host.Check(sameLink, what + ": the connection stays as it was");
            host.Check(!timer, what + ": no blink timer");
        }
    }

    // The same connection-state messages with no device connected: 0 changes nothing.
    for (const StateCase& c : {StateCase{0, false, false}, StateCase{1, true, true}, StateCase{2, false, false}})
        connectionState(c, false);

    // Last, the caption's close command ends the program. The sender stays in the tree, which
    // the window's end releases.
    BOOL closed = FALSE;
    host.OnUi([&] {
        SOUI::SWindow* sender = new SOUI::SWindow();
        sender->SetName(L"btn_close");
        theApp.m_pMainDlg->FindChildByName(L"contentWnd")->InsertChild(sender);
        sender->Release();
        SOUI::EventCmd evt(sender);
        closed = theApp.m_pMainDlg->ProcessEvent(&evt);
    });
    host.Check(closed != FALSE, "event map, btn_close: handled");
    ExpectProgramEnd(host, kReactBound, "event map, btn_close: the program ends");
    EndProgram(host);
}

// --- the tip over the main window ---

// SetTimer calls of the tip window's hide timer (id 100), recorded on the UI thread.
CImportPatch* g_pSetTimerPatch = nullptr;
std::vector<UINT> g_tipTimers;

UINT_PTR WINAPI RecordingSetTimer(HWND hWnd, UINT_PTR id, UINT elapse, TIMERPROC proc)
{
    if (id == SOUI::CTipWnd::TIMER_TIP_HIDE && SOUI::g_pTipWnd && hWnd == SOUI::g_pTipWnd->m_hWnd)
        g_tipTimers.push_back(elapse);
    return reinterpret_cast<UINT_PTR(WINAPI*)(HWND, UINT_PTR, UINT, TIMERPROC)>(g_pSetTimerPatch->Original())(hWnd, id, elapse, proc);
}

// ShowTipMessage: the tip stands on the main window's centre for the "ShowTime" of the
// settings, 1000 ms when there is none or it is no number; a time of 0 or less ends it at once.
void TipMessage(CScenarioHost& host, ScenarioDevices&, const ScenarioOptions&)
{
    if (!WaitForWindow(host)) {
        EndProgram(host);
        return;
    }
    std::unique_ptr<CImportPatch> patch(
        new CImportPatch(nullptr, "user32.dll", "SetTimer", reinterpret_cast<void*>(&RecordingSetTimer)));
    g_pSetTimerPatch = patch.get();
    host.Check(patch->Active(), "SetTimer can be watched");
    // An odd width and height: the centre is rounded toward the top left.
    HWND main = host.MainWindow();
    host.OnUi([&] { SetWindowPos(main, nullptr, 101, 53, 441, 181, SWP_NOZORDER | SWP_NOACTIVATE); });
    const struct
    {
        const wchar_t* showTime; // null: no such key
        const wchar_t* text;
        bool shown;
        UINT ms;
    } cases[] = {
        {nullptr, L"A tip", true, 1000},      {L"250", L"A tip", true, 250},  {L"abc", L"A tip", true, 1000},
        {L"0", L"A tip", true, 0},            {L"-5", L"A tip", true, 0},     {L"-2147483648", L"A tip", true, 0},
        {L"0x10", L"A tip", true, 16},        {L"250", L"", false, 0},
    };
    for (const auto& c : cases) {
        bool shown = false;
        int mode = -1;
        POINT anchor = {}, centre = {};
        std::vector<UINT> timers;
        host.OnUi([&] {
            SOUI::CTipWnd::HideTip();
            theApp.m_ini.Delete(L"Config", L"ShowTime");
            if (c.showTime) theApp.m_ini.SetValue(L"Config", L"ShowTime", c.showTime);
            RECT rc = {};
            GetWindowRect(main, &rc);
            centre = {rc.left + (rc.right - rc.left) / 2, rc.top + (rc.bottom - rc.top) / 2};
            g_tipTimers.clear();
            Handler().ShowTipMessage(c.text);
            timers = g_tipTimers;
            shown = SOUI::g_pTipWnd != nullptr;
            if (shown) {
                anchor = SOUI::g_pTipWnd->GetAnchor();
                mode = SOUI::g_pTipWnd->GetAnchorMode();
            }
            SOUI::CTipWnd::HideTip();
        });
        const std::string what = std::string("tip with ShowTime ") + (c.showTime ? U8(c.showTime) : "missing") +
                                 (*c.text ? "" : " and no text");
        host.Check(shown == c.shown, what + (c.shown ? ": shown" : ": not shown"));
        if (!c.shown) {
            host.Check(timers.empty(), what + ": no timer");
            continue;
        }
        host.Check(timers.size() == 1 && timers[0] == c.ms,
                   what + ": shown for " + (timers.empty() ? std::string("no time") : std::to_string(timers[0])) +
                       " ms, expected " + std::to_string(c.ms));
        host.Check(mode == SOUI::CTipWnd::ANCHOR_CENTER, what + ": centred on the anchor");
        host.Check(anchor.x == centre.x && anchor.y == centre.y && centre.x == 101 + 220 && centre.y == 53 + 90,
                   what + ": anchored at the main window's centre (" + std::to_string(anchor.x) + "," +
                       std::to_string(anchor.y) + ")");
    }
    host.OnUi([&] {
        theApp.m_ini.Delete(L"Config", L"ShowTime");
        patch.reset(); // on the UI thread, between two of its SetTimer calls
        g_pSetTimerPatch = nullptr;
    });
    EndProgram(host);
}

const std::map<std::wstring, ScenarioFn>& Table()
{
    static const std::map<std::wstring, ScenarioFn> table = {
        {L"offline_arrival", &OfflineThenArrival},
        {L"upgrade_success", &UpgradeSuccess},
        {L"upgrade_failure", &UpgradeFailure},
        {L"removal_during_upgrade", &RemovalDuringUpgrade},
        {L"close_during_upgrade", &CloseDuringUpgrade},
        {L"close_as_upgrade_ends", &CloseAsTheUpgradeEnds},
        {L"session_end_during_upgrade", &SessionEndDuringUpgrade<CSimUpgradeDevice::FaultKind::None>},
        {L"session_end_at_checksum_error", &SessionEndDuringUpgrade<CSimUpgradeDevice::FaultKind::WrongReply>},
        {L"session_end_at_removal", &SessionEndDuringUpgrade<CSimUpgradeDevice::FaultKind::Unplug>},
        {L"failure_in_background", &FailureInTheBackground},
        {L"idle", &Idle},
        {L"language_switch", &LanguageSwitch},
        {L"defaults", &Defaults},
        {L"settings_held_at_start", &SettingsHeldAtStart},
        {L"screenshots", &Screenshots},
        {L"startup_state", &StartupState},
        {L"connect_error", &ConnectError},
        {L"second_start", &SecondStart},
        {L"window_maps", &WindowMaps},
        {L"tip_message", &TipMessage},
    };
    return table;
}

} // namespace

ScenarioFn FindScenario(const std::wstring& name)
{
    auto it = Table().find(name);
    return it == Table().end() ? nullptr : it->second;
}

void PrepareScenario(const std::wstring& name, ScenarioDevices& devices)
{
    if (name == L"offline_arrival" || name == L"idle" || name == L"second_start" || name == L"tip_message") return;
    if (name == L"connect_error") {
        CSimDevice::Config unopenable;
        unopenable.failPreparsedData = true;
        devices.other.reset(new CSimDevice(unopenable));
        return;
    }
    devices.device.reset(new CSimUpgradeDevice());
    if (name == L"upgrade_failure" || name == L"failure_in_background") {
        CSimUpgradeDevice::Fault fault;
        fault.step = name == L"upgrade_failure" ? Step::Header : Step::FirstData;
        fault.kind = CSimUpgradeDevice::FaultKind::WrongReply;
        fault.reply = SimBytes(ChecksumError, sizeof(ChecksumError));
        devices.device->SetFault(fault);
    }
    // The program waits for each answer as long as a busy machine needs to deliver it, and where
    // the scenario holds an answer back, for as long as the scenario needs.
    CAudioEffController::Waits waits;
    waits.dwReply = kReplyWait;
    if (name == L"close_during_upgrade" || name == L"close_as_upgrade_ends" || name.rfind(L"session_end_", 0) == 0)
        waits.dwReply = kHeldReplyWait;
    theApp.m_controller.SetWaits(waits);
}

EntryState ReadEntryState()
{
    EntryState e;
    e.dpiScale = g_dpiScale.m_nScale;
    e.deviceModels = g_vecDeviceModels.size();
    e.crashDumpCsidl = g_crashDump.m_nCsidl;
    e.crashDumpInstalled = g_crashDump.IsInstalled();
    e.dbgHelpLoaded = g_crashDump.m_hDbgHelp != nullptr;
    e.mutexNamed = wcscmp(theApp.m_singleInstance.m_szMutexName, L"06216CDE-3F69-487F-91DE-6B40905C9990") == 0;
    e.mutexHandle = theApp.m_singleInstance.m_hMutex != nullptr;
    return e;
}
