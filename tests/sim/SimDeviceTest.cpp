// The simulated device itself: answers, pacing, unplugging and re-appearing, frame reassembly.
#include "HidBase.h"
#include "RecordingLogMgr.h"
#include "SimDevice.h"
#include "SimFrameAssembler.h"
#include "TestWaits.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

namespace {

using namespace std::chrono;

// Opens the path through the product's CHidBase for the test's lifetime, expecting the open to
// succeed, and closes it on destruction.
struct OpenHid
{
    CHidBase hid;
    explicit OpenHid(const std::wstring& path) { EXPECT_TRUE(hid.OpenDevice(path.c_str())); }
    ~OpenHid() { hid.CloseDevice(); }
    // A 64-byte write, then a read within the bound of ReadWithin; a missed read yields zeros, so
    // the comparison fails instead of crashing.
    SimData Exchange(const SimData& request)
    {
        EXPECT_TRUE(hid.Write(request.data(), 64));
        BYTE* payload = nullptr;
        EXPECT_TRUE(ReadWithin(hid, &payload));
        return payload ? SimBytes(payload, 64) : SimData{};
    }
};

class SimDeviceTest : public ::testing::Test
{
protected:
    CRecordingLogMgr m_log;
    CRecordingLogMgr::Scope m_scope{m_log};
};

} // namespace

TEST_F(SimDeviceTest, AnswersFromTableOrHandler)
{
    CSimDevice sim;
    sim.AddAnswer({0xA5, 0x0B}, SimBytes({0xA5, 0x0B, 0, 0, 8, 0x0F}));
    // An empty prefix matches every report, so it answers whatever the first entry does not match:
    // {1, 2, 3} gets 0xEE.
    sim.AddAnswer({}, SimBytes({0xEE}));
    OpenHid open(sim.Path());
    EXPECT_EQ(SimBytes({0xA5, 0x0B, 0, 0, 8, 0x0F}), open.Exchange(SimBytes({0xA5, 0x0B, 0, 0, 8})));
    EXPECT_EQ(SimBytes({0xEE}), open.Exchange(SimBytes({1, 2, 3})));

    // A handler takes precedence over the table: report {1, 2} comes back with its first byte
    // inverted, 0x01 ^ 0xFF = 0xFE.
    sim.SetHandler([](CSimDevice&, const SimData& report) {
        SimData answer = report;
        answer[0] ^= 0xFF;
        return std::vector<SimAnswer>{{answer, 0}};
    });
    EXPECT_EQ(SimBytes({0xFE, 2}), open.Exchange(SimBytes({1, 2})));
    EXPECT_EQ(3u, sim.ReceivedCount());
}

TEST_F(SimDeviceTest, PacedReportsTakeAMillisecondEach)
{
    CSimDevice sim;
    sim.SetPaced(true);
    OpenHid open(sim.Path());
    BYTE data[64] = {};
    auto start = steady_clock::now();
    // Paced writes complete about one per millisecond, so 50 of them span roughly 50 ms; the check
    // below asks for at least 45.
    for (int i = 0; i < 50; ++i) ASSERT_TRUE(open.hid.Write(data, 64));
    ASSERT_TRUE(sim.WaitForReceived(50, kHangBoundMs));
    EXPECT_GE(duration_cast<milliseconds>(steady_clock::now() - start).count(), 45);

    start = steady_clock::now();
    // All 30 reports are queued at once; pacing spreads them over about 30 ms, and they must
    // arrive in the order sent.
    for (int i = 0; i < 30; ++i) sim.SendReport(SimBytes({static_cast<uint8_t>(i)}));
    for (int i = 0; i < 30; ++i) {
        BYTE* payload = nullptr;
        ASSERT_TRUE(ReadWithin(open.hid, &payload))
            << "report " << i << " did not come; the device has sent " << sim.InputReportsSent() << ", "
            << sim.ReadsStarted() << " reads were started";
        EXPECT_EQ(i, payload[0]);
    }
    EXPECT_GE(duration_cast<milliseconds>(steady_clock::now() - start).count(), 25);
}

