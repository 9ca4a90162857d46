/*
 * Lets a second thread drive the program's UI thread through a hidden message-only window created
 * by Attach on that thread. RunOnUi sends the window an id that names an entry in m_calls; the UI
 * thread looks the id up in RunCall, so a caller that gave up leaves nothing to run. Flush, PostUi
 * and device notes travel as posted messages on the same window, and the watcher thread diffs the
 * simulated device list while sampling the progress bar. Check and Note gather results under
 * m_lock for WriteResult, and the free functions at the end are steps the scenarios share.
 */
#include "ScenarioHost.h"

#include "App.h"
#include "MainDlg.h"
#include "SHostWnd.h"
#include "SProgress.h"
#include "SimRegistry.h"

#include <dbt.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <set>

namespace {

// Private messages handled only by WndProc; the LPARAM carries a call id, a heap function, a mark
// number or a heap DeviceNote.
const UINT WM_HOST_RUN = WM_APP + 1;
const UINT WM_HOST_DEVICE = WM_APP + 2;
const UINT WM_HOST_POST = WM_APP + 3;
const UINT WM_HOST_MARK = WM_APP + 4;
const wchar_t kHostClass[] = L"444A69AB-1105-4934-8711-1481CB19650C";
const GUID kHidGuid = {0x4d1e55b2, 0xf16f, 0x11cf, {0x88, 0xcb, 0x00, 0x11, 0x11, 0x00, 0x00, 0x30}};
// How long a caller waits for a call that has begun on the UI thread to end. It cannot go before
// (the call may use its locals): past this the program ends rather than hang.
const DWORD kBegunCallBound = 120000;

// One device change, allocated by the watcher thread and deleted by WndProc once broadcast.
struct DeviceNote
{
    bool arrived;
    std::wstring path;
};

// The progress bar's value, or -1 while there is none (UI thread).
int ShownProgress()
{
    // Null before the main dialog exists or after it is gone, and a missing control also gives -1.
    if (theApp.m_pMainDlg)
        if (SOUI::SProgress* p = theApp.m_pMainDlg->FindChildByName2<SOUI::SProgress>(L"upgrade_progress"))
            return p->GetValue();
    return -1;
}

} // namespace

// One call of RunOnUi. f is the caller's and is used only while the caller waits: the UI thread
// runs it only from Queued, and the caller leaves only once the call is Done or, still Queued,
// has been taken out of the host's list.
struct CScenarioHost::UiCall
{
    // Moves only forward, Queued to Running to Done, always under m_callLock.
    enum State { Queued, Running, Done };
    const std::function<void()>* f = nullptr;
    State state = Queued;
};

CScenarioHost::CScenarioHost()
    : m_hWnd(nullptr), m_dwUiThread(0), m_nMarkPosted(0), m_nMarkSeen(0), m_bStop(false), m_bProgramEnded(false),
      m_nLastCall(0)
{
}

CScenarioHost::~CScenarioHost()
{
    // Set before joining, since the watcher loop checks it once per pass (about every 20 ms plus
    // the progress read).
    m_bStop = true;
    if (m_watcher.joinable()) m_watcher.join();
    if (m_hWnd) DestroyWindow(m_hWnd);
}

