#pragma once
// The receive thread of the device link: one per device manager, alive from the start of the
// device handling to its shutdown. Between connections it sleeps on its work event; a protocol
// object that has opened its device attaches itself (SetProtocol) and the thread runs that object's
// receive loop until the object's disconnection ends it. The thread holds the object while the loop
// runs, so the object outlives its loop whoever else lets it go. Like every CThreadObject, it is
// owned by a std::shared_ptr, and a thread that does not end keeps it until it does.
#include "ThreadObject.h"

#include <atomic>
#include <memory>
#include <mutex>

class CProtocol;

class CHidRecvThread : public CThreadObject
{
public:
    static constexpr DWORD kIdleWaitMs = 2000;
    static constexpr DWORD kStopWaitMs = 2000;
    static constexpr DWORD kJoinWaitMs = 5000;   // the second wait of Stop, for a loop that ends late
    static constexpr DWORD kAttachPauseMs = 100; // after waking the thread for a new object

    CHidRecvThread();
    ~CHidRecvThread() override;

    // FALSE when the thread runs already or could not be started.
    BOOL Start();
    // Ends the thread: an idle thread leaves at once; a serving thread's loop is ended first. Joins,
    // waiting up to kStopWaitMs and then kJoinWaitMs more. TRUE when no thread is left; FALSE
    // (logged) when it still runs: the object can serve no more, and its owner lets it go.
    BOOL Stop();
    // Attaches a protocol object whose device is open and whose receive flag is set. Waits up to
    // kIdleWaitMs for the thread to be idle and restarts the thread when it is not; returns once
    // the thread has been woken for the object, TRUE. FALSE, nothing attached, for a null object
    // or when the restart failed: an earlier loop that does not end (the object can serve no more)
    // or a new thread that did not start.
    BOOL SetProtocol(const std::shared_ptr<CProtocol>& protocol);
    // The thread runs and has not been asked to stop: an attach can be served.
    BOOL CanServe() const;

protected:
    unsigned Run() override;

private:
    std::atomic<BOOL> m_bRun;
    HANDLE m_hWorkEvent; // auto reset: an object was attached, or Stop wants the thread to leave
    HANDLE m_hIdleEvent; // auto reset, created set: no loop runs and no attach has claimed the thread
    std::mutex m_csProtocol;
    std::shared_ptr<CProtocol> m_pProtocol; // the object whose loop runs or is about to run
};
