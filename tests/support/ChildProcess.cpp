#include "ChildProcess.h"

#include <utility>

namespace {

// How long an ended program may take to go.
const DWORD kEndBound = 10000;

} // namespace

CChildProcess::~CChildProcess()
{
    Release();
}

CChildProcess::CChildProcess(CChildProcess&& other) noexcept
    : m_hJob(std::exchange(other.m_hJob, nullptr)), m_hProcess(std::exchange(other.m_hProcess, nullptr)),
      m_dwId(std::exchange(other.m_dwId, 0))
{
}

CChildProcess& CChildProcess::operator=(CChildProcess&& other) noexcept
{
    if (this != &other) {
        Release();
        m_hJob = std::exchange(other.m_hJob, nullptr);
        m_hProcess = std::exchange(other.m_hProcess, nullptr);
        m_dwId = std::exchange(other.m_dwId, 0);
    }
    return *this;
}

void CChildProcess::Release()
{
    if (m_hProcess && WaitForSingleObject(m_hProcess, 0) == WAIT_TIMEOUT) End();
    // Closing the last handle of the job ends whatever the program started and left running.
    if (m_hJob) CloseHandle(m_hJob);
    if (m_hProcess) CloseHandle(m_hProcess);
    m_hJob = nullptr;
    m_hProcess = nullptr;
    m_dwId = 0;
}

bool CChildProcess::Start(const std::wstring& exe, const std::wstring& commandLine, const wchar_t* folder)
{
    Release();
    HANDLE job = CreateJobObjectW(nullptr, nullptr);
    if (!job) return false;
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (!SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof(limits))) {
        CloseHandle(job);
        return false;
    }
    std::wstring cmd = commandLine; // CreateProcessW may write into it
    STARTUPINFOW si = {};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi = {};
    // Suspended until it is in the job, so that nothing it starts can escape the job.
    if (!CreateProcessW(exe.c_str(), &cmd[0], nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, folder, &si, &pi)) {
        CloseHandle(job);
        return false;
    }
    if (!AssignProcessToJobObject(job, pi.hProcess) || ResumeThread(pi.hThread) == static_cast<DWORD>(-1)) {
        TerminateProcess(pi.hProcess, 99);
        WaitForSingleObject(pi.hProcess, kEndBound);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
        CloseHandle(job);
        return false;
    }
    CloseHandle(pi.hThread);
    m_hJob = job;
    m_hProcess = pi.hProcess;
    m_dwId = pi.dwProcessId;
    return true;
}

bool CChildProcess::Wait(DWORD boundMs)
{
    return m_hProcess && WaitForSingleObject(m_hProcess, boundMs) == WAIT_OBJECT_0;
}

void CChildProcess::End()
{
    if (!m_hProcess) return;
    TerminateJobObject(m_hJob, 99);
    WaitForSingleObject(m_hProcess, kEndBound);
}

DWORD CChildProcess::ExitCode() const
{
    DWORD code = 0xFFFFFFFF;
    if (m_hProcess) GetExitCodeProcess(m_hProcess, &code);
    return code;
}

ChildEnd RunChildUntilEnd(const std::wstring& exe, const std::wstring& commandLine, const wchar_t* folder,
                          DWORD boundMs)
{
    ChildEnd end;
    CChildProcess child;
    if (!child.Start(exe, commandLine, folder)) return end;
    end.started = true;
    end.ended = child.Wait(boundMs);
    if (!end.ended) child.End();
    end.exitCode = child.ExitCode();
    return end;
}
