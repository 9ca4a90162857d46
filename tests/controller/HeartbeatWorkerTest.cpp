// The heartbeat worker: one thread at most, stopped by its event and joined promptly, and safe
// when the UI thread and the upgrade thread start and stop it at the same moment.
#include <gtest/gtest.h>

#include "HeartbeatWorker.h"

#include <thread>
#include <vector>

TEST(HeartbeatWorker, StartCreatesOneThreadAndAStartWhileRunningKeepsIt)
{
    CHeartbeatWorker worker;
    EXPECT_FALSE(worker.HasThread());
    worker.Start();
    EXPECT_TRUE(worker.HasThread());
    EXPECT_TRUE(worker.IsRunning());
    worker.Start();
    EXPECT_TRUE(worker.HasThread());
    EXPECT_TRUE(worker.Stop());
    EXPECT_FALSE(worker.HasThread());
    EXPECT_FALSE(worker.IsRunning());
}

TEST(HeartbeatWorker, StopWithoutThreadDoesNothing)
{
    CHeartbeatWorker worker;
    EXPECT_FALSE(worker.Stop());
    worker.Start();
    EXPECT_TRUE(worker.Stop());
    EXPECT_FALSE(worker.Stop());
}

TEST(HeartbeatWorker, StopInterruptsTheWaitAndJoinsPromptly)
{
    CHeartbeatWorker worker;
    worker.Start();
    // Let it make a pass; the stop then interrupts its next wait.
    for (DWORD waited = 0; worker.Passes() < 1 && waited < 30000; waited += 10) Sleep(10);
    ASSERT_GE(worker.Passes(), 1u);
    DWORD t0 = GetTickCount();
    EXPECT_TRUE(worker.Stop());
    DWORD took = GetTickCount() - t0;
    EXPECT_LT(took, 2000u); // generous bound: it must not wait out a full period repeatedly
}

TEST(HeartbeatWorker, RestartAfterStopCreatesAFreshThread)
{
    CHeartbeatWorker worker;
    for (int i = 0; i < 3; ++i)
    {
        worker.Start();
        EXPECT_TRUE(worker.HasThread());
        EXPECT_TRUE(worker.Stop());
    }
}

TEST(HeartbeatWorker, ConcurrentStartsAndStopsFromSeveralThreadsStayConsistent)
{
    CHeartbeatWorker worker;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
    {
        threads.emplace_back([&worker, t] {
            for (int i = 0; i < 50; ++i)
            {
                if ((i + t) % 2) worker.Start();
                else worker.Stop();
            }
        });
    }
    for (auto& th : threads) th.join();
    worker.Stop();
    EXPECT_FALSE(worker.HasThread());
    worker.Start();
    EXPECT_TRUE(worker.HasThread());
}
