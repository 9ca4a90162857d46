#include "HidRecvThread.h"

#include "DebugTrace.h"
#include "DiagLog.h"
#include "Protocol.h"

CHidRecvThread::CHidRecvThread()
    : m_bRun(FALSE)
    , m_hWorkEvent(CreateEventW(nullptr, FALSE, FALSE, nullptr))
    , m_hIdleEvent(CreateEventW(nullptr, FALSE, TRUE, nullptr))
{
}

CHidRecvThread::~CHidRecvThread()
{
    // No thread runs in the object any more (see CThreadObject).
    if (m_hWorkEvent) CloseHandle(m_hWorkEvent);
    if (m_hIdleEvent) CloseHandle(m_hIdleEvent);
}

BOOL CHidRecvThread::Start()
{
    if (IsRunning() || !m_hWorkEvent || !m_hIdleEvent) return FALSE;
    ResetEvent(m_hWorkEvent); // a signal left from before must not reach the new thread
    m_bRun = TRUE;
    if (CThreadObject::Start()) return TRUE;
    m_bRun = FALSE;
    return FALSE;
}

BOOL CHidRecvThread::Stop()
{
    m_bRun = FALSE;
    if (m_hWorkEvent) SetEvent(m_hWorkEvent);
    // A thread inside a receive loop sees neither the flag nor the event: end the loop.
    std::shared_ptr<CProtocol> serving;
    {
        std::lock_guard<std::mutex> guard(m_csProtocol);
        serving = m_pProtocol;
    }
    if (serving) serving->StopRecvLoop();
    // The loop ends once its read has returned, which a driver that ignores the cancel delays by
    // up to CHidBase::kCancelWaitMs.
    if (CThreadObject::Stop(kStopWaitMs) || CThreadObject::Stop(kJoinWaitMs)) return TRUE;
    DIAG_LOGA(SOUI::LOG_LEVEL_ERROR, "The receive thread has not ended after %lu ms: left running",
              static_cast<unsigned long>(kStopWaitMs + kJoinWaitMs));
    return FALSE;
}

BOOL CHidRecvThread::CanServe() const
{
    return IsRunning() && m_bRun;
}

BOOL CHidRecvThread::SetProtocol(const std::shared_ptr<CProtocol>& protocol)
{
    if (!protocol) return FALSE;
    if (WaitForSingleObject(m_hIdleEvent, kIdleWaitMs) != WAIT_OBJECT_0) {
        // An earlier loop still runs (or the thread is gone): start over with a new thread. A
        // loop that cannot be ended keeps the thread, and nothing would ever read for the object.
        if (!Stop()) return FALSE;
        Sleep(400);
        if (!Start()) return FALSE;
        Sleep(400);
    }
    {
        std::lock_guard<std::mutex> guard(m_csProtocol);
        m_pProtocol = protocol;
    }
    SetEvent(m_hWorkEvent);
    Sleep(kAttachPauseMs);
    return TRUE;
}

unsigned CHidRecvThread::Run()
{
    while (m_bRun) {
        if (WaitForSingleObject(m_hWorkEvent, INFINITE) != WAIT_OBJECT_0) return 0;
        if (!m_bRun) return 0;
        std::shared_ptr<CProtocol> protocol;
        {
            std::lock_guard<std::mutex> guard(m_csProtocol);
            protocol = m_pProtocol;
        }
        if (protocol) {
            ResetEvent(m_hIdleEvent);
            protocol->DoRecvThreadProc();
            {
                std::lock_guard<std::mutex> guard(m_csProtocol);
                if (m_pProtocol == protocol) m_pProtocol.reset(); // let the object go with its loop
            }
            SetEvent(m_hIdleEvent);
            DebugTrace("CEffectSender::Run m_pProtocol->DoRecvThreadProc return.\n");
        }
    }
    return 0;
}
