#pragma once
// Programs a test starts. Each runs in a job object of its own that is closed with kill-on-close:
// the program, and every program it starts in turn, ends when its CChildProcess goes or when the
// test's own process ends however it ends (killed at its time limit, too). So a test leaves
// nothing behind that holds the single-instance mutex or the settings file for the next one.
#include <windows.h>

#include <string>

class CChildProcess
{
public:
    CChildProcess() = default;
    // Ends the program and its job if they still run.
    ~CChildProcess();
    CChildProcess(CChildProcess&& other) noexcept;
    CChildProcess& operator=(CChildProcess&& other) noexcept;
    CChildProcess(const CChildProcess&) = delete;
    CChildProcess& operator=(const CChildProcess&) = delete;

    // Starts exe with the whole command line (its first word the program's name, quoted as
    // needed) in folder, or in the test's own folder for nullptr. A start that Wine loses before
    // any code of the program has run is made again (a few times at most). False when the program
    // could not be started inside its job; it is not left running then, and StartFailure says why.
    bool Start(const std::wstring& exe, const std::wstring& commandLine, const wchar_t* folder = nullptr);
    // After a failed Start: the call that failed and its error code, as "AssignProcessToJobObject
    // failed: error 5"; empty after a start that succeeded.
    std::string StartFailure() const;
    bool Started() const { return m_hProcess != nullptr; }
    HANDLE Handle() const { return m_hProcess; }
    DWORD Id() const { return m_dwId; }
    // True when the program ended within the bound.
    bool Wait(DWORD boundMs);
    // Ends the program and everything in its job, and waits for the program (bounded).
    void End();
    // The program's exit code, or STILL_ACTIVE while it runs.
    DWORD ExitCode() const;

private:
    void Release();
    bool Fail(const char* call);

    HANDLE m_hJob = nullptr;
    HANDLE m_hProcess = nullptr;
    DWORD m_dwId = 0;
    const char* m_failedCall = nullptr;
    DWORD m_dwFailedError = 0;
};

struct ChildEnd
{
    bool started = false;
    bool ended = false;       // within the bound
    DWORD exitCode = 0xFFFFFFFF;
};

// Runs a program and waits for its end, bounded: a program still running when the bound has
// passed is ended (it is the test's own) and counts as not ended. folder: as for Start.
ChildEnd RunChildUntilEnd(const std::wstring& exe, const std::wstring& commandLine, const wchar_t* folder,
                          DWORD boundMs);
