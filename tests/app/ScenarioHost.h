#pragma once
// Drives the program from a second thread while its UI thread runs as usual: runs code on the UI
// thread, reads the main window's controls and the message boxes, clicks controls with real
// mouse messages, and turns the simulated devices' comings and goings into the WM_DEVICECHANGE
// broadcasts Windows sends. Failed checks are collected and written to the result file.
#include <windows.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace SOUI {
class SHostWnd;
class SWindow;
} // namespace SOUI

class CScenarioHost
{
public:
    CScenarioHost();
    ~CScenarioHost();

    // Creates the host's window on the calling (UI) thread and starts the device watcher, which
    // also reads the progress bar every 20 ms (a driver that measures an idle program does
    // without it).
    bool Attach(bool bWatchDevices = true);
    // Runs f on the UI thread and waits for it (also while the UI thread sits in a modal loop).
    // True when f ran. When the UI thread has not taken the call within the bound, f never runs
    // (not later either, so it may use the caller's locals) and the scenario fails; once the
    // program has ended, f is not run and false comes back without a failure. f must end
    // within the bound.
    bool OnUi(const std::function<void()>& f, DWORD boundMs = 60000);
    // Queues f for the UI thread and returns at once: for code that opens a modal window.
    void PostUi(std::function<void()> f);
    // Waits until the UI thread has handled every message posted to it before this call.
    bool Flush(DWORD boundMs = 60000);
    // Polls pred (on the UI thread) every 50 ms until it holds or the bound passes.
    bool WaitFor(const std::function<bool()>& pred, DWORD boundMs);

    // --- the main window (UI-thread reads through OnUi) ---
    HWND MainWindow();
    bool HasControl(const wchar_t* name);
    std::wstring Text(const wchar_t* name);
    bool IsVisible(const wchar_t* name);
    bool IsEnabled(const wchar_t* name);
    int Progress();
    RECT ControlRect(const wchar_t* name); // host client coordinates
    // Presses and releases the left button over the control's centre.
    void Click(const wchar_t* name);

    // --- message boxes ---
    struct MessageBoxInfo
    {
        HWND hWnd = nullptr;
        std::wstring title, text, button1;
    };
    // The first open message box of the program, if any.
    MessageBoxInfo FindMessageBox();
    bool WaitForMessageBox(MessageBoxInfo* info, DWORD boundMs);
    void ClickMessageBoxButton(HWND hBox, const wchar_t* name = L"button1st");

    // --- results ---
    void Check(bool ok, const std::string& what);
    void Note(const std::string& text);
    bool Passed() const;
    bool WriteResult(const std::wstring& path, const std::string& scenario) const;

    // The program's UI thread has left its message loop (set by the simulated program's main).
    void SetProgramEnded() { m_bProgramEnded = true; }
    bool ProgramEnded() const { return m_bProgramEnded; }
    // Progress values seen by the watcher since the last reset (polled every 20 ms).
    std::vector<int> SeenProgress();

private:
    struct UiCall;

    static LRESULT CALLBACK WndProc(HWND hWnd, UINT msg, WPARAM wp, LPARAM lp);
    // Runs f on the UI thread through a sent message, if the UI thread takes it within the bound.
    bool RunOnUi(const std::function<void()>& f, DWORD boundMs);
    void RunCall(long id); // UI thread
    void WatchDevices();
    void Broadcast(bool arrived, const std::wstring& path); // UI thread
    SOUI::SWindow* FindControl(const wchar_t* name); // UI thread
    static void ClickAt(HWND hWnd, POINT pt);

    HWND m_hWnd;
    DWORD m_dwUiThread;
    std::atomic<long> m_nMarkPosted;
    std::atomic<long> m_nMarkSeen;
    std::thread m_watcher;
    std::atomic<bool> m_bStop;
    std::atomic<bool> m_bProgramEnded;
    mutable std::mutex m_lock;
    std::vector<std::string> m_failures;
    std::vector<std::string> m_notes;
    std::vector<int> m_progress;
    // Calls of RunOnUi waiting for the UI thread, by the id their message carries. A message taken
    // after its caller gave up finds no entry and runs nothing.
    std::mutex m_callLock;
    std::condition_variable m_callDone;
    std::map<long, std::shared_ptr<UiCall>> m_calls;
    long m_nLastCall;
};

// A window of another thread brought to the foreground for as long as the object lives, so the
// program under test is in the background.
class CForegroundWindow
{
public:
    CForegroundWindow();
    ~CForegroundWindow();
    CForegroundWindow(const CForegroundWindow&) = delete;
    CForegroundWindow& operator=(const CForegroundWindow&) = delete;

    HWND Handle() const { return m_hWnd; }

private:
    std::thread m_thread;
    std::atomic<HWND> m_hWnd;
    std::atomic<DWORD> m_dwThread;
};
// Ends the program however it stands: answers message boxes, closes the main window.
void EndProgram(CScenarioHost& host);
// The popup menu of the program, while one is open.
HWND FindPopupMenu(CScenarioHost& host);
// The firmware image the program's package carries (the data of its data frames). The package
// never changes: any thread may read it, also after the program has ended.
std::vector<uint8_t> PackageImage();
