// The task loop: order and thread of the tasks, refusal after stop, and a stop that waits for the
// running task and drops the queued ones. One loop is created and started by a static
// constructor, as the upgrade controller does before the program's entry point.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "STaskLoop.h"

using namespace SOUI;

namespace {
struct EarlyLoop
{
    ITaskLoop* loop = nullptr;
    bool started = false;
    EarlyLoop()
    {
        if (CreateTaskLoop(&loop)) started = loop->start("EarlyTaskLoop", ITaskLoop::Normal);
    }
    ~EarlyLoop()
    {
        loop->stop();
        loop->Release();
    }
} g_early;

struct Recorder
{
    std::vector<int> order;
    std::vector<DWORD> threads;
    int next = 0;
    void Step()
    {
        order.push_back(next++);
        threads.push_back(GetCurrentThreadId());
    }
};
} // namespace

TEST(TaskLoop, StartedFromAStaticConstructor)
{
    ASSERT_TRUE(g_early.started);
    EXPECT_STREQ("EarlyTaskLoop", g_early.loop->getName());
    std::atomic<DWORD> ranOn{0};
    auto task = MakeRunnable([&] { ranOn = GetCurrentThreadId(); });
    EXPECT_GE(g_early.loop->postTask(&task, true), 0);
    EXPECT_NE(0u, ranOn.load());
    EXPECT_NE(GetCurrentThreadId(), ranOn.load());
}

TEST(TaskLoop, RunsTasksInOrderOnItsOwnThread)
{
    SAutoRefPtr<ITaskLoop> loop;
    ASSERT_TRUE(CreateTaskLoop(&loop));
    EXPECT_EQ(-1, loop->postTask(nullptr, false));
    SFunctor0<Recorder> probe(nullptr, &Recorder::Step);
    EXPECT_EQ(-1, loop->postTask(&probe, false)); // not started
    ASSERT_TRUE(loop->start("Order", ITaskLoop::Normal));
    EXPECT_FALSE(loop->start("Again", ITaskLoop::Normal));

    Recorder rec;
    SFunctor0<Recorder> step(&rec, &Recorder::Step);
    long last = -1;
    for (int i = 0; i < 200; ++i)
    {
        long id = loop->postTask(&step, false);
        EXPECT_GT(id, last);
        last = id;
    }
    auto nop = MakeRunnable([] {});
    loop->postTask(&nop, true); // returns once everything before it has run
    ASSERT_EQ(200u, rec.order.size());
    for (int i = 0; i < 200; ++i) EXPECT_EQ(i, rec.order[i]);
    for (DWORD t : rec.threads)
    {
        EXPECT_EQ(rec.threads[0], t);
        EXPECT_NE(GetCurrentThreadId(), t);
    }
    loop->stop();
}

TEST(TaskLoop, StopWaitsForTheRunningTaskDropsTheRestAndRefusesPosts)
{
    SAutoRefPtr<ITaskLoop> loop;
    loop.Attach(new STaskLoop);
    ASSERT_TRUE(loop->start("Stop", ITaskLoop::Normal));
    std::atomic<bool> started{false}, finished{false}, queuedRan{false};
    // The running task holds until the stop has begun, so that the stop surely finds it running
    // and the other tasks still queued, however slowly the waiting poster gets its task in.
    auto slow = MakeRunnable([&] {
        started = true;
        const ULONGLONG bound = GetTickCount64() + 60000; // only so that a broken stop cannot hang the test
        while (loop->isRunning() && GetTickCount64() < bound) Sleep(1);
        finished = true;
    });
    auto queued = MakeRunnable([&] { queuedRan = true; });
    ASSERT_GE(loop->postTask(&slow, false), 0);
    ASSERT_GE(loop->postTask(&queued, false), 0);

    // A poster waiting for a task that the stop drops is let go.
    std::atomic<long> waitedId{-2};
    std::thread waiter([&] { waitedId = loop->postTask(&queued, true); });
    const ULONGLONG bound = GetTickCount64() + 60000;
    while (!(started && loop->getPendingCount() == 2) && GetTickCount64() < bound) Sleep(1);
    EXPECT_TRUE(started && loop->getPendingCount() == 2) << "the first task did not start or the waiting poster's task was not queued";

    loop->stop();
    EXPECT_TRUE(finished); // the running task ended before stop returned
    waiter.join();
    EXPECT_GE(waitedId.load(), 0);
    EXPECT_FALSE(queuedRan);
    EXPECT_FALSE(loop->isRunning());
    EXPECT_EQ(-1, loop->postTask(&queued, false));
    EXPECT_EQ(0, loop->getPendingCount());
}

TEST(TaskLoop, AThrowingTaskDoesNotEndTheLoop)
{
    SAutoRefPtr<ITaskLoop> loop;
    loop.Attach(new STaskLoop);
    ASSERT_TRUE(loop->start("Throw", ITaskLoop::Normal));
    auto bad = MakeRunnable([] { throw 42; });
    std::atomic<bool> ran{false};
    auto good = MakeRunnable([&] { ran = true; });
    loop->postTask(&bad, false);
    loop->postTask(&good, true);
    EXPECT_TRUE(ran);
}

TEST(TaskLoop, TheThreadRunsAtTheRequestedPriority)
{
    struct Case { ITaskLoop::Priority requested; int expected; };
    for (Case c : {Case{ITaskLoop::Low, THREAD_PRIORITY_BELOW_NORMAL}, Case{ITaskLoop::Normal, THREAD_PRIORITY_NORMAL},
                   Case{ITaskLoop::High, THREAD_PRIORITY_ABOVE_NORMAL}})
    {
        SAutoRefPtr<ITaskLoop> loop;
        loop.Attach(new STaskLoop);
        ASSERT_TRUE(loop->start("Priority", c.requested));
        std::atomic<int> seen{THREAD_PRIORITY_ERROR_RETURN};
        auto probe = MakeRunnable([&] { seen = GetThreadPriority(GetCurrentThread()); });
        ASSERT_GE(loop->postTask(&probe, true), 0);
        EXPECT_EQ(c.expected, seen.load()) << "requested " << c.requested;
        loop->stop();
    }
}
