// The device manager: enumeration, connection and its notifications, forwarding, the protocol
// object's lifetime across threads.
#include "LinkFixture.h"
#include "HidRecvThread.h"

#include <atomic>
#include <cstring>
#include <future>
#include <thread>

namespace {

const BYTE kRequest[64] = {0xA5, 0x0B, 0x00, 0x00, 0x08, 0x0F, 0x00, 0x39, 0xFF};

class DeviceManagerTest : public LinkTest
{
protected:
    // A second device whose path carries the expected ids but whose attributes say otherwise.
    CSimDevice::Config Impostor()
    {
        CSimDevice::Config config;
        config.productId = 0x1221;
        return config;
    }
};

} // namespace

TEST_F(DeviceManagerTest, ConnectionNotificationsAndOutcomes)
{
    CSimDevice other;
    CSimDevice impostor(Impostor());
    const std::wstring gone = L"\\\\.\\pipe\\hid#vid_1397&pid_1220#no-such-device";
    struct Step
    {
        const char* name;
        bool connectedBefore;
        std::function<BOOL(CDeviceManager&)> action;
        BOOL result;
        const char* events;
        bool connectedAfter;
        const char* managerLine;
    };
    std::wstring simPath = m_sim.Path();
    std::wstring otherPath = other.Path();
    std::wstring impostorPath = impostor.Path();
    std::vector<Step> steps = {
        {"connect", false, [&](CDeviceManager& m) { return m.ConnectDevice(simPath.c_str()); }, TRUE, "C", true, nullptr},
        {"replace", true, [&](CDeviceManager& m) { return m.ConnectDevice(otherPath.c_str()); }, TRUE, "DC", true, nullptr},
        {"open fails", false, [&](CDeviceManager& m) { return m.ConnectDevice(gone.c_str()); }, FALSE, "D", false,
         "ERROR - OnConnectDevice failed.\n"},
        {"replacing open fails", true, [&](CDeviceManager& m) { return m.ConnectDevice(gone.c_str()); }, FALSE, "DD",
         false, "ERROR - OnConnectDevice failed.\n"},
        {"wrong ids", false, [&](CDeviceManager& m) { return m.ConnectDevice(impostorPath.c_str()); }, FALSE, "D",
         false, "ERROR - CDeviceManager::ConnectDevice Init false\n"},
        {"disconnect", true, [&](CDeviceManager& m) { m.DisconnectDevice(); return TRUE; }, TRUE, "D", false, nullptr},
        {"disconnect none", false, [&](CDeviceManager& m) { m.DisconnectDevice(); return TRUE; }, TRUE, "", false, nullptr},
    };
    for (const Step& step : steps) {
        m_manager->DisconnectDevice();
        if (step.connectedBefore) {
            ASSERT_TRUE(m_manager->ConnectDevice(simPath.c_str())) << step.name;
        }
        m_listener.Clear();
        m_log.Clear();
        EXPECT_EQ(step.result, step.action(*m_manager)) << step.name;
        EXPECT_EQ(step.events, m_listener.Events()) << step.name;
        EXPECT_EQ(step.connectedAfter, m_manager->IsDeviceConnected() != FALSE) << step.name;
        EXPECT_EQ(step.connectedAfter, !m_manager->GetConnectedDevicePath().empty()) << step.name;
        if (step.managerLine) {
            auto lines = m_log.Lines();
            ASSERT_FALSE(lines.empty()) << step.name;
            bool found = false;
            for (const LogLine& l : lines) {
                if (l.message != step.managerLine) continue;
                found = true;
                EXPECT_EQ("CDeviceManager::ConnectDevice", l.function);
                EXPECT_EQ("common/HidDevice/DeviceManager.cpp", l.file);
                EXPECT_EQ(SOUI::LOG_LEVEL_DEBUG, l.level);
            }
            EXPECT_TRUE(found) << step.name;
        }
    }
    ASSERT_TRUE(m_manager->ConnectDevice(otherPath.c_str()));
    EXPECT_EQ(otherPath, m_manager->GetConnectedDevicePath());
}

TEST_F(DeviceManagerTest, ConnectByPositionReturnsTheRealResult)
{
    EXPECT_EQ(1, m_manager->EnumDevices());
    m_listener.Clear();
    EXPECT_FALSE(m_manager->ConnectDevice(-1));
    EXPECT_FALSE(m_manager->ConnectDevice(1));
    EXPECT_EQ("", m_listener.Events());
    m_sim.Unplug(); // the listed path no longer opens
    EXPECT_FALSE(m_manager->ConnectDevice(0));
    EXPECT_EQ("D", m_listener.Events());
    EXPECT_FALSE(m_manager->IsDeviceConnected());

    m_sim.Plug();
    EXPECT_EQ(1, m_manager->EnumDevices());
    EXPECT_TRUE(m_manager->ConnectDevice(0));
    EXPECT_EQ(m_sim.Path(), m_manager->GetConnectedDevicePath());
}

