#pragma once
// Base of an object that owns one worker thread. The thread runs the subclass's Run, is asked to
// stop through an event and is then joined; it is never terminated. A subclass whose Run uses its
// own members stops the thread in its own destructor, before those members go.
#include <windows.h>

class CThreadObject
{
public:
    static constexpr DWORD kJoinWaitMs = 5000; // the longest wait to join a thread asked to stop

    CThreadObject();
    // Joins a thread that still runs, waiting up to kJoinWaitMs. A thread that has not ended by
    // then is left running (logged) with its handle and the two events, which it still uses.
    virtual ~CThreadObject();

    CThreadObject(const CThreadObject&) = delete;
    CThreadObject& operator=(const CThreadObject&) = delete;

    BOOL IsRunning() const;       // the thread is inside Run
    BOOL IsStopRequested() const; // Stop has asked Run to return
    // Starts the thread; TRUE once it has entered Run (or has already run through it). FALSE when a
    // thread runs already or none could be created.
    BOOL Start();
    // Asks Run to return and waits up to timeoutMs for the thread to end. TRUE when no thread is left
    // (its handle closed); FALSE when it still runs, its handle kept for a later Stop or the destructor.
    BOOL Stop(DWORD timeoutMs);

protected:
    virtual unsigned Run() = 0;

private:
    static unsigned __stdcall ThreadProc(void* self);
    unsigned ThreadMain();

    HANDLE m_hRunningEvent; // manual reset: set while the thread is inside Run
    HANDLE m_hStopEvent;    // manual reset: set by Stop, cleared by Start
    HANDLE m_hThread;
};