bool CScenarioHost::Attach(bool bWatchDevices)
{
    WNDCLASSW wc = {};
    wc.lpfnWndProc = &CScenarioHost::WndProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"VarnholdScenarioHost";
    RegisterClassW(&wc);
    // HWND_MESSAGE gives a window that is never shown and receives no broadcasts; it only serves
    // as a target for this host's messages.
    m_hWnd = CreateWindowW(wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, this);
    if (!m_hWnd) return false;
    // Messages that arrive during CreateWindowW find no pointer here yet, so the branches that
    // need self skip them.
    SetWindowLongPtrW(m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // OnUi compares against this id to run calls made on the UI thread directly.
    m_dwUiThread = GetCurrentThreadId();
    if (bWatchDevices) m_watcher = std::thread([this] { WatchDevices(); });
    return true;
}

LRESULT CALLBACK CScenarioHost::WndProc(HWND hWnd, UINT msg, WPARAM wp, LPARAM lp)
{
    CScenarioHost* self = reinterpret_cast<CScenarioHost*>(GetWindowLongPtrW(hWnd, GWLP_USERDATA));
    if (msg == WM_HOST_RUN && self) {
        self->RunCall(static_cast<long>(lp));
        return 0;
    }
    if (msg == WM_HOST_POST) {
        // Takes ownership of the function PostUi released, so it is freed even if the call throws.
        std::unique_ptr<std::function<void()>> f(reinterpret_cast<std::function<void()>*>(lp));
        (*f)();
        return 0;
    }
    if (msg == WM_HOST_MARK && self) {
        self->m_nMarkSeen = static_cast<long>(lp);
        return 0;
    }
    if (msg == WM_HOST_DEVICE && self) {
        DeviceNote* note = reinterpret_cast<DeviceNote*>(lp);
        self->Broadcast(note->arrived, note->path);
        delete note;
        return 0;
    }
    return DefWindowProcW(hWnd, msg, wp, lp);
}

bool CScenarioHost::OnUi(const std::function<void()>& f, DWORD boundMs)
{
    // A call from the UI thread itself runs at once, with no entry in m_calls.
    if (GetCurrentThreadId() == m_dwUiThread) {
        f();
        return true;
    }
    if (m_bProgramEnded) return false; // the UI thread no longer takes messages
    if (RunOnUi(f, boundMs)) return true;
    // The program may have ended during the wait; that case is not counted as a failure.
    if (!m_bProgramEnded)
        Check(false, "a call on the UI thread did not run: the thread took no message for " + std::to_string(boundMs) +
                         " ms");
    return false;
}

bool CScenarioHost::RunOnUi(const std::function<void()>& f, DWORD boundMs)
{
    const std::shared_ptr<UiCall> call = std::make_shared<UiCall>();
    call->f = &f;
    long id = 0;
    {
        std::lock_guard<std::mutex> g(m_callLock);
        // Ids start at 1 and are never reused, so a late message cannot match a newer call.
        id = ++m_nLastCall;
        m_calls[id] = call;
    }
    // A sent message, not a posted one: the UI thread takes it also inside modal loops and waits
    // that only take sent messages. When the bound passes the message stays in the UI thread's
    // queue; it carries only the call's id.
    DWORD_PTR result = 0;
    // Returns when WndProc returns (the call ran) or when the bound passes, whichever comes first.
    SendMessageTimeoutW(m_hWnd, WM_HOST_RUN, 0, static_cast<LPARAM>(id), SMTO_NORMAL, boundMs, &result);
    std::unique_lock<std::mutex> g(m_callLock);
    const auto ended = [&] { return call->state == UiCall::Done; };
    // A call the UI thread has begun must finish before f can go out of scope, so the caller waits
    // up to kBegunCallBound more instead of returning.
    if (call->state == UiCall::Running && !m_callDone.wait_for(g, std::chrono::milliseconds(kBegunCallBound), ended)) {
        fprintf(stderr, "scenario host: a call on the UI thread has not ended after %lu ms; ending the program\n",
                static_cast<unsigned long>(kBegunCallBound));
        fflush(stderr);
        TerminateProcess(GetCurrentProcess(), 3);
    }
    // Erasing under the same lock RunCall uses means RunCall either already marked it Running or
    // will find nothing.
    m_calls.erase(id); // a call still queued is never run now
    // True only if f ran to its end; Queued here means the UI thread never took the message in
    // time.
    return call->state == UiCall::Done;
}

void CScenarioHost::RunCall(long id)
{
    std::shared_ptr<UiCall> call;
    {
        std::lock_guard<std::mutex> g(m_callLock);
        const auto it = m_calls.find(id);
        // A missing entry means RunOnUi has already returned and f may point at freed memory.
        if (it == m_calls.end() || it->second->state != UiCall::Queued) return; // its caller has given up
        call = it->second;
        call->state = UiCall::Running;
    }
    (*call->f)();
    {
        std::lock_guard<std::mutex> g(m_callLock);
        call->state = UiCall::Done;
    }
    // Wakes a caller waiting past the bound in RunOnUi.
    m_callDone.notify_all();
}

bool CScenarioHost::Flush(DWORD boundMs)
{
    // Posted messages are taken in the order they were posted, whichever window of the thread
    // they are for: once the mark is handled, everything posted before it has been.
    const long mark = ++m_nMarkPosted;
    if (!PostMessageW(m_hWnd, WM_HOST_MARK, 0, mark)) return false;
    const DWORD start = GetTickCount();
    // Marks grow by one per call, so for example seeing 5 also proves marks 1 to 4 were handled.
    while (m_nMarkSeen.load() < mark) {
        // Unsigned subtraction keeps the elapsed time right across the tick counter's wrap.
        if (m_bProgramEnded || GetTickCount() - start >= boundMs) return false;
        Sleep(10);
    }
    return true;
}

void CScenarioHost::PostUi(std::function<void()> f)
{
    std::unique_ptr<std::function<void()>> queued(new std::function<void()>(std::move(f)));
    // If the post fails or the program has ended, queued still owns the function and frees it.
    if (!m_bProgramEnded && PostMessageW(m_hWnd, WM_HOST_POST, 0, reinterpret_cast<LPARAM>(queued.get())))
        queued.release(); // the window procedure owns it now
}

bool CScenarioHost::WaitFor(const std::function<bool()>& pred, DWORD boundMs)
{
    const DWORD start = GetTickCount();
    for (;;) {
        bool ok = false;
        // Goes through OnUi, so a UI thread that does not take the call fails the scenario rather
        // than just timing out here.
        OnUi([&] { ok = pred(); });
        if (ok) return true;
        if (GetTickCount() - start >= boundMs) return false;
        Sleep(50);
    }
}

// --- devices ---

void CScenarioHost::WatchDevices()
{
    std::set<std::wstring> present;
    // Interfaces present at start are taken as known and are never announced as arrivals.
    for (const SimInterface& i : CSimRegistry::Snapshot()) present.insert(i.path);
    while (!m_bStop) {
        std::set<std::wstring> now;
        for (const SimInterface& i : CSimRegistry::Snapshot()) now.insert(i.path);
        // Removals are posted before arrivals in each pass, and each note is owned by WndProc once
        // posted.
        for (const std::wstring& p : present)
            if (!now.count(p)) PostMessageW(m_hWnd, WM_HOST_DEVICE, 0, reinterpret_cast<LPARAM>(new DeviceNote{false, p}));
        for (const std::wstring& p : now)
            if (!present.count(p)) PostMessageW(m_hWnd, WM_HOST_DEVICE, 0, reinterpret_cast<LPARAM>(new DeviceNote{true, p}));
        present.swap(now);
        // Progress as the window shows it; while the UI thread is busy a sample is skipped.
        int value = -1;
        if (!m_bProgramEnded) {
            // RunOnUi rather than OnUi, so a busy UI thread only skips a sample and records no
            // failure.
            RunOnUi([&] { value = ShownProgress(); }, 1000);
        }
        if (value >= 0) {
            std::lock_guard<std::mutex> g(m_lock);
            // Only changes are kept: samples 0, 0, 5, 5, 10 record as 0, 5, 10.
            if (m_progress.empty() || m_progress.back() != value) m_progress.push_back(value);
        }
        Sleep(20);
    }
}

void CScenarioHost::Broadcast(bool arrived, const std::wstring& path)
{
    HWND target = theApp.m_pMainDlg ? theApp.m_pMainDlg->m_hWnd : nullptr;
    // Without a main dialog the change is dropped, not queued for later.
    if (!target) return;
    // The record Windows sends: the header, the class and the NUL-terminated path.
    const size_t size = offsetof(DEV_BROADCAST_DEVICEINTERFACE_W, dbcc_name) + (path.size() + 1) * sizeof(wchar_t);
    std::vector<BYTE> buf(size, 0);
    DEV_BROADCAST_DEVICEINTERFACE_W* rec = reinterpret_cast<DEV_BROADCAST_DEVICEINTERFACE_W*>(buf.data());
    rec->dbcc_size = static_cast<DWORD>(size);
    rec->dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    rec->dbcc_classguid = kHidGuid;
    memcpy(rec->dbcc_name, path.c_str(), (path.size() + 1) * sizeof(wchar_t));
    // SendMessageW keeps buf alive until the dialog has handled the record.
    SendMessageW(target, WM_DEVICECHANGE, arrived ? DBT_DEVICEARRIVAL : DBT_DEVICEREMOVECOMPLETE,
                 reinterpret_cast<LPARAM>(rec));
}

std::vector<int> CScenarioHost::SeenProgress()
{
    std::lock_guard<std::mutex> g(m_lock);
    // Returns a copy, so the caller can read it while the watcher keeps appending.
    return m_progress;
}

// --- main window ---

HWND CScenarioHost::MainWindow()
{
    HWND h = nullptr;
    OnUi([&] { h = theApp.m_pMainDlg ? theApp.m_pMainDlg->m_hWnd : nullptr; });
    return h;
}

SOUI::SWindow* CScenarioHost::FindControl(const wchar_t* name)
{
    // Only valid on the UI thread; every public reader calls it inside OnUi.
    return theApp.m_pMainDlg ? theApp.m_pMainDlg->FindChildByName(name) : nullptr;
}

bool CScenarioHost::HasControl(const wchar_t* name)
{
    bool r = false;
    OnUi([&] { r = FindControl(name) != nullptr; });
    return r;
}

std::wstring CScenarioHost::Text(const wchar_t* name)
{
    std::wstring r;
    OnUi([&] {
        // A control that is not found leaves the empty string, the same as a control with no text.
        if (SOUI::SWindow* w = FindControl(name)) r = w->GetWindowText().c_str();
    });
    return r;
}

bool CScenarioHost::IsVisible(const wchar_t* name)
{
    bool r = false;
    OnUi([&] {
        if (SOUI::SWindow* w = FindControl(name)) r = w->IsVisible(TRUE) != FALSE;
    });
    return r;
}

bool CScenarioHost::IsEnabled(const wchar_t* name)
{
    bool r = false;
    OnUi([&] {
        if (SOUI::SWindow* w = FindControl(name)) r = !w->IsDisabled(TRUE);
    });
    return r;
}

int CScenarioHost::Progress()
{
    int r = -1;
    OnUi([&] { r = ShownProgress(); });
    return r;
}

RECT CScenarioHost::ControlRect(const wchar_t* name)
{
    RECT rc = {};
    OnUi([&] {
        // A missing control leaves an all-zero rectangle, so Click then lands at (0, 0).
        if (SOUI::SWindow* w = FindControl(name)) rc = w->GetWindowRect();
    });
    return rc;
}

void CScenarioHost::ClickAt(HWND hWnd, POINT pt)
{
    // Client coordinates of hWnd; the move comes first so the control sees the cursor over it
    // before the press.
    const LPARAM lp = MAKELPARAM(pt.x, pt.y);
    PostMessageW(hWnd, WM_MOUSEMOVE, 0, lp);
    PostMessageW(hWnd, WM_LBUTTONDOWN, MK_LBUTTON, lp);
    PostMessageW(hWnd, WM_LBUTTONUP, 0, lp);
}

void CScenarioHost::Click(const wchar_t* name)
{
    const RECT rc = ControlRect(name);
    // For a rect of (10, 20, 110, 60) the click goes to (60, 40).
    ClickAt(MainWindow(), POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
}

// --- message boxes ---

namespace {
struct BoxSearch
{
    HWND main;
    HWND found;
};

// The first visible host window other than the main one.
BOOL CALLBACK MatchBoxWindow(HWND h, LPARAM lp)
{
    BoxSearch* c = reinterpret_cast<BoxSearch*>(lp);
    wchar_t cls[64] = {};
    GetClassNameW(h, cls, 64);
    // Returning FALSE ends the enumeration, so only the first match in enumeration order is
    // reported.
    if (h != c->main && wcscmp(cls, kHostClass) == 0 && IsWindowVisible(h)) {
        c->found = h;
        return FALSE;
    }
    return TRUE;
}
} // namespace

CScenarioHost::MessageBoxInfo CScenarioHost::FindMessageBox()
{
    MessageBoxInfo info;
    OnUi([&] {
        BoxSearch ctx = {theApp.m_pMainDlg ? theApp.m_pMainDlg->m_hWnd : nullptr, nullptr};
        EnumThreadWindows(m_dwUiThread, &MatchBoxWindow, reinterpret_cast<LPARAM>(&ctx));
        if (!ctx.found) return;
        // Windows of the class are taken to keep their object pointer in GWLP_USERDATA;
        // dynamic_cast rejects any that are not host windows.
        SOUI::CSimpleWnd* wnd = reinterpret_cast<SOUI::CSimpleWnd*>(GetWindowLongPtrW(ctx.found, GWLP_USERDATA));
        SOUI::SHostWnd* host = dynamic_cast<SOUI::SHostWnd*>(wnd);
        if (!host) return;
        info.hWnd = ctx.found;
        if (SOUI::SWindow* t = host->FindChildByName(L"msgtitle")) info.title = t->GetWindowText().c_str();
        if (SOUI::SWindow* t = host->FindChildByName(L"msgtext")) info.text = t->GetWindowText().c_str();
        // Controls that are missing leave their field empty while hWnd is still set.
        if (SOUI::SWindow* t = host->FindChildByName(L"button1st")) info.button1 = t->GetWindowText().c_str();
    });
    return info;
}

bool CScenarioHost::WaitForMessageBox(MessageBoxInfo* info, DWORD boundMs)
{
    const DWORD start = GetTickCount();
    // Polls every 100 ms and stops early once the program has ended.
    while (GetTickCount() - start < boundMs && !m_bProgramEnded) {
        *info = FindMessageBox();
        if (info->hWnd) return true;
        Sleep(100);
    }
    return false;
}

void CScenarioHost::ClickMessageBoxButton(HWND hBox, const wchar_t* name)
{
    RECT rc = {};
    OnUi([&] {
        SOUI::CSimpleWnd* wnd = reinterpret_cast<SOUI::CSimpleWnd*>(GetWindowLongPtrW(hBox, GWLP_USERDATA));
        if (SOUI::SHostWnd* host = dynamic_cast<SOUI::SHostWnd*>(wnd))
            if (SOUI::SWindow* b = host->FindChildByName(name)) rc = b->GetWindowRect();
    });
    // Like Click, a button that is not found gives a click at (0, 0) of the box.
    ClickAt(hBox, POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
}

// --- results ---

void CScenarioHost::Check(bool ok, const std::string& what)
{
    std::lock_guard<std::mutex> g(m_lock);
    // Passing checks leave no trace; only failures reach the result.
    if (!ok) m_failures.push_back(what);
}

void CScenarioHost::Note(const std::string& text)
{
    std::lock_guard<std::mutex> g(m_lock);
    m_notes.push_back(text);
}

bool CScenarioHost::Passed() const
{
    std::lock_guard<std::mutex> g(m_lock);
    return m_failures.empty();
}

bool CScenarioHost::WriteResult(const std::wstring& path, const std::string& scenario) const
{
    std::lock_guard<std::mutex> g(m_lock);
    // Binary mode keeps each line ending a single newline.
    FILE* f = _wfopen(path.c_str(), L"wb");
    if (!f) return false;
    for (const std::string& n : m_notes) fprintf(f, "NOTE %s\n", n.c_str());
    for (const std::string& e : m_failures) fprintf(f, "FAIL %s\n", e.c_str());
    // The last line is always the verdict, after every note and failure.
    fprintf(f, "%s %s\n", m_failures.empty() ? "PASS" : "FAILED", scenario.c_str());
    fclose(f);
    return true;
}

// --- a window in front ---

CForegroundWindow::CForegroundWindow() : m_hWnd(nullptr), m_dwThread(0)
{
    // Manual-reset, so the constructor sees the signal even if the thread sets it before the wait
    // begins.
    HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    m_thread = std::thread([this, ready] {
        m_dwThread = GetCurrentThreadId();
        // Created on the new thread so that thread's message loop owns and serves the window.
        HWND h = CreateWindowExW(WS_EX_TOPMOST, L"STATIC", L"Another program", WS_POPUP | WS_VISIBLE | WS_BORDER, 20, 20,
                                 200, 120, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        if (h) SetForegroundWindow(h);
        m_hWnd = h;
        SetEvent(ready);
        MSG msg;
        while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
        if (h) DestroyWindow(h);
    });
    // Waits at most 10 s; if the thread is slower, the object may live with m_hWnd still null.
    WaitForSingleObject(ready, 10000);
    CloseHandle(ready);
}

CForegroundWindow::~CForegroundWindow()
{
    // Retries up to 100 times, 10 ms apart, since a thread message is refused until the thread has
    // a message queue.
    for (int i = 0; i < 100 && !PostThreadMessageW(m_dwThread, WM_QUIT, 0, 0); ++i) Sleep(10);
    if (m_thread.joinable()) m_thread.join();
}

// --- shared steps of the scenarios ---

void EndProgram(CScenarioHost& host)
{
    // At most 400 rounds of 250 ms, about 100 s; each round answers one box with its first button
    // or asks the main window to close.
    for (int i = 0; i < 400 && !host.ProgramEnded(); ++i) {
        CScenarioHost::MessageBoxInfo box = host.FindMessageBox();
        if (box.hWnd)
            host.ClickMessageBoxButton(box.hWnd);
        else if (HWND h = host.MainWindow())
            PostMessageW(h, WM_CLOSE, 0, 0);
        Sleep(250);
    }
}

HWND FindPopupMenu(CScenarioHost& host)
{
    HWND found = nullptr;
    host.OnUi([&] {
        const HWND main = theApp.m_pMainDlg ? theApp.m_pMainDlg->m_hWnd : nullptr;
        // Walks top-level windows from the top of the z-order, so the frontmost match wins.
        for (HWND h = GetTopWindow(nullptr); h; h = GetWindow(h, GW_HWNDNEXT)) {
            DWORD pid = 0;
            GetWindowThreadProcessId(h, &pid);
            if (h != main && pid == GetCurrentProcessId() && IsWindowVisible(h) &&
                (GetWindowLongW(h, GWL_EXSTYLE) & WS_EX_TOOLWINDOW)) {
                found = h;
                return;
            }
        }
    });
    return found;
}

std::vector<uint8_t> PackageImage()
{
    const CFirmwarePackage& package = theApp.m_controller.GetFirmwarePackage();
    std::vector<uint8_t> image;
    // Frames are joined in index order and absent frames are skipped.
    for (size_t i = 0; i < CFirmwarePackage::kDfuDataCount; ++i)
        if (package.m_pDfuData[i])
            image.insert(image.end(), package.m_pDfuData[i] + 7, package.m_pDfuData[i] + package.m_nDfuDataLen[i] - 2);
    return image;
}
