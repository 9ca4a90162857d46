// The protocol object against the simulated device: the receive loop, the hand-over of replies,
// the three send operations and the check-field operations.
#include "LinkFixture.h"
#include "ProtocolDev.h"
#include "SimFrameAssembler.h"

#include <algorithm>
#include <atomic>
#include <future>
#include <stdexcept>
#include <thread>

namespace {

using namespace std::chrono;

const SimData kRequest = SimBytes({0xA5, 0x0B, 0x00, 0x00, 0x08, 0x0F, 0x00, 0x39, 0xFF});
const SimData kReply = SimBytes({0xA5, 0x0D, 0x00, 0x00, 0x08, 0x0F, 0x00, 0x01, 0x00, 0x02, 0x00});

std::vector<uint8_t> MakeFrame(size_t length, uint8_t cmd = CMD_DFU)
{
    std::vector<uint8_t> frame(length);
    frame[0] = PACK_HEAD;
    PackPutLe16(frame.data() + 1, static_cast<uint16_t>(length));
    frame[4] = cmd;
    for (size_t i = 5; i < length; ++i) frame[i] = static_cast<uint8_t>(i * 7 + 1);
    return frame;
}

// Counts the reports its receive loop hands over, so a test knows when one has been taken.
class CCountingProtocol : public CProtocolDev
{
public:
    CCountingProtocol() = default;
    explicit CCountingProtocol(int timeoutMs) : CProtocolDev(timeoutMs) {}
    std::atomic<int> taken{0};
    void ProcessRecvData(const BYTE* report) override
    {
        CProtocolDev::ProcessRecvData(report);
        ++taken;
    }
};

class ProtocolTest : public LinkTest
{
protected:
    // A protocol object of the test's own, connected to the device on the manager's receive thread;
    // the test disconnects it. timeoutMs, unless 0, replaces the product's wait for each answer.
    std::shared_ptr<CCountingProtocol> ConnectOwn(int timeoutMs = 0)
    {
        auto protocol =
            timeoutMs ? std::make_shared<CCountingProtocol>(timeoutMs) : std::make_shared<CCountingProtocol>();
        protocol->m_pOwner = m_manager.get();
        EXPECT_TRUE(protocol->Init(0x1397, 0x1220, m_sim.Path().c_str()));
        EXPECT_TRUE(protocol->OnConnectDevice());
        return protocol;
    }

    // Writes a marker report behind whatever the test has had written and waits for it at the
    // device: what was written before it has arrived by then, so the device shows whether count
    // reports came before it, and nothing else. The device must leave the marker unanswered.
    void ExpectWrittenBefore(CProtocol& protocol, size_t count)
    {
        const BYTE marker[64] = {0xA5, 0x09, 0x00, 0x00, 0x7E};
        ASSERT_TRUE(protocol.Write(marker, 64));
        ASSERT_TRUE(m_sim.WaitForReceived(count + 1, kHangBoundMs)) << "the marker did not arrive";
        const std::vector<SimReport> received = m_sim.Received();
        EXPECT_EQ(count + 1, received.size()) << "reports written besides the marker";
        EXPECT_EQ(SimBytes(marker, 64), received.back().data) << "a report written besides the marker";
    }
};

} // namespace

TEST_F(ProtocolTest, OneReportExchangeDeliversTheReply)
{
    m_sim.AddAnswer({kRequest.begin(), kRequest.begin() + 9}, kReply);
    auto protocol = Connect();
    ASSERT_TRUE(protocol);
    BYTE reply[64];
    memset(reply, 0xCC, sizeof(reply));
    ASSERT_TRUE(protocol->SendAndReceive(kRequest.data(), reply, 1, kAnswerWaitMs));
    EXPECT_EQ(kReply, SimBytes(reply, 64));
    EXPECT_FALSE(protocol->IsBusy());
    EXPECT_NE(0u, protocol->GetLastSendTick());
    ASSERT_EQ(1u, m_sim.ReceivedCount());
    EXPECT_EQ(kRequest, m_sim.Received()[0].data);
    // Any answer is the reply: its content is the caller's business.
    m_sim.ClearAnswers();
    m_sim.AddAnswer({}, SimBytes({0xDE, 0xAD}));
    EXPECT_TRUE(protocol->SendAndReceive(kRequest.data(), reply, 1, kAnswerWaitMs));
    EXPECT_EQ(SimBytes({0xDE, 0xAD}), SimBytes(reply, 64));
}

