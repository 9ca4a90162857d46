#include "ChildProcess.h"

#include <utility>

namespace {

// How long an ended program may take to go.
const DWORD kEndBound = 10000;
// Wine now and then loses a new program in its first moments, before any code of the program has
// run; CreateProcessW then fails with ERROR_INTERNAL_ERROR. That says nothing of the program, so
// it is started again, this many times at most.
const int kStartAttempts = 3;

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

bool CChildProcess::Fail(const char* call)
{
    m_dwFailedError = GetLastError();
    m_failedCall = call;
    return false;
}

std::string CChildProcess::StartFailure() const
{
    if (!m_failedCall) return std::string();
    return std::string(m_failedCall) + " failed: error " + std::to_string(m_dwFailedError);
}

bool CChildProcess::Start(const std::wstring& exe, const std::wstring& commandLine, const wchar_t* folder)
{
    Release();
    m_failedCall = nullptr;
    m_dwFailedError = 0;
    HANDLE job = CreateJobObjectW(nullptr, nullptr);
    if (!job) return Fail("CreateJobObjectW");
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (!SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof(limits))) {
        Fail("SetInformationJobObject");
        CloseHandle(job);
        return false;
    }
    STARTUPINFOW si = {};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi = {};
    for (int attempt = 1;; ++attempt) {
        std::wstring cmd = commandLine; // CreateProcessW may write into it
        // Suspended until it is in the job, so that nothing it starts can escape the job.
        if (CreateProcessW(exe.c_str(), &cmd[0], nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, folder, &si, &pi))
            break;
        if (GetLastError() != ERROR_INTERNAL_ERROR || attempt == kStartAttempts) {
            Fail("CreateProcessW");
            CloseHandle(job);
            return false;
        }
    }
    const char* failed = nullptr;
    if (!AssignProcessToJobObject(job, pi.hProcess)) failed = "AssignProcessToJobObject";
    else if (ResumeThread(pi.hThread) == static_cast<DWORD>(-1)) failed = "ResumeThread";
    if (failed) {
        Fail(failed);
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
