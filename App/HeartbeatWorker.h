#pragma once
// The idle heartbeat thread that runs while a device is connected. It wakes every 200 ms and
// does nothing else; it is stopped by an event and joined, never terminated.
#include <windows.h>

#include <atomic>
#include <mutex>

class CHeartbeatWorker
{
public:
    static constexpr DWORD kPeriodMs = 200;

    CHeartbeatWorker();
    ~CHeartbeatWorker();
    CHeartbeatWorker(const CHeartbeatWorker&) = delete;
    CHeartbeatWorker& operator=(const CHeartbeatWorker&) = delete;

    // Marks the worker running and creates its thread when none exists. A failed creation
    // leaves the worker marked running, so the next start tries again. Safe to call from
    // several threads at once.
    void Start();
    // Ends and joins the thread. Returns true when a thread existed and has been stopped,
    // false when there was none (nothing happens then).
    bool Stop();

    bool HasThread() const;
    bool IsRunning() const { return m_bRunning.load() != 0; }
    // Number of passes the current or last thread has made (for tests).
    unsigned long Passes() const { return m_nPasses.load(); }

private:
    static unsigned __stdcall ThreadProc(void* param);
    void Run();

    mutable std::mutex m_lock; // serialises Start and Stop between the UI and upgrade threads
    HANDLE m_hThread;
    HANDLE m_hStopEvent;
    std::atomic<int> m_bRunning;
    std::atomic<unsigned long> m_nPasses;
};