TEST_F(ProtocolTest, TriesAndTimeLimit)
{
    m_sim.SetSilent(true);
    auto protocol = ConnectOwn();
    BYTE reply[64];
    memset(reply, 0xCC, sizeof(reply));
    long long took = ElapsedMs([&] { EXPECT_FALSE(protocol->SendAndReceive(kRequest.data(), reply, 3, 150)); });
    EXPECT_GE(took, 3 * 150 - 30);
    EXPECT_LT(took, kHangBoundMs);
    ExpectWrittenBefore(*protocol, 3);
    EXPECT_EQ(SimData{}, SimBytes(reply, 64));

    // A reply that comes after the wait has ended misses it, and is not written into the former
    // buffer later. The device keeps it back until the sender has given up.
    m_sim.SetSilent(false);
    m_sim.AddAnswer({}, kReply);
    m_sim.HoldAnswers(true);
    EXPECT_FALSE(protocol->SendAndReceive(kRequest.data(), reply, 1, 200));
    const int taken = protocol->taken;
    m_sim.HoldAnswers(false);
    m_sim.ReleaseHeldAnswers();
    ASSERT_TRUE(WaitUntil([&] { return protocol->taken > taken; })) << "the late reply was never taken";
    EXPECT_EQ(SimData{}, SimBytes(reply, 64));

    DWORD tick = protocol->GetLastSendTick();
    size_t written = m_sim.ReceivedCount();
    Sleep(20);
    EXPECT_FALSE(protocol->SendAndReceive(kRequest.data(), reply, 0, 200)); // no try: nothing written
    EXPECT_NE(tick, protocol->GetLastSendTick());
    EXPECT_FALSE(protocol->IsBusy());
    m_sim.SetSilent(true);
    ExpectWrittenBefore(*protocol, written);
    protocol->OnDisconnectDevice();
}

TEST_F(ProtocolTest, NothingIsSentWhileNotConnected)
{
    auto protocol = Connect();
    protocol->m_bConnected = FALSE;
    DWORD tick = protocol->GetLastSendTick();
    m_log.Clear();
    BYTE reply[64];
    std::vector<uint8_t> frame = MakeFrame(90);
    EXPECT_FALSE(protocol->SendAndReceive(kRequest.data(), reply, 3, 200));
    EXPECT_FALSE(protocol->SendAndReceive(frame.data(), 90, reply, nullptr));
    BYTE small[64] = {0xA5, 0x09, 0x00, 0x00, 0x02};
    EXPECT_FALSE(protocol->SendNotReceive(small));
    EXPECT_EQ(0x50, small[7]); // the check field is filled all the same
    EXPECT_EQ(0xFF, small[8]);
    EXPECT_EQ(tick, protocol->GetLastSendTick());
    EXPECT_FALSE(protocol->IsBusy());
    EXPECT_TRUE(m_log.Lines().empty());
    ExpectWrittenBefore(*protocol, 0);

    protocol->m_bConnected = TRUE;
    m_sim.ClearReceived();
    m_sim.AddAnswer({}, kReply);
    EXPECT_TRUE(protocol->SendAndReceive(kRequest.data(), reply, 1, kAnswerWaitMs));
}