TEST_F(SimDeviceTest, UnplugAtReportAndReplugUnderANewPath)
{
    CSimDevice sim;
    std::mutex lock;
    std::vector<std::pair<bool, std::wstring>> presence;
    sim.SetPresenceHook([&](bool present, const std::wstring& path) {
        std::lock_guard<std::mutex> guard(lock);
        presence.emplace_back(present, path);
    });
    std::wstring first = sim.Path();
    {
        OpenHid open(first);
        // The device leaves as the second report from now arrives, before answering it; both
        // reports are still recorded.
        sim.UnplugAtReport(2);
        BYTE data[64] = {};
        EXPECT_TRUE(open.hid.Write(data, 64));
        EXPECT_TRUE(open.hid.Write(data, 64));
        ASSERT_TRUE(sim.WaitForReceived(2, kHangBoundMs));
        EXPECT_TRUE(WaitUntil([&] { return !sim.IsPresent(); }));
        EXPECT_FALSE(open.hid.Write(data, 64));
        EXPECT_FALSE(sim.IsPresent());
    }
    EXPECT_EQ(0, CHidBase::EnumDevices(nullptr, 0x1397, 0x1220));

    // The device is already absent, so Replug only brings it back 50 ms later under a new path; no
    // second disappearance is recorded.
    sim.Replug(50);
    ASSERT_TRUE(WaitUntil([&] { return sim.IsPresent(); }));
    EXPECT_NE(first, sim.Path());
    EXPECT_EQ(1, CHidBase::EnumDevices(nullptr, 0x1397, 0x1220));
    OpenHid again(sim.Path());
    sim.AddAnswer({}, SimBytes({9}));
    EXPECT_EQ(SimBytes({9}), again.Exchange(SimData{}));

    // The hook runs on the device's thread, so the list is read under the same mutex.
    std::lock_guard<std::mutex> guard(lock);
    ASSERT_EQ(2u, presence.size());
    EXPECT_EQ(std::make_pair(false, first), presence[0]);
    EXPECT_EQ(std::make_pair(true, sim.Path()), presence[1]);
}

TEST_F(SimDeviceTest, FailedReadsWhileTheDeviceStaysAttached)
{
    CSimDevice sim;
    OpenHid open(sim.Path());
    // The read that waits fails, and so does the next; the one after reads as usual.
    BOOL waiting = TRUE;
    // The read runs on its own thread so that the test can fail it while it waits at the device.
    std::thread reader([&] { waiting = ReadWithin(open.hid, nullptr); });
    EXPECT_TRUE(sim.WaitForReadsStarted(1, kHangBoundMs));
    // The waiting read fails at once and uses one of the two; the other fails the next read as it
    // starts.
    sim.FailReads(2);
    reader.join();
    EXPECT_FALSE(waiting);
    EXPECT_EQ(1u, sim.FailedReads()); // failed, not released by the bound
    EXPECT_FALSE(ReadWithin(open.hid, nullptr));
    EXPECT_EQ(2u, sim.FailedReads());
    EXPECT_TRUE(sim.IsPresent());
    sim.SendReport(SimBytes({7}));
    BYTE* payload = nullptr;
    ASSERT_TRUE(ReadWithin(open.hid, &payload));
    EXPECT_EQ(SimBytes({7}), SimBytes(payload, 64));
    EXPECT_EQ(2u, sim.FailedReads());
    // Failed reads count as started: two failed reads plus the one that got the report.
    EXPECT_EQ(3u, sim.ReadsStarted());
}

TEST_F(SimDeviceTest, FrameAssemblerJoinsReports)
{
    std::vector<uint8_t> frame(90);
    frame[0] = 0xA5;
    frame[1] = 90;
    for (size_t i = 3; i < frame.size(); ++i) frame[i] = static_cast<uint8_t>(i);
    CSimFrameAssembler assembler;
    EXPECT_FALSE(assembler.Add(SimBytes(frame.data(), 64)));
    EXPECT_TRUE(assembler.Add(SimBytes(frame.data() + 64, 26)));
    EXPECT_EQ(frame, assembler.Frame());
    EXPECT_EQ(2u, assembler.ReportsInFrame());
    // A length field of zero is below the smallest frame, so the report is dropped.
    EXPECT_FALSE(assembler.Add(SimData{})); // no frame starts with zeros
}