TEST_F(DeviceManagerTest, EnumerationKeepsTenAndClearsOldPaths)
{
    std::vector<std::unique_ptr<CSimDevice>> more;
    for (int i = 0; i < 11; ++i) more.push_back(std::make_unique<CSimDevice>());
    EXPECT_EQ(10, m_manager->EnumDevices());
    EXPECT_EQ(10, m_manager->GetDeviceCount());
    EXPECT_EQ(m_sim.Path(), m_manager->GetDevicePath(0));
    EXPECT_EQ(more[8]->Path(), m_manager->GetDevicePath(9));
    EXPECT_EQ(L"", m_manager->GetDevicePath(10));

    more.clear();
    m_sim.Unplug();
    EXPECT_EQ(0, m_manager->EnumDevices());
    EXPECT_EQ(L"", m_manager->GetDevicePath(0));
}

TEST_F(DeviceManagerTest, ConnectFirstIfNoneIsOneStep)
{
    m_sim.Unplug();
    EXPECT_EQ(EConnectFirstResult::NoDevice, m_manager->ConnectFirstIfNone());
    m_sim.Plug();
    EXPECT_EQ(EConnectFirstResult::Connected, m_manager->ConnectFirstIfNone());
    EXPECT_EQ(EConnectFirstResult::AlreadyConnected, m_manager->ConnectFirstIfNone());
    EXPECT_EQ("C", m_listener.Events());

    // Two threads that each connect when none is connected end with one connection.
    m_manager->DisconnectDevice();
    m_listener.Clear();
    auto first = std::async(std::launch::async, [&] { return m_manager->ConnectFirstIfNone(); });
    auto second = std::async(std::launch::async, [&] { return m_manager->ConnectFirstIfNone(); });
    auto a = first.get();
    auto b = second.get();
    EXPECT_TRUE((a == EConnectFirstResult::Connected && b == EConnectFirstResult::AlreadyConnected) ||
                (b == EConnectFirstResult::Connected && a == EConnectFirstResult::AlreadyConnected));
    EXPECT_EQ("C", m_listener.Events());
}

TEST_F(DeviceManagerTest, ForwardersWithoutADevice)
{
    BYTE reply[64];
    BYTE frame[64] = {0xA5, 0x09, 0x00, 0x00, 0x02};
    EXPECT_FALSE(m_manager->SendAndReceive(kRequest, reply));
    EXPECT_FALSE(m_manager->SendAndReceive(frame, 9, reply, nullptr));
    EXPECT_FALSE(m_manager->SendNotReceive(frame));
    EXPECT_EQ(0, m_manager->DoCommand(1, 2, 3));
    EXPECT_EQ(0, m_manager->DoQuery(1));
    EXPECT_FALSE(m_manager->IsBusy());
    EXPECT_EQ(0u, m_manager->GetLastSendTick());
    m_manager->SetConnected(TRUE);
    EXPECT_FALSE(m_manager->IsDeviceConnected());
    EXPECT_EQ(L"", m_manager->GetConnectedDevicePath());
}

TEST_F(DeviceManagerTest, ForwardersReachTheConnectedDevice)
{
    m_sim.AddAnswer({}, SimBytes({0xA5, 0x09, 0, 0, 2, 0, 0, 0x50, 0xFF}));
    m_manager->SetReplyTimeout(kAnswerWaitMs);
    auto protocol = Connect();
    BYTE reply[64];
    EXPECT_TRUE(m_manager->SendAndReceive(kRequest, reply));
    EXPECT_EQ(0xA5, reply[0]);
    EXPECT_NE(0u, m_manager->GetLastSendTick());
    m_manager->SetConnected(FALSE);
    EXPECT_FALSE(protocol->m_bConnected);
    EXPECT_FALSE(m_manager->SendAndReceive(kRequest, reply));
    EXPECT_TRUE(m_manager->IsDeviceConnected()); // the gate is not the connection
    m_manager->SetConnected(TRUE);
    std::vector<uint8_t> frame(241);
    frame[0] = 0xA5;
    PackPutLe16(frame.data() + 1, 241);
    frame[4] = CMD_DFU;
    EXPECT_TRUE(m_manager->SendAndReceive(frame.data(), 241, reply, nullptr));
}