TEST_F(ProtocolTest, ChunkedFramesGoOutAsZeroPaddedReports)
{
    CSimFrameAssembler assembler;
    std::atomic<int> frames{0};
    m_sim.SetHandler([&](CSimDevice&, const SimData& report) {
        if (!assembler.Add(report)) return std::vector<SimAnswer>{}; // nothing before the frame is whole
        ++frames;
        return std::vector<SimAnswer>{{SimBytes({0xA5, 0x0A, 0x00, 0x00, 0x0B, 0x01, 0x00, 0x03}), 0}};
    });
    auto protocol = Connect();
    struct Case { size_t length; size_t reports; };
    for (Case c : {Case{64, 1}, Case{65, 2}, Case{90, 2}, Case{241, 4}, Case{1033, 17}}) {
        m_sim.ClearReceived();
        std::vector<uint8_t> frame = MakeFrame(c.length);
        int callbacks = 0;
        BYTE reply[64];
        ASSERT_TRUE(protocol->SendAndReceive(frame.data(), static_cast<int>(c.length), reply, [&] { ++callbacks; },
                                             kAnswerWaitMs))
            << c.length;
        EXPECT_EQ(SimBytes({0xA5, 0x0A, 0x00, 0x00, 0x0B, 0x01, 0x00, 0x03}), SimBytes(reply, 64));
        EXPECT_EQ(static_cast<int>(c.reports), callbacks);
        auto received = m_sim.Received();
        ASSERT_EQ(c.reports, received.size()) << c.length;
        for (size_t k = 0; k < received.size(); ++k) {
            EXPECT_EQ(65u, received[k].length);
            size_t offset = k * 64;
            size_t count = std::min<size_t>(64, c.length - offset);
            EXPECT_EQ(SimBytes(frame.data() + offset, count), received[k].data) << c.length << " report " << k;
        }
        EXPECT_EQ(c.reports, assembler.ReportsInFrame());
        EXPECT_FALSE(protocol->IsBusy());
    }
    EXPECT_EQ(5, frames);

    // An empty block: nothing goes out.
    BYTE reply[64];
    m_sim.ClearReceived();
    EXPECT_FALSE(protocol->SendAndReceive(nullptr, 0, reply, nullptr));
    m_sim.SetHandler(nullptr);
    ExpectWrittenBefore(*protocol, 0);
}

TEST_F(ProtocolTest, ChunkedFrameWithoutReplyFailsAfterItsWait)
{
    m_sim.SetSilent(true);
    auto protocol = Connect();
    std::vector<uint8_t> frame = MakeFrame(241);
    BYTE reply[64];
    long long took = ElapsedMs([&] { EXPECT_FALSE(protocol->SendAndReceive(frame.data(), 241, reply, nullptr)); });
    EXPECT_GE(took, 180);
    EXPECT_LT(took, kHangBoundMs);
    EXPECT_EQ(SimData{}, SimBytes(reply, 64));
}

TEST_F(ProtocolTest, AReportWhileNobodyWaitsIsDropped)
{
    auto protocol = ConnectOwn();
    m_sim.SendReport(SimBytes({0x77}));
    ASSERT_TRUE(WaitUntil([&] { return protocol->taken > 0; }));
    ASSERT_EQ(1, protocol->taken.load()); // read and dropped by the receive loop
    m_sim.SetSilent(true);
    BYTE reply[64];
    EXPECT_FALSE(protocol->SendAndReceive(kRequest.data(), reply, 1, 200));
    EXPECT_EQ(SimData{}, SimBytes(reply, 64));

    m_sim.SetSilent(false);
    m_sim.AddAnswer({}, kReply);
    EXPECT_TRUE(protocol->SendAndReceive(kRequest.data(), reply, 1, kAnswerWaitMs));
    EXPECT_EQ(kReply, SimBytes(reply, 64));
    protocol->OnDisconnectDevice();
}

