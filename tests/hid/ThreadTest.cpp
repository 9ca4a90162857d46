// The thread object's life cycle and the receive thread's attach and restart.
#include "LinkFixture.h"
#include "HidRecvThread.h"
#include "ProtocolDev.h"
#include "ThreadObject.h"

#include <atomic>
#include <new>
#include <vector>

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

// A thread whose Run waits for an event of the test's and heeds no stop.
class CWaitingThread : public CThreadObject
{
public:
    explicit CWaitingThread(HANDLE release) : m_release(release) {}

protected:
    unsigned Run() override
    {
        WaitForSingleObject(m_release, INFINITE);
        return 0;
    }

private:
    HANDLE m_release;
};

// A protocol object whose hand-over of a report does not return until the test lets it: its
// receive loop heeds no stop meanwhile.
class CStuckProtocol : public CProtocolDev
{
public:
    CStuckProtocol()
        : m_entered(CreateEventW(nullptr, TRUE, FALSE, nullptr)), m_release(CreateEventW(nullptr, TRUE, FALSE, nullptr))
    {
    }
    ~CStuckProtocol() override
    {
        CloseHandle(m_entered);
        CloseHandle(m_release);
    }
    void ProcessRecvData(const BYTE* report) override
    {
        SetEvent(m_entered);
        WaitForSingleObject(m_release, INFINITE);
        CProtocolDev::ProcessRecvData(report);
    }
    HANDLE m_entered;
    HANDLE m_release;
};

// Notes the thread its receive loop hands a report over on.
class CThreadNotingProtocol : public CProtocolDev
{
public:
    std::atomic<DWORD> thread{0};
    void ProcessRecvData(const BYTE* report) override
    {
        thread = GetCurrentThreadId();
        CProtocolDev::ProcessRecvData(report);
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
        ASSERT_TRUE(WaitUntil([&] { return !thread.IsRunning(); }));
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
    EXPECT_TRUE(thread.Stop(kHangBoundMs));
    EXPECT_FALSE(thread.IsRunning());

    thread.honourStop = false;
    ASSERT_TRUE(thread.Start());
    EXPECT_FALSE(thread.IsStopRequested()); // cleared by Start
    EXPECT_FALSE(thread.Stop(100)); // still running: left alone, not killed
    EXPECT_TRUE(thread.IsRunning());
    thread.release = true;
    EXPECT_TRUE(thread.Stop(kHangBoundMs));
}

TEST(ThreadObject, ReceiveThreadStartStop)
{
    CHidRecvThread thread;
    ASSERT_TRUE(thread.Start());
    EXPECT_FALSE(thread.Start());
    long long took = ElapsedMs([&] { EXPECT_TRUE(thread.Stop()); });
    EXPECT_LT(took, CHidRecvThread::kStopWaitMs); // the idle thread left when asked
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_TRUE(thread.Start());
    thread.SetProtocol(nullptr); // nothing happens
}

TEST_F(ThreadTest, ConsecutiveAttachesDoNotWait)
{
    // The previous loop had ended each time: the thread was idle, so each attach found it so at
    // once instead of waiting out its idle wait and starting a new thread.
    std::vector<DWORD> threads;
    for (int i = 0; i < 3; ++i) {
        auto protocol = std::make_shared<CThreadNotingProtocol>();
        protocol->m_pOwner = m_manager.get();
        ASSERT_TRUE(protocol->Init(0x1397, 0x1220, m_sim.Path().c_str()));
        ASSERT_TRUE(protocol->OnConnectDevice());
        m_sim.SendReport(SimBytes({0x42}));
        ASSERT_TRUE(WaitUntil([&] { return protocol->thread != 0; })) << i;
        threads.push_back(protocol->thread);
        protocol->OnDisconnectDevice();
    }
    EXPECT_EQ(std::vector<DWORD>(3, threads[0]), threads) << "a receive thread was started anew";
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
    EXPECT_TRUE(next->SendAndReceive(request, reply, 1, kAnswerWaitMs));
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

// A thread object destroyed while its thread does not end: the destructor gives up after its
// bound and leaves the thread what it still uses. (The object lives in storage that outlasts the
// thread, as the owner of such an object has to see to.)
TEST(ThreadObject, DestroyingAThreadThatDoesNotEndIsBounded)
{
    CRecordingLogMgr log;
    CRecordingLogMgr::Scope scope(log);
    alignas(CWaitingThread) static unsigned char storage[sizeof(CWaitingThread)];
    HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr); // left to the thread
    CWaitingThread* thread = new (storage) CWaitingThread(release);
    ASSERT_TRUE(thread->Start());
    ExpectReturnsWithin(60000, "destroying the thread object", [&] { thread->~CWaitingThread(); });
    EXPECT_TRUE(log.Contains("A worker thread has not ended after 5000 ms: left running"));
    SetEvent(release); // the thread ends in the storage it was left
}

// Stopping the receive thread while its loop does not end: the stop gives up after its bounds, and
// the device manager lets the thread object go without destroying it, so the thread, once it
// ends, ends in live memory.
TEST_F(ThreadTest, AStopTheLoopDoesNotHeedIsBounded)
{
    auto stuck = std::make_shared<CStuckProtocol>();
    stuck->m_pOwner = m_manager.get();
    ASSERT_TRUE(stuck->Init(0x1397, 0x1220, m_sim.Path().c_str()));
    ASSERT_TRUE(stuck->OnConnectDevice());
    m_sim.SendReport(SimBytes({0x42}));
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(stuck->m_entered, 30000));
    ExpectReturnsWithin(60000, "stopping the receive thread", [&] { m_manager->StopRecvThread(); });
    EXPECT_TRUE(m_log.Contains("The receive thread has not ended after 7000 ms: left running"));
    EXPECT_EQ(nullptr, m_manager->GetRecvThread());
    SetEvent(stuck->m_release);
    stuck->OnDisconnectDevice(); // the loop ends now; the device is closed
}
