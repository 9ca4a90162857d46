// The thread object's life cycle and the receive thread's attach and restart.
#include "LinkFixture.h"
#include "HidRecvThread.h"
#include "ProtocolDev.h"
#include "ThreadObject.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace {

class CQuickThread : public CThreadObject
{
public:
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

class ThreadTest : public LinkTest
{
protected:
    void TearDown() override
    {
        if (m_stuck) SetEvent(m_stuck->m_release);
        LinkTest::TearDown();
    }

    // Attaches a protocol object of the manager's whose receive loop is then held in its
    // hand-over of a report, until m_stuck->m_release is set.
    void HoldALoop()
    {
        m_stuck = std::make_shared<CStuckProtocol>();
        m_stuck->m_pOwner = m_manager.get();
        ASSERT_TRUE(m_stuck->Init(0x1397, 0x1220, m_sim.Path().c_str()));
        ASSERT_TRUE(m_stuck->OnConnectDevice());
        m_sim.SendReport(SimBytes({0x42}));
        ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(m_stuck->m_entered, kHangBoundMs));
    }

    std::shared_ptr<CStuckProtocol> m_stuck;
};

size_t LinesContaining(const CRecordingLogMgr& log, const std::string& text)
{
    size_t n = 0;
    for (const std::string& m : log.Messages()) n += m.find(text) != std::string::npos;
    return n;
}

// Waits up to boundMs for the object to be freed.
bool FreedWithin(const std::weak_ptr<CThreadObject>& watch, DWORD boundMs)
{
    return WaitUntil([&] { return watch.expired(); }, boundMs);
}

} // namespace

TEST(ThreadObject, AQuickThreadIsStartedAndCollected)
{
    auto thread = std::make_shared<CQuickThread>();
    DWORD before = HandleCount();
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(thread->Start()); // its Run may be over before Start looks
        ASSERT_TRUE(WaitUntil([&] { return !thread->IsRunning(); }));
    }
    EXPECT_TRUE(thread->Stop(kHangBoundMs));
    EXPECT_EQ(20, thread->runs.load());
    EXPECT_EQ(before, HandleCount()); // no handle of an ended thread is left behind
}

TEST(ThreadObject, StopAsksAndJoinsButNeverTerminates)
{
    auto thread = std::make_shared<CStoppableThread>();
    ASSERT_TRUE(thread->Start());
    EXPECT_TRUE(thread->IsRunning());
    EXPECT_FALSE(thread->Start());
    EXPECT_TRUE(thread->Stop(kHangBoundMs));
    EXPECT_FALSE(thread->IsRunning());

    thread->honourStop = false;
    ASSERT_TRUE(thread->Start());
    EXPECT_FALSE(thread->IsStopRequested()); // cleared by Start
    EXPECT_FALSE(thread->Stop(100)); // still running: left alone, not killed
    EXPECT_TRUE(thread->IsRunning());
    thread->release = true;
    EXPECT_TRUE(thread->Stop(kHangBoundMs));
}

TEST(ThreadObject, ReceiveThreadStartStop)
{
    auto thread = std::make_shared<CHidRecvThread>();
    ASSERT_TRUE(thread->Start());
    EXPECT_FALSE(thread->Start());
    long long took = ElapsedMs([&] { EXPECT_TRUE(thread->Stop()); });
    EXPECT_LT(took, CHidRecvThread::kStopWaitMs); // the idle thread left when asked
    EXPECT_FALSE(thread->IsRunning());
    EXPECT_TRUE(thread->Start());
    EXPECT_FALSE(thread->SetProtocol(nullptr)); // nothing happens
    EXPECT_TRUE(thread->Stop());
}

TEST_F(ThreadTest, ConsecutiveAttachesDoNotWait)
{
    // The previous loop had ended each time: the thread was idle, so each attach found it so at
    // once instead of waiting out its idle wait and starting a new thread. A restart ends the old
    // thread before it starts the new one, which may then get the old one's id: the first thread
    // is held open, and must still run at the end.
    std::vector<DWORD> threads;
    std::unique_ptr<void, decltype(&CloseHandle)> first(nullptr, &CloseHandle);
    for (int i = 0; i < 3; ++i) {
        auto protocol = std::make_shared<CThreadNotingProtocol>();
        protocol->m_pOwner = m_manager.get();
        ASSERT_TRUE(protocol->Init(0x1397, 0x1220, m_sim.Path().c_str()));
        ASSERT_TRUE(protocol->OnConnectDevice());
        m_sim.SendReport(SimBytes({0x42}));
        ASSERT_TRUE(WaitUntil([&] { return protocol->thread != 0; })) << i;
        threads.push_back(protocol->thread);
        if (i == 0) { // the loop still runs on it: the id is that thread's
            first.reset(OpenThread(SYNCHRONIZE, FALSE, threads[0]));
            ASSERT_NE(nullptr, first.get());
        }
        protocol->OnDisconnectDevice();
    }
    EXPECT_EQ(std::vector<DWORD>(3, threads[0]), threads) << "a receive thread was started anew";
    EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), WaitForSingleObject(first.get(), 0))
        << "the first attach's receive thread has ended";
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

