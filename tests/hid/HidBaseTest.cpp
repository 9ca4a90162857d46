// CHidBase against the simulated device, over real overlapped handles.
#include "HidBase.h"
#include "LinkFixture.h"
#include "RecordingLogMgr.h"
#include "SimDevice.h"
#include "SimRegistry.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <thread>

namespace {

using namespace std::chrono;

class HidBaseTest : public ::testing::Test
{
protected:
    CRecordingLogMgr m_log;
    CRecordingLogMgr::Scope m_scope{m_log};
};

// Runs a call on a thread that stays until the object goes: the system cancels the operations a
// thread still has pending when it ends, and an abandoned one must stay for the device to end it,
// as it does on the program's receive and upgrade threads.
class CLingeringCall
{
public:
    explicit CLingeringCall(std::function<void()> call)
        : m_done(CreateEventW(nullptr, TRUE, FALSE, nullptr)), m_leave(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
          m_thread([this, call] {
              call();
              SetEvent(m_done);
              WaitForSingleObject(m_leave, INFINITE);
          })
    {
    }
    ~CLingeringCall()
    {
        SetEvent(m_leave);
        m_thread.join();
        CloseHandle(m_done);
        CloseHandle(m_leave);
    }
    void ExpectReturnedWithin(DWORD boundMs, const char* what)
    {
        ExpectReturnsWithin(boundMs, what, [this] { WaitForSingleObject(m_done, INFINITE); });
    }

private:
    HANDLE m_done;
    HANDLE m_leave;
    std::thread m_thread;
};

} // namespace

TEST_F(HidBaseTest, WriteOnClosedObjectIsRefused)
{
    CHidBase hid;
    BYTE data[64] = {1};
    EXPECT_FALSE(hid.Write(data, 64));
    EXPECT_FALSE(hid.Write(nullptr, 1));
    EXPECT_EQ(2u, m_log.Count("invalide parameter."));
    EXPECT_FALSE(hid.Read(nullptr));
    EXPECT_TRUE(m_log.Contains("Please OpenDevice before Read."));
    EXPECT_FALSE(hid.CancelRead());
}

TEST_F(HidBaseTest, WriteSendsOneWholeReport)
{
    CSimDevice sim;
    CHidBase hid;
    ASSERT_TRUE(hid.OpenDevice(sim.Path().c_str()));
    EXPECT_EQ(65, hid.GetInputReportLength());
    EXPECT_EQ(65, hid.GetOutputReportLength());

    BYTE data[65];
    for (int i = 0; i < 65; ++i) data[i] = static_cast<BYTE>(i + 1);
    EXPECT_FALSE(hid.Write(data, 65)); // longer than a report
    EXPECT_TRUE(hid.Write(data, 64));
    EXPECT_TRUE(hid.Write(data, 1));
    ASSERT_TRUE(sim.WaitForReceived(2, kHangBoundMs));

    auto received = sim.Received();
    ASSERT_EQ(2u, received.size());
    EXPECT_EQ(0, received[0].reportId);
    EXPECT_EQ(65u, received[0].length);
    EXPECT_EQ(SimBytes(data, 64), received[0].data);
    EXPECT_EQ(65u, received[1].length);
    EXPECT_EQ(SimBytes({1}), received[1].data); // one byte, 63 zeros
    hid.CloseDevice();
}

TEST_F(HidBaseTest, ReadHandsOverTheReportPayload)
{
    CSimDevice sim;
    CHidBase hid;
    ASSERT_TRUE(hid.OpenDevice(sim.Path().c_str()));
    sim.SendReport(SimBytes({0xA5, 9, 0, 0, 2}));
    BYTE* payload = nullptr;
    ASSERT_TRUE(ReadWithin(hid, &payload));
    ASSERT_NE(nullptr, payload);
    EXPECT_EQ(SimBytes({0xA5, 9, 0, 0, 2}), SimBytes(payload, 64));
    hid.CloseDevice();
}

TEST_F(HidBaseTest, CancelReadIsNotLostWhenItComesBeforeTheRead)
{
    CSimDevice sim;
    CHidBase hid;
    ASSERT_TRUE(hid.OpenDevice(sim.Path().c_str()));
    EXPECT_TRUE(hid.CancelRead());
    auto read = std::async(std::launch::async, [&] {
        BYTE* payload = nullptr;
        BOOL ok = hid.Read(&payload);
        return ok && payload && SimBytes(payload, 64) == SimData{};
    });
    ASSERT_EQ(std::future_status::ready, read.wait_for(milliseconds(kHangBoundMs)));
    EXPECT_TRUE(read.get()); // released, zeros
    hid.CloseDevice();
}

TEST_F(HidBaseTest, CancelReadReleasesABlockedRead)
{
    CSimDevice sim;
    CHidBase hid;
    ASSERT_TRUE(hid.OpenDevice(sim.Path().c_str()));
    auto read = std::async(std::launch::async, [&] { return hid.Read(nullptr); });
    EXPECT_EQ(std::future_status::timeout, read.wait_for(milliseconds(100)));
    hid.CancelRead();
    ASSERT_EQ(std::future_status::ready, read.wait_for(milliseconds(kHangBoundMs)));
    EXPECT_TRUE(read.get());
    hid.CloseDevice();
}

TEST_F(HidBaseTest, ReadFailsWhenTheDeviceIsUnplugged)
{
    CSimDevice sim;
    CHidBase hid;
    ASSERT_TRUE(hid.OpenDevice(sim.Path().c_str()));
    auto read = std::async(std::launch::async, [&] { return hid.Read(nullptr); });
    EXPECT_EQ(std::future_status::timeout, read.wait_for(milliseconds(100)));
    sim.Unplug();
    ASSERT_EQ(std::future_status::ready, read.wait_for(milliseconds(kHangBoundMs)));
    EXPECT_FALSE(read.get()); // not a zero-filled report
    EXPECT_FALSE(hid.Read(nullptr)); // the next read fails at once instead of blocking
    BYTE data[64] = {};
    EXPECT_FALSE(hid.Write(data, 64));
    hid.CloseDevice();
}

TEST_F(HidBaseTest, CloseDeviceReleasesAReadInProgress)
{
    CSimDevice sim;
    CHidBase hid;
    ASSERT_TRUE(hid.OpenDevice(sim.Path().c_str()));
    auto read = std::async(std::launch::async, [&] { return hid.Read(nullptr); });
    EXPECT_EQ(std::future_status::timeout, read.wait_for(milliseconds(100)));
    hid.CloseDevice(); // waits for the read to end before closing its handle
    ASSERT_EQ(std::future_status::ready, read.wait_for(milliseconds(kHangBoundMs)));
    EXPECT_EQ(0, hid.GetInputReportLength());
}

TEST_F(HidBaseTest, StalledWriteEndsAfterItsBound)
{
    CSimDevice sim;
    sim.SetStalled(true);
    CHidBase hid;
    ASSERT_TRUE(hid.OpenDevice(sim.Path().c_str()));
    BYTE data[64] = {0xA5};
    EXPECT_TRUE(hid.Write(data, 64)); // the endpoint's buffer takes one report
    auto start = steady_clock::now();
    EXPECT_FALSE(hid.Write(data, 64));
    auto took = duration_cast<milliseconds>(steady_clock::now() - start).count();
    EXPECT_GE(took, 900);
    EXPECT_LT(took, kHangBoundMs);
    EXPECT_TRUE(m_log.Contains("Failed to complete write operation.Error: 1460\n"));

    // CloseDevice releases a write in progress instead of waiting out its bound.
    auto write = std::async(std::launch::async, [&] { return hid.Write(data, 64); });
    std::this_thread::sleep_for(milliseconds(100));
    hid.CloseDevice();
    ASSERT_EQ(std::future_status::ready, write.wait_for(milliseconds(kHangBoundMs)));
    EXPECT_FALSE(write.get());
}

// A driver that never completes a cancelled request: the device holds the read (sends nothing) and
// the cancel goes unheeded. The released read is abandoned after its bound, once; the device's late
// report lands in the abandoned read's record and buffer, which are still there, and the device
// reads as before once it has been opened again.
TEST_F(HidBaseTest, AReadWhoseCancelTheDriverIgnoresIsAbandonedAfterItsBound)
{
    const std::string abandoned = "A cancelled read has not ended after 5000 ms: abandoned";
    CSimDevice sim;
    CHidBase hid;
    ASSERT_TRUE(hid.OpenDevice(sim.Path().c_str()));
    sim.IgnoreCancels(true);
    BOOL read = TRUE;
    CLingeringCall reader([&] { read = hid.Read(nullptr); });
    ASSERT_TRUE(sim.WaitForReadsStarted(1, 30000));
    hid.CancelRead();
    reader.ExpectReturnedWithin(60000, "a read released while the driver ignores its cancel");
    EXPECT_FALSE(read); // nothing to hand out
    EXPECT_EQ(1u, sim.IgnoredCancels());
    EXPECT_EQ(1u, m_log.Count(abandoned));
    EXPECT_FALSE(hid.Read(nullptr)); // at once: the handle reads no more
    EXPECT_EQ(1u, sim.ReadsStarted());

    sim.SendReport(SimBytes({0x42, 0x43}));
    SimData late{};
    EXPECT_TRUE(sim.WaitForLastRead(30000, &late));
    EXPECT_EQ(SimBytes({0x42, 0x43}), late);
    ExpectReturnsWithin(60000, "closing the device", [&] { hid.CloseDevice(); });

    sim.IgnoreCancels(false);
    ASSERT_TRUE(hid.OpenDevice(sim.Path().c_str()));
    sim.SendReport(SimBytes({0x44}));
    BYTE* payload = nullptr;
    ASSERT_TRUE(ReadWithin(hid, &payload));
    EXPECT_EQ(SimBytes({0x44}), SimBytes(payload, 64));
    EXPECT_EQ(1u, m_log.Count(abandoned));
    hid.CloseDevice();
}

// The same for a write that the endpoint does not take: it ends after its bounds, and further
// writes fail at once instead of waiting out the bounds again.
TEST_F(HidBaseTest, AWriteWhoseCancelTheDriverIgnoresIsAbandonedAfterItsBound)
{
    const std::string abandoned = "A cancelled write has not ended after 5000 ms: abandoned";
    CSimDevice sim;
    sim.SetStalled(true);
    CHidBase hid;
    ASSERT_TRUE(hid.OpenDevice(sim.Path().c_str()));
    BYTE first[64] = {0xA5, 1};
    BYTE second[64] = {0xA5, 2};
    EXPECT_TRUE(hid.Write(first, 64)); // the endpoint's buffer takes one report
    sim.IgnoreCancels(true);
    BOOL written = TRUE;
    CLingeringCall writer([&] { written = hid.Write(second, 64); });
    writer.ExpectReturnedWithin(60000, "a write whose cancel the driver ignores");
    EXPECT_FALSE(written);
    EXPECT_EQ(1u, sim.IgnoredCancels());
    EXPECT_EQ(1u, m_log.Count(abandoned));
    EXPECT_FALSE(hid.Write(first, 64));
    EXPECT_EQ(1u, sim.IgnoredCancels());
    EXPECT_EQ(1u, m_log.Count(abandoned));

    // The endpoint takes the reports late: the abandoned write's buffer was left as it was.
    sim.SetStalled(false);
    ASSERT_TRUE(sim.WaitForReceived(2, 30000));
    EXPECT_EQ(SimBytes(second, 64), sim.Received()[1].data);
    ExpectReturnsWithin(60000, "closing the device", [&] { hid.CloseDevice(); });
    sim.IgnoreCancels(false);
    ASSERT_TRUE(hid.OpenDevice(sim.Path().c_str()));
    EXPECT_TRUE(hid.Write(first, 64));
    hid.CloseDevice();
}

TEST_F(HidBaseTest, OpenOnOpenObjectIsRefusedAndKeepsTheDevice)
{
    CSimDevice sim;
    CHidBase hid;
    ASSERT_TRUE(hid.OpenDevice(sim.Path().c_str()));
    EXPECT_FALSE(hid.OpenDevice(sim.Path().c_str()));
    EXPECT_TRUE(m_log.Contains("One device is already opened."));
    BYTE data[1] = {7};
    EXPECT_TRUE(hid.Write(data, 1));
    hid.CloseDevice();
}

TEST_F(HidBaseTest, UnusableDevicesDoNotOpenAndLeaveNoHandle)
{
    struct Case { USHORT in; USHORT out; bool failPreparsed; bool failCaps; const char* line; };
    for (Case c : {Case{0, 65, false, false, "invalide device report byte length."},
                   Case{65, 129, false, false, "invalide device report byte length."},
                   Case{65, 65, true, false, "HidD_GetPreparsedData failed."},
                   Case{65, 65, false, true, "invalide device report byte length."}}) {
        CSimDevice::Config config;
        config.inputReportLength = c.in;
        config.outputReportLength = c.out;
        config.failPreparsedData = c.failPreparsed;
        config.failCaps = c.failCaps;
        CSimDevice sim(config);
        m_log.Clear();
        DWORD before = HandleCount();
        {
            CHidBase hid;
            EXPECT_FALSE(hid.OpenDevice(sim.Path().c_str()));
            EXPECT_TRUE(m_log.Contains(c.line)) << c.line;
            EXPECT_EQ(0, hid.GetOutputReportLength() > 0 && c.failCaps);
            hid.CloseDevice();
        }
        EXPECT_EQ(before, SettledHandleCount(before));
    }
    CHidBase hid;
    EXPECT_FALSE(hid.OpenDevice(nullptr));
    EXPECT_TRUE(m_log.Contains("Invalid parameter."));
    EXPECT_FALSE(hid.OpenDevice(L"\\\\.\\pipe\\no-such-device"));
}

TEST_F(HidBaseTest, EnumerationFiltersIdsAndKeepsTenPaths)
{
    std::vector<std::unique_ptr<CSimDevice>> devices;
    CSimDevice::Config other;
    other.vendorId = 0x1397;
    other.productId = 0x1221;
    devices.push_back(std::make_unique<CSimDevice>(other));
    for (int i = 0; i < 12; ++i) devices.push_back(std::make_unique<CSimDevice>());
    other.vendorId = 0x1398;
    other.productId = 0x1220;
    devices.push_back(std::make_unique<CSimDevice>(other));

    wchar_t paths[CHidBase::kMaxPaths + 1][CHidBase::kPathChars] = {};
    wcscpy(paths[CHidBase::kMaxPaths], L"untouched");
    EXPECT_EQ(12, CHidBase::EnumDevices(paths, 0x1397, 0x1220));
    for (int i = 0; i < CHidBase::kMaxPaths; ++i) EXPECT_EQ(devices[i + 1]->Path(), paths[i]);
    EXPECT_STREQ(L"untouched", paths[CHidBase::kMaxPaths]);
    EXPECT_EQ(12, CHidBase::EnumDevices(nullptr, 0x1397, 0x1220));

    EXPECT_EQ(1, CHidBase::CheckDeviceIds(devices[1]->Path().c_str(), 0x1397, 0x1220));
    EXPECT_EQ(0, CHidBase::CheckDeviceIds(devices[0]->Path().c_str(), 0x1397, 0x1220));
    devices[1]->Unplug();
    EXPECT_EQ(-1, CHidBase::CheckDeviceIds(devices[2]->Path().c_str() + 1, 0x1397, 0x1220));
    EXPECT_EQ(11, CHidBase::EnumDevices(nullptr, 0x1397, 0x1220));
}

TEST_F(HidBaseTest, AnInterfaceWithoutDetailIsSkippedAndTheRestEnumerated)
{
    // An odd interface, listed before the device, whose detail query fails.
    SimInterface odd;
    odd.path = L"\\\\?\\hid#vid_1397&pid_1220#odd#{4d1e55b2-f16f-11cf-88cb-001111000030}";
    odd.vendorId = 0x1397;
    odd.productId = 0x1220;
    odd.failDetail = true;
    CSimRegistry::Add(odd);
    CSimDevice first;
    CSimRegistry::Add(odd); // and another after it
    CSimDevice second;

    wchar_t paths[CHidBase::kMaxPaths][CHidBase::kPathChars] = {};
    EXPECT_EQ(2, CHidBase::EnumDevices(paths, 0x1397, 0x1220));
    EXPECT_EQ(first.Path(), paths[0]);
    EXPECT_EQ(second.Path(), paths[1]);
    EXPECT_EQ(2u, m_log.Count("CHidBase::EnumDevices SetupDiGetDeviceInterfaceDetail failed. error=31\n"));
    CSimRegistry::Remove(odd.path);
}

TEST_F(HidBaseTest, NotificationRegistration)
{
    EXPECT_FALSE(RegisterHidNotification(nullptr)); // nothing registered
    HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 10, 10, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, window);
    EXPECT_TRUE(RegisterHidNotification(window));
    EXPECT_TRUE(RegisterHidNotification(nullptr)); // withdrawn
    EXPECT_TRUE(RegisterHidNotification(window));
    EXPECT_FALSE(RegisterHidNotification(reinterpret_cast<HWND>(0x1234))); // withdraws, registers nothing
    EXPECT_FALSE(RegisterHidNotification(nullptr));
    DestroyWindow(window);
}
