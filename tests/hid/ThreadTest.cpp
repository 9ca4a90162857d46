// The thread object's life cycle and the receive thread's attach and restart.
#include "LinkFixture.h"
#include "HidRecvThread.h"
#include "ProtocolDev.h"
#include "ThreadObject.h"

#include <atomic>

namespace {

class CQuickThread : public CThreadObject
{
public:
    ~CQuickThread() override { Stop(INFINITE); }
    std::atomic<int> runs{0};

protected:
    unsigned Run() override
    {
        ++runs;
        return 7;
    }
};

class CStoppableThread : public CThreadObject
{
public:
    ~CStoppableThread() override
    {
        release = true;
        Stop(INFINITE);
    }
    std::atomic<bool> honourStop{true};
    std::atomic<bool> release{false};

protected:
    unsigned Run() override
    {
        while (!release && !(honourStop && IsStopRequested())) Sleep(5);
        return 0;
    }
};

using ThreadTest = LinkTest;

} // namespace

TEST(ThreadObject, AQuickThreadIsStartedAndCollected)
{
    CQuickThread thread;
    DWORD before = HandleCount();
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(thread.Start()); // its Run may be over before Start looks
        for (int wait = 0; wait < 500 && thread.IsRunning(); ++wait) Sleep(1);
        ASSERT_FALSE(thread.IsRunning());
    }
    EXPECT_TRUE(thread.Stop(1000));
    EXPECT_EQ(20, thread.runs.load());
    EXPECT_EQ(before, HandleCount()); // no handle of an ended thread is left behind
}

TEST(ThreadObject, StopAsksAndJoinsButNeverTerminates)
{
    CStoppableThread thread;
    ASSERT_TRUE(thread.Start());
    EXPECT_TRUE(thread.IsRunning());
    EXPECT_FALSE(thread.Start());
    EXPECT_TRUE(thread.Stop(5000));
    EXPECT_FALSE(thread.IsRunning());

    thread.honourStop = false;
    ASSERT_TRUE(thread.Start());
    EXPECT_FALSE(thread.IsStopRequested()); // cleared by Start
    EXPECT_FALSE(thread.Stop(100)); // still running: left alone, not killed
    EXPECT_TRUE(thread.IsRunning());
    thread.release = true;
    EXPECT_TRUE(thread.Stop(5000));
}

TEST(ThreadObject, ReceiveThreadStartStop)
{
    CHidRecvThread thread;
    ASSERT_TRUE(thread.Start());
    EXPECT_FALSE(thread.Start());
    long long took = ElapsedMs([&] { thread.Stop(); });
    EXPECT_LT(took, 1500);
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_TRUE(thread.Start());
    thread.SetProtocol(nullptr); // nothing happens
}

TEST_F(ThreadTest, ConsecutiveAttachesDoNotWait)
{
    for (int i = 0; i < 3; ++i) {
        long long took = ElapsedMs([&] { EXPECT_TRUE(m_manager->ConnectDevice(m_sim.Path().c_str())); });
        // The previous loop had ended: no idle wait of 2 s, no restart (which adds 0.9 s more).
        EXPECT_LT(took, 2600) << i;
        m_manager->DisconnectDevice();
    }
}

TEST_F(ThreadTest, AnAttachWhileALoopRunsRestartsTheThread)
{
    CSimDevice second;
    second.AddAnswer({}, SimBytes({0x42}));
    auto first = std::make_shared<CProtocolDev>();
    auto next = std::make_shared<CProtocolDev>();
    for (auto& p : {first, next}) p->m_pOwner = m_manager.get();
    ASSERT_TRUE(first->Init(0x1397, 0x1220, m_sim.Path().c_str()));
    ASSERT_TRUE(next->Init(0x1397, 0x1220, second.Path().c_str()));
    ASSERT_TRUE(first->OnConnectDevice());
    long long took = ElapsedMs([&] { ASSERT_TRUE(next->OnConnectDevice()); });
    EXPECT_GE(took, 2000); // waited for the idle thread, then started a new one
    EXPECT_FALSE(first->IsRecvRunning()); // the old loop was ended, not its thread killed
    BYTE request[64] = {0xA5};
    BYTE reply[64];
    EXPECT_TRUE(next->SendAndReceive(request, reply, 1, 500));
    EXPECT_EQ(0x42, reply[0]);
    first->OnDisconnectDevice();
    next->OnDisconnectDevice();
}

TEST_F(ThreadTest, DisconnectOfANeverStartedLoopWaitsItsBoundOnly)
{
    auto protocol = std::make_shared<CProtocolDev>();
    protocol->m_pOwner = m_manager.get();
    ASSERT_TRUE(protocol->Init(0x1397, 0x1220, L"\\\\.\\pipe\\hid#vid_1397&pid_1220#absent"));
    EXPECT_FALSE(protocol->OnConnectDevice());
    EXPECT_TRUE(m_log.Contains(" CProtocolDev::OnConnectDevice OpenDevice failed"));
    long long took = ElapsedMs([&] { protocol->OnDisconnectDevice(); });
    EXPECT_GE(took, 2900);
    EXPECT_LT(took, 6000);
}
