#include "STaskLoop.h"

namespace SOUI {
namespace {
// Names the calling thread for debuggers where Windows offers it (Windows 10 and later).
void NameThisThread(const std::string& name)
{
    typedef HRESULT(WINAPI * SetDescriptionFn)(HANDLE, PCWSTR);
    HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    SetDescriptionFn fn = kernel ? (SetDescriptionFn)(void*)GetProcAddress(kernel, "SetThreadDescription") : nullptr;
    if (!fn || name.empty()) return;
    int n = MultiByteToWideChar(CP_ACP, 0, name.c_str(), -1, nullptr, 0);
    if (n <= 0) return;
    std::wstring wide(size_t(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, name.c_str(), -1, &wide[0], n);
    fn(GetCurrentThread(), wide.c_str());
}

int ThreadPriorityOf(ITaskLoop::Priority priority)
{
    if (priority > ITaskLoop::Normal) return THREAD_PRIORITY_ABOVE_NORMAL;
    if (priority < ITaskLoop::Normal) return THREAD_PRIORITY_BELOW_NORMAL;
    return THREAD_PRIORITY_NORMAL;
}
} // namespace

bool CreateTaskLoop(ITaskLoop** ppLoop)
{
    if (!ppLoop) return false;
    *ppLoop = new (std::nothrow) STaskLoop();
    return *ppLoop != nullptr;
}

STaskLoop::STaskLoop() : m_threadId(0), m_priority(Normal), m_bRunning(false), m_bStopping(false), m_nextId(0) {}

STaskLoop::~STaskLoop()
{
    stop();
    if (m_thread.joinable())
    {
        // Only when the last reference went on the loop's own thread: it ends by itself.
        if (std::this_thread::get_id() == m_thread.get_id()) m_thread.detach();
        else m_thread.join();
    }
}

bool STaskLoop::start(const char* pszName, Priority priority)
{
    std::unique_lock<std::mutex> guard(m_lock);
    if (m_bRunning) return false;
    if (m_thread.joinable()) // an earlier run stopped from its own thread
    {
        guard.unlock();
        if (std::this_thread::get_id() == m_thread.get_id()) return false;
        m_thread.join();
        guard.lock();
        if (m_bRunning) return false;
    }
    m_name = pszName ? pszName : "";
    m_priority = priority;
    m_bStopping = false;
    m_bRunning = true;
    try
    {
        m_thread = std::thread(&STaskLoop::ThreadProc, this);
    }
    catch (...)
    {
        m_bRunning = false;
        return false;
    }
    return true;
}

void STaskLoop::stop()
{
    std::list<std::shared_ptr<Task>> dropped;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (!m_bRunning) return;
        m_bStopping = true;
        dropped.swap(m_queue);
        for (auto& task : dropped) task->finished = true;
    }
    m_wake.notify_all();
    m_done.notify_all(); // posters waiting for a dropped task
    if (!m_thread.joinable() || std::this_thread::get_id() == m_thread.get_id()) return;
    m_thread.join(); // the running task ends first
}

long STaskLoop::postTask(const IRunnable* pRunnable, bool bWaitUntilDone, int priority)
{
    if (!pRunnable) return -1;
    if (bWaitUntilDone)
    {
        long id = -1;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            if (!m_bRunning || m_bStopping) return -1;
            if (GetCurrentThreadId() == m_threadId) id = m_nextId++;
        }
        if (id >= 0)
        {
            // Waiting on the loop's own thread would never end: run the task here and now.
            std::unique_ptr<IRunnable> copy(pRunnable->clone());
            copy->run();
            return id;
        }
    }

    auto task = std::make_shared<Task>();
    task->priority = priority;
    task->runnable.reset(pRunnable->clone());
    std::unique_lock<std::mutex> guard(m_lock);
    if (!m_bRunning || m_bStopping) return -1;
    task->id = m_nextId++;
    // Behind every task of the same or a higher priority.
    auto pos = m_queue.end();
    while (pos != m_queue.begin() && (*std::prev(pos))->priority < priority) --pos;
    m_queue.insert(pos, task);
    m_wake.notify_one();
    long id = task->id;
    if (bWaitUntilDone) m_done.wait(guard, [&] { return task->finished; });
    return id;
}

bool STaskLoop::isRunning()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_bRunning && !m_bStopping;
}

const char* STaskLoop::getName()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_name.c_str();
}

int STaskLoop::getPendingCount()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return (int)m_queue.size();
}

void STaskLoop::FinishTask(const std::shared_ptr<Task>& task)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        task->finished = true;
    }
    m_done.notify_all();
}

void STaskLoop::ThreadProc()
{
    std::string name;
    Priority priority;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        name = m_name;
        priority = m_priority;
        m_threadId = GetCurrentThreadId();
    }
    NameThisThread(name);
    // Set from inside: std::thread's native handle is a threads-library id, not a Win32 handle.
    SetThreadPriority(GetCurrentThread(), ThreadPriorityOf(priority));
    for (;;)
    {
        std::shared_ptr<Task> task;
        {
            std::unique_lock<std::mutex> guard(m_lock);
            m_wake.wait(guard, [this] { return m_bStopping || !m_queue.empty(); });
            if (m_bStopping) break;
            task = m_queue.front();
            m_queue.pop_front();
        }
        try
        {
            task->runnable->run();
        }
        catch (...)
        {
            // A task that throws ends; the loop goes on with the next one.
        }
        task->runnable.reset(); // the copy goes once it has run
        FinishTask(task);
    }
    std::lock_guard<std::mutex> guard(m_lock);
    m_bRunning = false;
}

} // namespace SOUI