TEST_F(ProtocolTest, ReplyHandOverGoesOnlyToTheRegisteredBuffer)
{
    auto protocol = std::make_shared<CProtocolDev>();
    ASSERT_TRUE(protocol->Init(0x1397, 0x1220, m_sim.Path().c_str()));
    HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    BYTE buffer[64] = {};
    const SimData first = SimBytes({1, 2, 3});
    const SimData second = SimBytes({4, 5});

    protocol->ProcessRecvData(first.data()); // nobody waits
    protocol->ProcessRecvData(nullptr);
    EXPECT_EQ(WAIT_TIMEOUT, WaitForSingleObject(event, 0));

    protocol->SetWaitReply(0x08, buffer, event);
    protocol->ProcessRecvData(first.data());
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(event, 0));
    EXPECT_EQ(first, SimBytes(buffer, 64));
    protocol->ProcessRecvData(second.data()); // overwrites and signals again
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(event, 0));
    EXPECT_EQ(second, SimBytes(buffer, 64));

    protocol->ClearWaitReply();
    protocol->ProcessRecvData(first.data());
    EXPECT_EQ(WAIT_TIMEOUT, WaitForSingleObject(event, 0));
    EXPECT_EQ(second, SimBytes(buffer, 64));
    CloseHandle(event);
}

TEST_F(ProtocolTest, UnplugDuringASendOrAWaitFailsWithinItsBound)
{
    auto protocol = Connect();
    std::vector<uint8_t> frame = MakeFrame(1033);
    BYTE reply[64];

    // During the writes of a chunked frame: the device goes at report 3 of 17.
    m_sim.SetPaced(true);
    m_sim.UnplugAtReport(3);
    long long took = ElapsedMs([&] { EXPECT_FALSE(protocol->SendAndReceive(frame.data(), 1033, reply, nullptr)); });
    EXPECT_LT(took, kHangBoundMs);
    EXPECT_LE(m_sim.ReceivedCount(), 4u);
    EXPECT_TRUE(m_log.Contains("Send failed. cmd=0x0b"));
    EXPECT_FALSE(protocol->IsBusy());
    EXPECT_FALSE(protocol->SendAndReceive(kRequest.data(), reply, 2, 200));
    m_manager->DisconnectDevice();

    // During the wait for a reply.
    m_sim.Plug();
    m_sim.SetPaced(false);
    m_sim.ClearReceived();
    protocol = Connect();
    m_sim.UnplugAtReport(1);
    took = ElapsedMs([&] { EXPECT_FALSE(protocol->SendAndReceive(kRequest.data(), reply, 1, 1000)); });
    EXPECT_LT(took, kHangBoundMs);
    EXPECT_EQ(SimData{}, SimBytes(reply, 64)); // the failed read is no reply
    took = ElapsedMs([&] { m_manager->DisconnectDevice(); });
    // The receive loop ended: the disconnection did not wait out its bound for it.
    EXPECT_LT(took, CProtocol::kRecvEndWaitMs);
}

TEST_F(ProtocolTest, ADepartedDeviceIsLoggedOnceWhileItStaysAttached)
{
    const std::string failure = " CProtocol::DoRecvThreadProc() -- read return 0, ";
    auto failures = [&] {
        size_t n = 0;
        for (const std::string& m : m_log.Messages()) n += m.rfind(failure, 0) == 0;
        return n;
    };
    auto protocol = Connect();
    // The device leaves the bus; nobody has taken the link down yet (as during the restart into
    // the boot loader, until Windows reports the removal).
    m_sim.Unplug();
    // It reads again every 200 ms and counts the failures in a line once per interval: once that
    // line is there, it has failed several times and logged the first only.
    auto counted = [&] {
        for (const std::string& m : m_log.Messages())
            if (m.find(" reads failed in a row") != std::string::npos) return true;
        return false;
    };
    ASSERT_TRUE(WaitUntil(counted)) << "no later failure was counted";
    EXPECT_EQ(1u, failures());
    EXPECT_TRUE(protocol->IsRecvRunning());
    long long took = ElapsedMs([&] { m_manager->DisconnectDevice(); });
    EXPECT_LT(took, CProtocol::kRecvEndWaitMs); // the loop's wait ends with the disconnection
    EXPECT_FALSE(protocol->IsRecvRunning());
    EXPECT_EQ(1u, failures());

    // A device that comes back is read as before.
    m_sim.Plug();
    protocol = Connect();
    m_sim.AddAnswer({}, kReply);
    BYTE reply[64];
    EXPECT_TRUE(protocol->SendAndReceive(kRequest.data(), reply, 1, kAnswerWaitMs));
}

