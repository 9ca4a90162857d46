#pragma once
// A task loop: one named thread that runs posted runnables one at a time, in the order of posting
// (a higher priority goes first; the program posts everything at 0). A reference-counted object.
#include "IObjRef.h"
#include "IRunnable.h"

namespace SOUI {

struct ITaskLoop : IObjRef
{
    enum Priority
    {
        Low = -1,
        Normal = 0, // the thread runs at the normal thread priority
        High = 1,
    };

    // Starts the thread; false when it runs already or cannot be created.
    virtual bool start(const char* pszName, Priority priority) = 0;
    // Refuses further posts, drops what is queued without running it, lets the running task end
    // and waits for the thread. Called on the loop's own thread it cannot wait and only stops.
    virtual void stop() = 0;
    // Copies the runnable and queues the copy; returns the task's id, or -1 when refused (the loop
    // is not running or is stopping). With bWaitUntilDone the call returns once the task has run
    // or was dropped (on the loop's own thread it runs the task at once).
    virtual long postTask(const IRunnable* pRunnable, bool bWaitUntilDone, int priority = 0) = 0;
    virtual bool isRunning() = 0;
    virtual const char* getName() = 0;
    // Tasks queued and not yet started.
    virtual int getPendingCount() = 0;
};

} // namespace SOUI
