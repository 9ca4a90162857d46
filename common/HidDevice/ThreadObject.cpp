#include "ThreadObject.h"

#include <process.h>

CThreadObject::CThreadObject()
    : m_hRunningEvent(CreateEventW(nullptr, TRUE, FALSE, nullptr))
    , m_hStopEvent(CreateEventW(nullptr, TRUE, FALSE, nullptr))
    , m_hThread(nullptr)
{
}

CThreadObject::~CThreadObject()
{
    // No thread uses the object any more: a thread holds a reference until its last step.
    if (m_hThread) CloseHandle(m_hThread);
    if (m_hRunningEvent) CloseHandle(m_hRunningEvent);
    if (m_hStopEvent) CloseHandle(m_hStopEvent);
}

BOOL CThreadObject::IsRunning() const
{
    return m_hRunningEvent && WaitForSingleObject(m_hRunningEvent, 0) == WAIT_OBJECT_0;
}

BOOL CThreadObject::IsStopRequested() const
{
    return m_hStopEvent && WaitForSingleObject(m_hStopEvent, 0) == WAIT_OBJECT_0;
}

BOOL CThreadObject::Start()
{
    if (IsRunning() || !m_hRunningEvent || !m_hStopEvent) return FALSE;
    std::shared_ptr<CThreadObject> self = weak_from_this().lock();
    if (!self) return FALSE; // nothing could keep the object alive for its thread
    if (m_hThread) { // a thread that has left Run: collect it first
        WaitForSingleObject(m_hThread, INFINITE);
        CloseHandle(m_hThread);
        m_hThread = nullptr;
    }
    ResetEvent(m_hStopEvent); // here, not in the thread: a Stop right after Start is not lost
    auto* reference = new std::shared_ptr<CThreadObject>(std::move(self)); // the thread's, released by it
    m_hThread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, &CThreadObject::ThreadProc, reference, 0, nullptr));
    if (!m_hThread) {
        delete reference;
        return FALSE;
    }
    // A quick thread may have left Run again before this wait: its end counts as having run.
    HANDLE started[2] = {m_hRunningEvent, m_hThread};
    DWORD wait = WaitForMultipleObjects(2, started, FALSE, INFINITE);
    return wait == WAIT_OBJECT_0 || wait == WAIT_OBJECT_0 + 1;
}

BOOL CThreadObject::Stop(DWORD timeoutMs)
{
    if (!m_hThread) return TRUE;
    SetEvent(m_hStopEvent);
    if (WaitForSingleObject(m_hThread, timeoutMs) != WAIT_OBJECT_0) return FALSE;
    CloseHandle(m_hThread);
    m_hThread = nullptr;
    return TRUE;
}

unsigned __stdcall CThreadObject::ThreadProc(void* reference)
{
    // The object lives at least as long as this reference: letting it go is the thread's last step.
    std::unique_ptr<std::shared_ptr<CThreadObject>> self(static_cast<std::shared_ptr<CThreadObject>*>(reference));
    return (*self)->ThreadMain();
}

unsigned CThreadObject::ThreadMain()
{
    SetEvent(m_hRunningEvent);
    unsigned result = Run();
    ResetEvent(m_hRunningEvent);
    return result;
}