// A device that fails reads now and then while it stays attached (a transfer error, a hub glitch,
// a filter driver failing a request): the loop reads again after each failure, so the next answer
// comes through, and a run of failures leaves a few log lines, not one per failure.
TEST_F(ProtocolTest, FailedReadsAreReadAgainAndLoggedQuietly)
{
    const std::string prefix = " CProtocol::DoRecvThreadProc() -- ";
    auto loopLines = [&] {
        std::vector<std::string> lines;
        for (const std::string& m : m_log.Messages())
            if (m.rfind(prefix, 0) == 0) lines.push_back(m.substr(prefix.size()));
        return lines;
    };
    struct Case
    {
        const char* what;
        std::vector<size_t> runs; // runs of failed reads, each followed by an exchange
        bool pulled;              // then reads fail until the device is pulled
    };
    const Case cases[] = {
        {"one failed read, then an answer", {1}, false},
        {"several failed reads, then an answer", {4}, false},
        {"runs of failures until the device is pulled", {2, 30}, true},
    };
    m_sim.AddAnswer({}, kReply);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto protocol = Connect();
        ASSERT_TRUE(protocol);
        size_t failed = m_sim.FailedReads();
        for (size_t run : c.runs) {
            m_log.Clear();
            const auto start = steady_clock::now();
            m_sim.FailReads(run);
            failed += run;
            ASSERT_TRUE(m_sim.WaitForFailedReads(failed, kHangBoundMs))
                << "reading stopped after " << run - (failed - m_sim.FailedReads()) << " of " << run << " failures";
            BYTE reply[64] = {};
            EXPECT_TRUE(protocol->SendAndReceive(kRequest.data(), reply, 1, 30000)) << "after " << run << " failures";
            EXPECT_EQ(kReply, SimBytes(reply, 64));
            const long long elapsed = duration_cast<milliseconds>(steady_clock::now() - start).count();

            // The run's first failure, then at most a line per interval with the count, then its end.
            const std::vector<std::string> lines = loopLines();
            ASSERT_GE(lines.size(), 2u) << run;
            EXPECT_EQ(0u, lines.front().rfind("read return 0, ", 0)) << lines.front();
            EXPECT_EQ("reads succeed again after " + std::to_string(run) + " failed", lines.back());
            EXPECT_LE(lines.size(), 2 + static_cast<size_t>(elapsed) / CProtocol::kReadFailLogIntervalMs);
            EXPECT_LT(lines.size(), run + 2);
            size_t counts = 0;
            for (size_t i = 1; i + 1 < lines.size(); ++i) {
                const std::string tail = " reads failed in a row";
                EXPECT_EQ(tail, lines[i].substr(lines[i].size() - std::min(lines[i].size(), tail.size()))) << lines[i];
                ++counts;
            }
            // 30 failures with a pause of 200 ms between them span more than one interval.
            if (run * CProtocol::kReadFailPauseMs > CProtocol::kReadFailLogIntervalMs + 1000) {
                EXPECT_GE(counts, 1u);
            }
        }
        if (!c.pulled) {
            m_manager->DisconnectDevice();
            continue;
        }
        // Reads fail for good, then the device goes; the window takes the link down on the removal.
        m_log.Clear();
        const auto start = steady_clock::now();
        m_sim.FailReads(static_cast<size_t>(-1));
        ASSERT_TRUE(m_sim.WaitForFailedReads(failed + 3, kHangBoundMs));
        m_sim.Unplug();
        m_listener.Clear();
        m_manager->DisconnectDevice();
        const long long elapsed = duration_cast<milliseconds>(steady_clock::now() - start).count();
        EXPECT_EQ("D", m_listener.Events());
        EXPECT_FALSE(protocol->IsRecvRunning());
        EXPECT_FALSE(protocol->m_bConnected);
        EXPECT_EQ(nullptr, m_manager->GetProtocol());
        const std::vector<std::string> lines = loopLines(); // no recovery among them
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(0u, lines.front().rfind("read return 0, ", 0)) << lines.front();
        EXPECT_LE(lines.size(), 1 + static_cast<size_t>(elapsed) / CProtocol::kReadFailLogIntervalMs);
        m_sim.FailReads(0);
        m_sim.Plug();
    }
}