TEST_F(DeviceManagerTest, ASenderKeepsTheObjectThroughADisconnection)
{
    m_sim.SetSilent(true);
    auto protocol = Connect();
    std::weak_ptr<CProtocol> watch = protocol;
    BYTE reply[64];
    auto send = std::async(std::launch::async, [protocol, &reply] {
        return protocol->SendAndReceive(kRequest, reply, 3, 1000);
    });
    protocol.reset();
    ASSERT_TRUE(m_sim.WaitForReceived(1, kHangBoundMs)); // the sender has written: it waits for its reply
    m_manager->DisconnectDevice();
    ASSERT_EQ(std::future_status::ready, send.wait_for(std::chrono::milliseconds(kHangBoundMs)));
    EXPECT_FALSE(send.get());
    EXPECT_TRUE(watch.expired()); // gone once the sender let go
}

// A write to a stalled endpoint times out and is cancelled. A driver that honours the cancel
// leaves the device writable: the link stays up and the next exchange goes through. One that never
// ends the cancelled write leaves it unwritable: the write is abandoned, the link goes down with
// the usual notification, and the next connection opens the device anew. The abandoned write of
// an object that a reconnection replaced meanwhile leaves the new link alone.
TEST_F(DeviceManagerTest, OnlyAnAbandonedWriteTakesTheLinkDown)
{
    const SimData answer = SimBytes({0xA5, 0x09, 0, 0, 2, 0, 0, 0x50, 0xFF});
    m_sim.AddAnswer({}, answer);
    struct Case
    {
        const char* name;
        bool ignoreCancels;
        bool reconnect; // to another device while the write waits for its cancel
        size_t abandoned;
        const char* events;
        bool linkKept;       // the object that sent is still the connected one
        bool connectedAfter; // to that object, or to the other device
    };
    const Case cases[] = {
        {"cancel honoured", false, false, 0, "", true, true},
        {"cancel ignored", true, false, 1, "D", false, false},
        {"replaced meanwhile", true, true, 1, "DC", false, true},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CSimDevice> other;
        if (c.reconnect) {
            other = std::make_unique<CSimDevice>();
            other->AddAnswer({}, answer);
        }
        m_sim.SetStalled(true);
        auto protocol = Connect();
        ASSERT_TRUE(protocol) << c.name;
        m_sim.IgnoreCancels(c.ignoreCancels);
        m_listener.Clear();
        m_log.Clear();
        // The first report fills the endpoint's buffer; the second one's write waits and is
        // cancelled. (Where the driver ignores every cancel, the receive loop's read is abandoned
        // too as the link goes down.)
        BYTE fill[64];
        memcpy(fill, kRequest, sizeof(fill));
        ASSERT_TRUE(protocol->SendNotReceive(fill)) << c.name;
        const size_t ignoredBefore = m_sim.IgnoredCancels();
        ExpectReturnsWithin(60000, c.name, [&] {
            auto send = std::async(std::launch::async, [&] {
                BYTE reply[64];
                return protocol->SendAndReceive(kRequest, reply, 1, CDeviceManager::kReplyTimeoutMs);
            });
            if (c.reconnect) {
                // The cancel went unheeded: the write is waiting out its bound.
                ASSERT_TRUE(WaitUntil([&] { return m_sim.IgnoredCancels() > ignoredBefore; })) << c.name;
                EXPECT_TRUE(m_manager->ConnectDevice(other->Path().c_str())) << c.name;
            }
            EXPECT_FALSE(send.get()) << c.name;
        });
        EXPECT_EQ(c.abandoned, m_log.Count("A cancelled write has not ended after 5000 ms: abandoned")) << c.name;
        EXPECT_EQ(c.events, m_listener.Events()) << c.name;
        EXPECT_EQ(c.linkKept, m_manager->GetProtocol() == protocol) << c.name;
        EXPECT_EQ(c.linkKept, protocol->m_bConnected != FALSE) << c.name;
        EXPECT_EQ(c.linkKept, protocol->IsRecvRunning() != FALSE) << c.name;
        EXPECT_EQ(c.connectedAfter, m_manager->IsDeviceConnected() != FALSE) << c.name;
        if (other) EXPECT_EQ(other->Path(), m_manager->GetConnectedDevicePath()) << c.name;
        protocol.reset();

        m_sim.IgnoreCancels(false);
        m_sim.SetStalled(false);
        m_listener.Clear();
        if (!c.connectedAfter) {
            EXPECT_EQ(EConnectFirstResult::Connected, m_manager->ConnectFirstIfNone()) << c.name;
            EXPECT_EQ("C", m_listener.Events()) << c.name;
        }
        BYTE reply[64];
        ASSERT_TRUE(m_manager->GetProtocol()) << c.name;
        EXPECT_TRUE(m_manager->GetProtocol()->SendAndReceive(kRequest, reply, 1, 30000)) << c.name;
        EXPECT_EQ(0xA5, reply[0]) << c.name;
        m_manager->DisconnectDevice();
    }
}