// The disconnection of an object whose receive loop never started. After a failed open it waits
// its bound for the loop, and no longer. After an attach the receive thread refused (an earlier
// loop that does not end), no loop will ever run for the object: it waits for none.
TEST_F(ThreadTest, DisconnectOfANeverStartedLoopWaitsItsBoundOnly)
{
    CSimDevice second;
    struct Case
    {
        const char* name;
        bool loopHeld; // an earlier loop holds the receive thread
        std::wstring path;
        const char* line;
        bool waitsBound;
    };
    const Case cases[] = {
        {"open fails", false, L"\\\\.\\pipe\\hid#vid_1397&pid_1220#absent",
         " CProtocolDev::OnConnectDevice OpenDevice failed", true},
        {"attach refused", true, second.Path(),
         " CProtocolDev::OnConnectDevice the receive thread could not take the device", false},
    };
    for (const Case& c : cases) {
        if (c.loopHeld) ASSERT_NO_FATAL_FAILURE(HoldALoop()) << c.name;
        m_log.Clear();
        auto protocol = std::make_shared<CProtocolDev>();
        protocol->m_pOwner = m_manager.get();
        ASSERT_TRUE(protocol->Init(0x1397, 0x1220, c.path.c_str())) << c.name;
        ExpectReturnsWithin(60000, c.name, [&] { EXPECT_FALSE(protocol->OnConnectDevice()) << c.name; });
        EXPECT_TRUE(m_log.Contains(c.line)) << c.name;
        long long took = ElapsedMs([&] { protocol->OnDisconnectDevice(); });
        if (c.waitsBound) {
            EXPECT_GE(took, 2900) << c.name;
            EXPECT_LT(took, 6000) << c.name;
        } else {
            EXPECT_LT(took, CProtocol::kRecvEndWaitMs / 2) << c.name; // far from the whole wait
        }
    }
}

// Letting a thread object go while its thread does not end: nothing waits, and the object, with
// what its Run uses, stays until the thread has ended. Only an object that can be kept so runs one.
TEST(ThreadObject, AThreadThatDoesNotEndKeepsItsObjectUntilItEnds)
{
    CRecordingLogMgr log;
    CRecordingLogMgr::Scope scope(log);
    HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    CWaitingThread unowned(release);
    EXPECT_FALSE(unowned.Start());

    auto thread = std::make_shared<CWaitingThread>(release);
    ASSERT_TRUE(thread->Start());
    EXPECT_FALSE(thread->Stop(100)); // it waits for the event only
    std::weak_ptr<CThreadObject> watch = thread;
    ExpectReturnsWithin(60000, "letting the thread object go", [&] { thread.reset(); });
    EXPECT_FALSE(watch.expired());
    SetEvent(release);
    EXPECT_TRUE(FreedWithin(watch, kHangBoundMs));
    EXPECT_EQ(0u, LinesContaining(log, "has not ended"));
    CloseHandle(release);
}

// Stopping the receive thread while its loop does not end: the stop gives up after its bounds,
// once, and the device manager lets the thread object go; the thread keeps it, and frees it as
// it ends.
TEST_F(ThreadTest, AStopTheLoopDoesNotHeedIsBounded)
{
    ASSERT_NO_FATAL_FAILURE(HoldALoop());
    std::weak_ptr<CThreadObject> watch = m_manager->GetRecvThread()->shared_from_this();
    ExpectReturnsWithin(60000, "stopping the receive thread", [&] { m_manager->StopRecvThread(); });
    EXPECT_EQ(1u, LinesContaining(m_log, "has not ended"));
    EXPECT_TRUE(m_log.Contains("The receive thread has not ended after 7000 ms: left running"));
    EXPECT_EQ(nullptr, m_manager->GetRecvThread());
    EXPECT_FALSE(watch.expired()); // its thread still runs in it
    SetEvent(m_stuck->m_release);
    EXPECT_TRUE(FreedWithin(watch, kHangBoundMs)); // the loop has ended, and the thread with it
    m_stuck->OnDisconnectDevice();
    EXPECT_EQ(1u, LinesContaining(m_log, "has not ended"));
}

// An attach while an earlier loop does not end: the restart cannot stop the thread, so the
// connection fails instead of waiting for reports that no thread reads, and the next attach gets
// a receive thread of its own.
TEST_F(ThreadTest, AnAttachThatCannotEndTheEarlierLoopFailsAndTheNextOneIsServed)
{
    ASSERT_NO_FATAL_FAILURE(HoldALoop());
    CHidRecvThread* held = m_manager->GetRecvThread();
    std::weak_ptr<CThreadObject> watch = held->shared_from_this();

    CSimDevice second;
    second.AddAnswer({}, SimBytes({0x42}));
    m_listener.Clear();
    ExpectReturnsWithin(60000, "an attach behind a loop that does not end",
                        [&] { EXPECT_FALSE(m_manager->ConnectDevice(second.Path().c_str())); });
    EXPECT_EQ("D", m_listener.Events());
    EXPECT_FALSE(m_manager->IsDeviceConnected());
    EXPECT_EQ(1u, LinesContaining(m_log, "has not ended"));
    ASSERT_NE(nullptr, m_manager->GetRecvThread());
    EXPECT_NE(held, m_manager->GetRecvThread());
    EXPECT_TRUE(m_manager->GetRecvThread()->IsRunning());

    m_listener.Clear();
    ASSERT_TRUE(m_manager->ConnectDevice(second.Path().c_str()));
    EXPECT_EQ("C", m_listener.Events());
    BYTE request[64] = {0xA5};
    BYTE reply[64];
    EXPECT_TRUE(m_manager->GetProtocol()->SendAndReceive(request, reply, 1, kAnswerWaitMs));
    EXPECT_EQ(0x42, reply[0]);

    SetEvent(m_stuck->m_release);
    EXPECT_TRUE(FreedWithin(watch, kHangBoundMs));
    m_stuck->OnDisconnectDevice();
}