// A driver that never completes a cancelled read: the device holds the receive loop's read and
// ignores its cancel. Taking the link down on a removal (or a resume), and the program's exit with
// a device connected, go on after a bounded wait instead of freezing the calling thread.
TEST_F(ProtocolTest, ADriverThatIgnoresTheCancelDelaysTheTearDownOnlyByItsBound)
{
    const std::string abandoned = "A cancelled read has not ended after 5000 ms: abandoned";
    for (bool exit : {false, true}) {
        SCOPED_TRACE(exit ? "exit" : "removal");
        const size_t reads = m_sim.ReadsStarted();
        auto protocol = Connect();
        ASSERT_TRUE(protocol);
        ASSERT_TRUE(m_sim.WaitForReadsStarted(reads + 1, 30000)); // the loop's read waits at the device
        m_sim.IgnoreCancels(true);
        m_log.Clear();
        m_listener.Clear();
        if (exit) {
            ExpectReturnsWithin(60000, "the device manager's end", [&] { m_manager.reset(); });
        } else {
            ExpectReturnsWithin(60000, "the disconnection", [&] { m_manager->DisconnectDevice(); });
            EXPECT_EQ("D", m_listener.Events());
        }
        EXPECT_EQ(1u, m_log.Count(abandoned));
        EXPECT_FALSE(protocol->IsRecvRunning());
        m_sim.IgnoreCancels(false);
    }
    // A device manager of its own for the fixture's end.
    m_manager = std::make_unique<CDeviceManager>();
    m_manager->SetConnectionListener(&m_listener);
}

TEST_F(ProtocolTest, BusyFlagIsReleasedWhenACallbackThrows)
{
    auto protocol = Connect();
    std::vector<uint8_t> frame = MakeFrame(90);
    BYTE reply[64];
    EXPECT_FALSE(protocol->SendAndReceive(frame.data(), 90, reply, [] { throw std::runtime_error("boom"); }));
    EXPECT_TRUE(m_log.Contains(" SendAndReceive exception boom"));
    EXPECT_FALSE(protocol->IsBusy());
    m_sim.AddAnswer({}, kReply);
    EXPECT_TRUE(protocol->SendAndReceive(kRequest.data(), reply, 1, kAnswerWaitMs)); // a busy flag left set would refuse it
}

TEST_F(ProtocolTest, IsBusyWhileTheReplyIsAwaited)
{
    m_sim.AddAnswer({}, kReply);
    m_sim.HoldAnswers(true); // the first sender waits until the test lets its reply go
    auto protocol = Connect();
    BYTE reply[64];
    auto send = std::async(std::launch::async, [&] { return protocol->SendAndReceive(kRequest.data(), reply, 1, 30000); });
    ASSERT_TRUE(m_sim.WaitForReceived(1, 30000));
    EXPECT_TRUE(protocol->IsBusy());
    // A second sender waits for the first instead of sharing its reply: nothing of it goes out
    // while the first one waits.
    BYTE second[64];
    auto next = std::async(std::launch::async, [&] { return protocol->SendAndReceive(kRequest.data(), second, 1, 30000); });
    EXPECT_EQ(std::future_status::timeout, next.wait_for(std::chrono::milliseconds(100)));
    EXPECT_EQ(1u, m_sim.ReceivedCount());
    m_sim.HoldAnswers(false);
    m_sim.ReleaseHeldAnswers();
    EXPECT_TRUE(next.get());
    EXPECT_TRUE(send.get());
    EXPECT_EQ(2u, m_sim.ReceivedCount());
    EXPECT_FALSE(protocol->IsBusy());
}