// A listener may send from OnConnectDevice. A send whose write the driver abandons takes the new
// link down inside that call, and ConnectDevice reports the failure instead of a link it no
// longer has.
TEST_F(DeviceManagerTest, ALinkTakenDownByTheListenersSendIsNoConnection)
{
    struct CSendingListener : CRecordingConnectionListener
    {
        CDeviceManager* manager = nullptr;
        void OnConnectDevice() override
        {
            CRecordingConnectionListener::OnConnectDevice();
            // The first report fills the stalled endpoint's buffer; the second one's write is
            // abandoned.
            for (int i = 0; i < 2; ++i) {
                BYTE frame[64];
                memcpy(frame, kRequest, sizeof(frame));
                manager->SendNotReceive(frame);
            }
        }
    } listener;
    listener.manager = m_manager.get();
    m_manager->SetConnectionListener(&listener);
    m_sim.SetStalled(true);
    m_sim.IgnoreCancels(true);
    BOOL connected = TRUE;
    ExpectReturnsWithin(60000, "a connection whose listener's send is abandoned",
                        [&] { connected = m_manager->ConnectDevice(m_sim.Path().c_str()); });
    EXPECT_EQ(1u, m_log.Count("A cancelled write has not ended after 5000 ms: abandoned"));
    EXPECT_EQ("CD", listener.Events());
    EXPECT_FALSE(connected);
    EXPECT_FALSE(m_manager->IsDeviceConnected());
    EXPECT_EQ(L"", m_manager->GetConnectedDevicePath());
    m_sim.IgnoreCancels(false);
    m_sim.SetStalled(false);
    m_manager->SetConnectionListener(&m_listener);
}

TEST_F(DeviceManagerTest, ShutdownWhileConnectedStopsTheThreadAndCallsNothing)
{
    Connect();
    m_listener.Clear();
    long long took = ElapsedMs([&] { m_manager.reset(); });
    // The serving loop was ended: the thread did not have to be given up after its bounds.
    EXPECT_FALSE(m_log.Contains("The receive thread has not ended after 7000 ms: left running"));
    EXPECT_LT(took, CHidRecvThread::kStopWaitMs);
    EXPECT_EQ("", m_listener.Events());
}

TEST_F(DeviceManagerTest, ReceiveThreadStartsOnce)
{
    EXPECT_FALSE(m_manager->StartRecvThread());
    CHidRecvThread* thread = m_manager->GetRecvThread();
    ASSERT_NE(nullptr, thread);
    EXPECT_TRUE(thread->IsRunning());
    m_manager->StopRecvThread();
    EXPECT_EQ(nullptr, m_manager->GetRecvThread());
    m_listener.Clear();
    EXPECT_FALSE(m_manager->ConnectDevice(m_sim.Path().c_str())); // nothing to read the device
    EXPECT_EQ("D", m_listener.Events());
    m_manager->StopRecvThread();
    EXPECT_TRUE(m_manager->StartRecvThread());
    EXPECT_TRUE(m_manager->ConnectDevice(m_sim.Path().c_str()));
}

TEST_F(DeviceManagerTest, StressConnectDisconnectAndSendFromTwoThreads)
{
    m_sim.AddAnswer({}, SimBytes({0xA5, 0x09, 0, 0, 2, 0, 0, 0x50, 0xFF}));
    // Warm up whatever the system creates once (thread pools, pipe instances).
    Connect();
    m_manager->DisconnectDevice();
    DWORD before = HandleCount();

    std::atomic<bool> stop{false};
    std::atomic<int> replies{0};
    std::thread sender([&] {
        BYTE reply[64];
        while (!stop) {
            if (m_manager->SendAndReceive(kRequest, reply)) ++replies;
            if (auto protocol = m_manager->GetProtocol()) protocol->SendAndReceive(kRequest, reply, 1, 50);
            m_manager->ConnectFirstIfNone();
        }
    });
    for (int i = 0; i < 15; ++i) {
        m_manager->ConnectDevice(m_sim.Path().c_str());
        Sleep(20);
        m_manager->DisconnectDevice();
        if (i % 5 == 4) {
            m_sim.Unplug();
            m_sim.Plug();
        }
    }
    // Connected once more, the sender's exchanges go through again; answers are awaited as long as
    // a busy machine needs from here on.
    m_manager->SetReplyTimeout(kAnswerWaitMs);
    m_manager->ConnectDevice(m_sim.Path().c_str());
    const int repliesBefore = replies;
    EXPECT_TRUE(WaitUntil([&] { return replies > repliesBefore; })) << "no reply after the stress";
    stop = true;
    sender.join();
    m_manager->DisconnectDevice();
    EXPECT_LE(SettledHandleCount(before), before);
}
