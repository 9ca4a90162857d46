/*
 * Runs one background thread that wakes every kPeriodMs and counts its passes until a manual-reset
 * stop event is set. Start and Stop share m_lock, so at most one thread handle exists at a time.
 * Stop signals the event, joins the thread and closes its handle; the destructor calls Stop before
 * it closes the event.
 */
#include "HeartbeatWorker.h"

#include <process.h>

CHeartbeatWorker::CHeartbeatWorker()
    : m_hThread(nullptr)
    , m_hStopEvent(CreateEventW(nullptr, TRUE, FALSE, nullptr))
    , m_bRunning(0)
    , m_nPasses(0)
{
}

CHeartbeatWorker::~CHeartbeatWorker()
{
    Stop();
    if (m_hStopEvent) CloseHandle(m_hStopEvent);
}

void CHeartbeatWorker::Start()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_bRunning.store(1);
    if (m_hThread || !m_hStopEvent) return;
    // The event is manual-reset, so a signal left over from the previous Stop would end the new
    // thread at once.
    ResetEvent(m_hStopEvent);
    m_nPasses.store(0);
    m_hThread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, &CHeartbeatWorker::ThreadProc, this, 0, nullptr));
}

bool CHeartbeatWorker::Stop()
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_hThread) return false;
    m_bRunning.store(0);
    SetEvent(m_hStopEvent);
    // The thread waits on the stop event, so it ends within one pass; join it.
    WaitForSingleObject(m_hThread, INFINITE);
    CloseHandle(m_hThread);
    m_hThread = nullptr;
    return true;
}

bool CHeartbeatWorker::HasThread() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_hThread != nullptr;
}

unsigned __stdcall CHeartbeatWorker::ThreadProc(void* param)
{
    static_cast<CHeartbeatWorker*>(param)->Run();
    return 0;
}

void CHeartbeatWorker::Run()
{
    while (m_bRunning.load() != 0)
    {
        // A signalled event or a failed wait both end the loop; only a timeout counts a pass.
        if (WaitForSingleObject(m_hStopEvent, kPeriodMs) != WAIT_TIMEOUT) break;
        m_nPasses.fetch_add(1);
    }
}