TEST_F(ProtocolTest, SendNotReceiveFillsTheCheckFieldAndWrites)
{
    auto protocol = Connect();
    BYTE frame[64] = {0xA5, 0x0D, 0x00, 0x00, 0x07, 0x0C, 0x00, 0x01, 0x00, 0x01, 0x00};
    EXPECT_TRUE(protocol->SendNotReceive(frame));
    ASSERT_TRUE(m_sim.WaitForReceived(1, kHangBoundMs));
    EXPECT_EQ(SimBytes({0xA5, 0x0D, 0x00, 0x00, 0x07, 0x0C, 0x00, 0x01, 0x00, 0x01, 0x00, 0x39, 0xFF}),
              m_sim.Received()[0].data);
    EXPECT_FALSE(protocol->IsBusy());

    BYTE tooLong[64] = {0xA5, 65, 0x00, 0x00, 0x03};
    EXPECT_FALSE(protocol->SendNotReceive(tooLong)); // its check field would lie behind the buffer
    ExpectWrittenBefore(*protocol, 1);
}

TEST_F(ProtocolTest, DisconnectEndsTheLoopAndClosesTheDevice)
{
    auto protocol = Connect();
    ASSERT_TRUE(protocol->IsRecvRunning());
    long long took = ElapsedMs([&] { m_manager->DisconnectDevice(); });
    EXPECT_LT(took, CProtocol::kRecvEndWaitMs); // the loop ended: its bound was not waited out
    EXPECT_FALSE(protocol->IsRecvRunning());
    EXPECT_FALSE(protocol->m_bConnected);
    BYTE reply[64];
    EXPECT_FALSE(protocol->SendAndReceive(kRequest.data(), reply, 1, 200)); // a sender that kept it
    protocol->m_bConnected = TRUE; // even when told otherwise, the device is closed
    EXPECT_FALSE(protocol->SendAndReceive(kRequest.data(), reply, 1, 200));
    EXPECT_TRUE(m_log.Contains("invalide parameter."));
}

TEST_F(ProtocolTest, CheckFieldOperations)
{
    BYTE frame[64] = {0xA5, 0x09, 0x00, 0x00, 0x02, 0x00, 0x00};
    EXPECT_TRUE(CProtocol::SetCRCPackData(frame));
    EXPECT_EQ(0x50, frame[7]);
    EXPECT_EQ(0xFF, frame[8]);
    EXPECT_EQ(0xFF50, CProtocol::GetCRCPackData(frame));
    frame[7] = 0; // a wrong check field is not the length test's business
    auto protocol = std::make_shared<CProtocolDev>();
    EXPECT_TRUE(protocol->CheckReply(frame));

    struct Case { uint16_t length; bool valid; int dataSize; };
    for (Case c : {Case{7, true, 0}, Case{66, true, 59}, Case{67, false, 60}, Case{6, false, -1}, Case{0, false, -7}}) {
        m_log.Clear();
        BYTE reply[64] = {0xA5, 0, 0, 0, 0x0B};
        PackPutLe16(reply + 1, c.length);
        EXPECT_EQ(c.valid, protocol->CheckReply(reply) != FALSE) << c.length;
        auto lines = m_log.Lines();
        if (c.valid) {
            EXPECT_TRUE(lines.empty());
        } else {
            std::string size = std::to_string(c.dataSize);
            ASSERT_EQ(2u, lines.size());
            EXPECT_EQ("CRCPackData error cmd = 0x0b dataSize : " + size + " ", lines[0].message);
            EXPECT_EQ("CProtocol::GetCRCPackData", lines[0].function);
            EXPECT_EQ("CheckReply error cmd = 0x0b dataSize : " + size + " ", lines[1].message);
            EXPECT_EQ("CProtocol::CheckReply", lines[1].function);
            EXPECT_EQ(SOUI::LOG_LEVEL_DEBUG, lines[1].level);
        }
    }

    // Writing the check field refuses frames that do not fit their buffer.
    BYTE bad[64] = {0xA5, 65};
    EXPECT_FALSE(CProtocol::SetCRCPackData(bad));
    EXPECT_EQ(0, bad[63]);
    bad[1] = 6;
    EXPECT_FALSE(CProtocol::SetCRCPackData(bad));
    bad[1] = 64;
    EXPECT_TRUE(CProtocol::SetCRCPackData(bad));
    // Reading it never looks past the buffer.
    BYTE eight[9] = {0xA5, 12, 0, 0, 2};
    m_log.Clear();
    EXPECT_EQ(0, CProtocol::GetCRCPackData(eight, sizeof(eight)));
    EXPECT_EQ(1u, m_log.Lines().size());
}

