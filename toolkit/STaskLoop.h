#pragma once
// The toolkit task loop (see ITaskLoop.h). Depends on no other static object, so it may be
// created and started from a static constructor before main runs.
#include <condition_variable>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <windows.h>

#include "ITaskLoop.h"

namespace SOUI {

class STaskLoop : public TObjRefImpl<ITaskLoop>
{
public:
    STaskLoop(); // one reference
    ~STaskLoop() override;

    bool start(const char* pszName, Priority priority) override;
    void stop() override;
    long postTask(const IRunnable* pRunnable, bool bWaitUntilDone, int priority = 0) override;
    bool isRunning() override;
    const char* getName() override;
    int getPendingCount() override;

private:
    struct Task
    {
        long id;
        int priority;
        std::unique_ptr<IRunnable> runnable;
        bool finished = false; // ran or was dropped; guarded by m_lock
    };

    void ThreadProc();
    void FinishTask(const std::shared_ptr<Task>& task);

    std::mutex m_lock;
    std::condition_variable m_wake;  // the loop thread waits here for work or the stop
    std::condition_variable m_done;  // posters that wait for their task wait here
    std::list<std::shared_ptr<Task>> m_queue;
    std::thread m_thread;
    DWORD m_threadId;
    std::string m_name;
    Priority m_priority;
    bool m_bRunning;
    bool m_bStopping;
    long m_nextId;
};

// Creates a loop; the caller owns the one reference.
bool CreateTaskLoop(ITaskLoop** ppLoop);

} // namespace SOUI
