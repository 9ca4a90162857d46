#pragma once
// Base of an object that owns one worker thread. The thread runs the subclass's Run, is asked to
// stop through an event and is then joined; it is never terminated.
//
// Lifetime: an object runs a thread only while it is owned by a std::shared_ptr, and the thread
// holds a reference to it from its start to its very end. So the object, with everything Run
// uses, cannot be freed while its thread runs: an owner whose Stop did not end the thread simply
// lets its reference go, and the object is freed once the thread has ended (possibly on that
// thread). Stop the thread before letting the object go; the destructor waits for nothing.
#include <windows.h>

#include <memory>

class CThreadObject : public std::enable_shared_from_this<CThreadObject>
{
public:
    CThreadObject();
    virtual ~CThreadObject(); // closes the handles; never waits

    CThreadObject(const CThreadObject&) = delete;
    CThreadObject& operator=(const CThreadObject&) = delete;

    BOOL IsRunning() const;       // the thread is inside Run
    BOOL IsStopRequested() const; // Stop has asked Run to return
    // Starts the thread; TRUE once it has entered Run (or has already run through it). FALSE when a
    // thread runs already, none could be created, or the object is not owned by a std::shared_ptr.
    BOOL Start();
    // Asks Run to return and waits up to timeoutMs for the thread to end. TRUE when no thread is left
    // (its handle closed); FALSE when it still runs, its handle kept for a later Stop.
    BOOL Stop(DWORD timeoutMs);

protected:
    virtual unsigned Run() = 0;

private:
    static unsigned __stdcall ThreadProc(void* reference);
    unsigned ThreadMain();

    HANDLE m_hRunningEvent; // manual reset: set while the thread is inside Run
    HANDLE m_hStopEvent;    // manual reset: set by Stop, cleared by Start
    HANDLE m_hThread;
};