TEST_F(ProtocolTest, DeviceInfoAndFirmwareCommands)
{
    auto protocol = std::make_shared<CProtocolDev>();
    EXPECT_EQ(200, protocol->m_nTimeout);
    EXPECT_EQ(1, protocol->m_nRetry);
    EXPECT_EQ(0, protocol->DoCommand(1, 2, 3));
    EXPECT_EQ(0, protocol->DoQuery(4));

    // Unanswered, the device-info request fails after the product's wait.
    m_sim.SetSilent(true);
    auto connected = std::static_pointer_cast<CProtocolDev>(Connect());
    EXPECT_EQ(0, connected->UpdateDeviceInfo());
    m_manager->DisconnectDevice();

    // The device answers every report: each answer is awaited for as long as a busy machine needs.
    m_sim.SetSilent(false);
    m_sim.ClearReceived();
    m_sim.AddAnswer({}, SimBytes({0x01}));
    auto patient = ConnectOwn(static_cast<int>(kAnswerWaitMs));
    EXPECT_EQ(1, patient->UpdateDeviceInfo());
    ASSERT_EQ(1u, m_sim.ReceivedCount()); // taken before the device answered
    EXPECT_EQ(SimBytes({0, 0, 0, 0, 0x82}), m_sim.Received()[0].data);

    struct Case { int size; std::vector<uint8_t> startCounts; int blocks; };
    for (const Case& c : {Case{1, {0x00, 0x01, 0x00, 0x00, 0x01}, 1}, Case{33, {0x00, 0x02, 0x00, 0x00, 0x21}, 2},
                          Case{65536, {0x08, 0x00, 0x01, 0x00, 0x00}, 2048}}) {
        std::vector<uint8_t> image(static_cast<size_t>(c.size));
        for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(i % 251 + 1);
        m_sim.ClearReceived();
        ASSERT_EQ(1, patient->UpdateFirmware(image.data(), c.size)) << c.size;
        auto received = m_sim.Received();
        ASSERT_EQ(static_cast<size_t>(c.blocks + 1), received.size());
        EXPECT_EQ(0x26, received[0].data[4]);
        EXPECT_TRUE(std::equal(c.startCounts.begin(), c.startCounts.end(), received[0].data.begin() + 7));
        const SimData& last = received.back().data;
        int index = c.blocks - 1;
        EXPECT_EQ(0x28, last[4]);
        EXPECT_EQ(index & 0xFF, last[1]);
        EXPECT_EQ(index >> 8, last[2]);
        size_t tail = static_cast<size_t>(c.size - 32 * index);
        SimData expected{};
        expected[1] = last[1];
        expected[2] = last[2];
        expected[4] = 0x28;
        std::copy_n(image.begin() + 32 * index, tail, expected.begin() + 5);
        EXPECT_EQ(expected, last);
    }

    // Refused before anything is written.
    m_sim.ClearReceived();
    std::vector<uint8_t> big(65537);
    EXPECT_EQ(0, patient->UpdateFirmware(big.data(), 65537));
    EXPECT_EQ(0, patient->UpdateFirmware(nullptr, 10));
    EXPECT_EQ(0, patient->UpdateFirmware(big.data(), 0));

    // The device stops answering at block 4: six reports, each written once. The last one's wait
    // is waited out.
    int answered = 0;
    m_sim.SetHandler([&](CSimDevice&, const SimData&) {
        return ++answered <= 5 ? std::vector<SimAnswer>{{SimBytes({1}), 0}} : std::vector<SimAnswer>{};
    });
    EXPECT_EQ(0, patient->UpdateFirmware(big.data(), 320));
    ExpectWrittenBefore(*patient, 6);
    patient->OnDisconnectDevice();
}
