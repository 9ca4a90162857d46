// The upgrade sequence end to end against the simulated device: the reports on the wire, the
// image the boot loader receives, the progress and status events, the probe path, and a fault at
// every step, each followed by a second run that succeeds.
#include <gtest/gtest.h>

#include "DeviceManager.h"
#include "RecordingLogMgr.h"
#include "UpgradeFrames.h"
#include "UpgradeHarness.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace {

using Step = CSimUpgradeDevice::Step;
using Kind = CSimUpgradeDevice::FaultKind;

const wchar_t kFailed[] = L"Firmware Upgrade Failed";

std::vector<SimData> ReportsOf(const uint8_t* frame, size_t length)
{
    std::vector<SimData> reports;
    for (size_t at = 0; at < length; at += 64)
        reports.push_back(SimBytes(frame + at, std::min<size_t>(64, length - at)));
    return reports;
}

void Append(std::vector<SimData>& to, const std::vector<SimData>& more)
{
    to.insert(to.end(), more.begin(), more.end());
}

std::vector<SimData> DataFrameReports(const CFirmwarePackage& package)
{
    std::vector<SimData> reports;
    for (size_t i = 0; i < CFirmwarePackage::kDfuDataCount; ++i)
        Append(reports, ReportsOf(package.m_pDfuData[i], package.m_nDfuDataLen[i]));
    return reports;
}

std::vector<uint8_t> PackageImage(const CFirmwarePackage& package)
{
    std::vector<uint8_t> image;
    for (size_t i = 0; i < CFirmwarePackage::kDfuDataCount; ++i)
        image.insert(image.end(), package.m_pDfuData[i] + 7, package.m_pDfuData[i] + package.m_nDfuDataLen[i] - 2);
    return image;
}

void ExpectReceived(CSimUpgradeDevice& device, const std::vector<SimData>& expected)
{
    std::vector<SimReport> got = device.Device().Received();
    ASSERT_EQ(expected.size(), got.size());
    for (size_t i = 0; i < got.size(); ++i)
    {
        ASSERT_EQ(0, got[i].reportId) << "report " << i;
        ASSERT_EQ(65u, got[i].length) << "report " << i;
        ASSERT_TRUE(expected[i] == got[i].data) << "report " << i << " differs";
    }
}

void ExpectProgressOfASuccess(const std::vector<int>& progress)
{
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(1, progress.front());
    EXPECT_EQ(100, progress.back());
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    // Every whole percent shows on the way: 1 to 6 before the data, each value up to 93 during
    // it, 94 to 99 in the final steps, then 100.
    std::set<int> seen(progress.begin(), progress.end());
    EXPECT_EQ(100u, seen.size());
}

} // namespace

TEST(UpgradeSequence, SuccessSwitchesRestartsAndSendsTheWholeImage)
{
    CRecordingLogMgr log;
    CRecordingLogMgr::Scope logScope(log);
    CUpgradeHarness h;
    CUpgradeHarness::Outcome out = h.RunUpgrade();
    ASSERT_TRUE(out.ended);
    EXPECT_EQ(0, out.status);
    EXPECT_EQ(L"", out.text);
    ExpectProgressOfASuccess(out.progress);

    const CFirmwarePackage& package = h.Controller().GetFirmwarePackage();
    std::vector<SimData> expected;
    expected.push_back(SimBytes(FirmwareTypeQuery, sizeof(FirmwareTypeQuery)));
    expected.push_back(SimBytes(EnterUpgradeMode, sizeof(EnterUpgradeMode)));
    Append(expected, ReportsOf(package.m_pDfuInfo, package.m_nDfuInfoLen));
    Append(expected, DataFrameReports(package));
    ExpectReceived(h.Device(), expected);

    EXPECT_TRUE(h.Device().ImageComplete());
    EXPECT_TRUE(PackageImage(package) == h.Device().Image());
    EXPECT_EQ(1u, h.Device().Switches());

    EXPECT_FALSE(h.Controller().IsUpgrading());
    EXPECT_TRUE(h.Controller().IsDeviceConnected());
    EXPECT_TRUE(h.Controller().HasHeartbeatThread()); // the reconnection started it again
    // Stopped once at the switch; the teardown of the old link found none running.
    EXPECT_EQ(1u, log.Count("StopHeartbeatWorkerThread"));
    h.PumpFor(100);
    EXPECT_EQ(1u, h.Statuses().size());
}

TEST(UpgradeSequence, DeviceAlreadyInItsBootLoaderGoesStraightToTheData)
{
    CSimUpgradeDevice::Config config;
    config.inBootLoader = true;
    CUpgradeHarness h(config);
    CUpgradeHarness::Outcome out = h.RunUpgrade();
    ASSERT_TRUE(out.ended);
    EXPECT_EQ(0, out.status);
    ExpectProgressOfASuccess(out.progress);

    const CFirmwarePackage& package = h.Controller().GetFirmwarePackage();
    std::vector<SimData> expected;
    expected.push_back(SimBytes(FirmwareTypeQuery, sizeof(FirmwareTypeQuery))); // the boot loader ignores it
    Append(expected, ReportsOf(package.m_pDfuInfo, package.m_nDfuInfoLen));  // the probe
    Append(expected, DataFrameReports(package));
    ExpectReceived(h.Device(), expected);
    EXPECT_EQ(0u, h.Device().Switches());
    EXPECT_TRUE(PackageImage(package) == h.Device().Image());
}

// --- one fault at each step ------------------------------------------------------------------

namespace {

struct FaultRow
{
    const char* name;
    bool inBootLoader;
    Step step;
    Kind kind;
    const uint8_t* reply; // WrongReply
    size_t atReport;      // Unplug
    const wchar_t* text;  // the status text expected
    const char* log;      // a line the controller logs on the way (UTF-8), or null
};

std::ostream& operator<<(std::ostream& os, const FaultRow& row) { return os << row.name; }

const FaultRow kFaultRows[] = {
    {"TypeQueryNoReply", false, Step::TypeQuery, Kind::NoReply, nullptr, 0,
     kFailed, u8"发送读取固件类型数据失败"},
    {"TypeQueryWrongReply", false, Step::TypeQuery, Kind::WrongReply, EnterUpgradeModeAck, 0,
     L"Firmware version type wrong", nullptr},
    {"TypeQueryGarbage", false, Step::TypeQuery, Kind::Garbage, nullptr, 0,
     L"Firmware version type wrong", nullptr},
    {"TypeQueryUnplug", false, Step::TypeQuery, Kind::Unplug, nullptr, 0,
     kFailed, u8"发送读取固件类型数据失败"},
    {"ProbeNoReply", true, Step::Probe, Kind::NoReply, nullptr, 0,
     kFailed, nullptr},
    {"ProbeWrongReply", true, Step::Probe, Kind::WrongReply, InfoMismatch, 0,
     kFailed, nullptr},
    {"ProbeUnplugAtSecondReport", true, Step::Probe, Kind::Unplug, nullptr, 1,
     kFailed, nullptr},
    {"SwitchNoReply", false, Step::Switch, Kind::NoReply, nullptr, 0,
     kFailed, u8"发送进入升级模式数据失败"},
    {"SwitchWrongReply", false, Step::Switch, Kind::WrongReply, UpgradeFailed, 0,
     kFailed, u8"接收到的数据不是进入升级模式数据"},
    {"SwitchGarbage", false, Step::Switch, Kind::Garbage, nullptr, 0,
     kFailed, u8"接收到的数据不是进入升级模式数据"},
    {"RestartTooSlow", false, Step::Restart, Kind::SlowRestart, nullptr, 0,
     kFailed, u8"升级期间断开了usb后，重新连接usb失败: code = 1"},
    {"RestartNeverBack", false, Step::Restart, Kind::NoReply, nullptr, 0,
     kFailed, u8"升级期间断开了usb后，重新连接usb失败: code = 1"},
    {"HeaderNoReply", false, Step::Header, Kind::NoReply, nullptr, 0,
     kFailed, u8"发送 DfuInfo 数据失败"},
    {"HeaderInfoMismatch", false, Step::Header, Kind::WrongReply, InfoMismatch, 0,
     L"Firmware information does not match", u8"接收到的数据与DfuReady数据不一样"},
    {"HeaderGarbage", false, Step::Header, Kind::Garbage, nullptr, 0,
     kFailed, u8"接收到的数据与DfuReady数据不一样"},
    {"FirstDataChecksumError", false, Step::FirstData, Kind::WrongReply, ChecksumError, 0,
     L"Checksum error", u8"发送DfuData数据中接收到的数据不是CodeContinue数据"},
    {"FirstDataNoReply", false, Step::FirstData, Kind::NoReply, nullptr, 0,
     kFailed, u8"发送DfuData失败"},
    {"MiddleDataBlockError", false, Step::MiddleData, Kind::WrongReply, CodeBlockError, 0,
     L"Firmware code block communication error", u8"发送DfuData数据中接收到的数据不是CodeContinue数据"},
    {"MiddleDataUnplugMidFrame", false, Step::MiddleData, Kind::Unplug, nullptr, 8,
     kFailed, u8"发送DfuData失败"},
    {"MiddleDataGarbage", false, Step::MiddleData, Kind::Garbage, nullptr, 0,
     kFailed, u8"发送DfuData数据中接收到的数据不是CodeContinue数据"},
    {"LastDataCodeContinue", false, Step::LastData, Kind::WrongReply, CodeContinue, 0,
     kFailed, u8"最后接收的数据和UpgradeSuccess 数据不一样"},
    {"LastDataNoReply", false, Step::LastData, Kind::NoReply, nullptr, 0,
     kFailed, u8"发送DfuData失败"},
};

class UpgradeFault : public ::testing::TestWithParam<FaultRow>
{
};

} // namespace

TEST_P(UpgradeFault, EndsWithItsFailureAndASecondRunSucceeds)
{
    const FaultRow& row = GetParam();
    CRecordingLogMgr log;
    CRecordingLogMgr::Scope logScope(log);
    CSimUpgradeDevice::Config config;
    config.inBootLoader = row.inBootLoader;
    CUpgradeHarness h(config);

    CSimUpgradeDevice::Fault fault;
    fault.step = row.step;
    fault.kind = row.kind;
    if (row.reply) fault.reply = SimBytes(row.reply, 10);
    fault.atReport = row.atReport;
    fault.restartMs = 1500; // longer than the controller's restart wait
    h.Device().SetFault(fault);

    CUpgradeHarness::Outcome out = h.RunUpgrade(30000);
    ASSERT_TRUE(out.ended) << "no status within the bound";
    EXPECT_EQ(1, out.status);
    EXPECT_EQ(std::wstring(row.text), out.text);
    if (row.step != Step::LastData) // there the device has the whole image and only its answer is wrong
    {
        EXPECT_FALSE(h.Device().ImageComplete());
    }
    EXPECT_TRUE(std::find(out.progress.begin(), out.progress.end(), 100) == out.progress.end());
    EXPECT_TRUE(std::is_sorted(out.progress.begin(), out.progress.end()));
    EXPECT_FALSE(h.Controller().IsUpgrading());
    if (row.log)
    {
        EXPECT_TRUE(log.Contains(row.log)) << "log line missing: " << row.log; // in UTF-8, Chinese intact
    }

    // The device recovers; the user plugs it back in if it left, and the window connects it
    // when nothing is connected.
    h.Device().ClearFault();
    if (!h.Device().IsPresent() && !h.Device().WaitForNewPath(std::wstring(), 3000)) h.Device().Plug();
    if (!h.Controller().IsDeviceConnected() || row.kind == Kind::Unplug)
    {
        ASSERT_TRUE(h.ConnectFirst());
    }

    CUpgradeHarness::Outcome again = h.RunUpgrade(30000);
    ASSERT_TRUE(again.ended);
    EXPECT_EQ(0, again.status);
    EXPECT_TRUE(h.Device().ImageComplete());
    EXPECT_TRUE(PackageImage(h.Controller().GetFirmwarePackage()) == h.Device().Image());
}

INSTANTIATE_TEST_SUITE_P(EveryStep, UpgradeFault, ::testing::ValuesIn(kFaultRows),
                         [](const ::testing::TestParamInfo<FaultRow>& info) { return std::string(info.param.name); });

// --- posting, cancelling, shutting down -------------------------------------------------------

TEST(UpgradeControl, ASecondPostIsRefusedWhileOneIsQueuedOrRunning)
{
    CUpgradeHarness h;
    EXPECT_TRUE(h.Controller().PostUpgradeTask());
    EXPECT_TRUE(h.Controller().IsUpgrading());
    EXPECT_FALSE(h.Controller().PostUpgradeTask()); // before the first run has begun, or while it runs
    CUpgradeHarness::Outcome out = h.WaitForStatus(30000);
    ASSERT_TRUE(out.ended);
    EXPECT_EQ(0, out.status);
    h.PumpFor(300);
    EXPECT_EQ(1u, h.Statuses().size()); // one run only
    EXPECT_EQ(1u, h.Device().Switches());
    EXPECT_TRUE(h.Controller().PostUpgradeTask()); // idle again: accepted
    EXPECT_TRUE(h.WaitForStatus(30000).ended);
}

TEST(UpgradeControl, ShutdownDuringTheRestartWaitEndsPromptlyWithAFailure)
{
    CUpgradeHarness h;
    CAudioEffController::Waits productWaits; // the real 3 x 1.5 s restart wait
    h.Controller().SetWaits(productWaits);
    ASSERT_TRUE(h.Controller().PostUpgradeTask());
    ASSERT_TRUE(h.PumpUntil([&] { return !h.Progress().empty() && h.Progress().back() >= 3; }, 10000));
    DWORD t0 = GetTickCount();
    h.Controller().Shutdown();
    EXPECT_LT(GetTickCount() - t0, 1500u); // far less than the remaining restart wait
    EXPECT_FALSE(h.Controller().IsUpgrading());
    EXPECT_FALSE(h.Controller().PostUpgradeTask()); // refused after shutdown
    h.PumpFor(100);
    ASSERT_EQ(1u, h.Statuses().size());
    EXPECT_EQ(1, h.Statuses()[0].first);
    EXPECT_EQ(kFailed, h.Statuses()[0].second);
    h.TearDown(); // device manager and notify centre go after the upgrade thread has ended
}

TEST(UpgradeControl, ShutdownDuringTheDataFramesStopsSending)
{
    CSimUpgradeDevice::Config config;
    config.pacing = CSimUpgradeDevice::Config::Pacing::Bus; // slow enough to catch it in the middle
    CUpgradeHarness h(config);
    ASSERT_TRUE(h.Controller().PostUpgradeTask());
    ASSERT_TRUE(h.PumpUntil([&] { return !h.Progress().empty() && h.Progress().back() >= 20; }, 20000));
    h.Controller().Shutdown();
    size_t received = h.Device().Device().ReceivedCount();
    h.PumpFor(200);
    EXPECT_LE(h.Device().Device().ReceivedCount(), received + 1);
    ASSERT_EQ(1u, h.Statuses().size());
    EXPECT_EQ(1, h.Statuses()[0].first);
    EXPECT_FALSE(h.Device().ImageComplete());
}

TEST(UpgradeControl, DestroyingTheControllerDuringAnUpgradeCancelsItPromptly)
{
    CUpgradeHarness h;
    DWORD t0 = GetTickCount();
    {
        CAudioEffController controller; // the product's waits
        controller.SetDeviceManager(&h.Manager());
        EXPECT_TRUE(controller.PostUpgradeTask());
        Sleep(50);
    } // cancelled or dropped; the frames are freed only after the upgrade thread has ended
    EXPECT_LT(GetTickCount() - t0, 3000u);
    h.PumpFor(100);
    EXPECT_FALSE(h.Device().ImageComplete());
}

TEST(UpgradeControl, TwoDevicesOnlyEverReportWhatReallyHappened)
{
    // The restarted boot loader enumerates after the second device, so the reconnection picks
    // that one, which ignores the header: the run fails and claims nothing.
    CUpgradeHarness h;
    CSimUpgradeDevice other;
    CUpgradeHarness::Outcome out = h.RunUpgrade(30000);
    ASSERT_TRUE(out.ended);
    EXPECT_EQ(1, out.status);
    EXPECT_EQ(kFailed, out.text);
    EXPECT_FALSE(h.Device().ImageComplete());
    EXPECT_FALSE(other.ImageComplete());
    EXPECT_TRUE(other.Image().empty());
}

TEST(UpgradeControl, VersionTextNamesTheDeviceAndTheVersion)
{
    CAudioEffController controller;
    EXPECT_EQ(L"Quorvellian  V1.0.9", std::wstring(controller.GetFirmwareVersionText().c_str()));
}

// --- the reconnection on its own --------------------------------------------------------------

TEST(ReconnectDevice, KeepsAConnectedObjectAndSetsItsFlagAgain)
{
    CUpgradeHarness h;
    h.Controller().StopCommunication();
    EXPECT_TRUE(h.Controller().IsDeviceConnected()); // held, not gone
    EXPECT_EQ(CAudioEffController::RECONNECT_OK, h.Controller().ReconnectDevice());
    EXPECT_TRUE(h.Controller().IsDeviceConnected());
}

TEST(ReconnectDevice, NoDeviceGivesOneAndAFailedOpenGivesTwo)
{
    CUpgradeHarness h(CSimUpgradeDevice::Config(), false);
    h.Device().Device().Unplug();
    EXPECT_EQ(CAudioEffController::RECONNECT_NO_DEVICE, h.Controller().ReconnectDevice());

    CSimDevice::Config broken;
    broken.failPreparsedData = true;
    CSimDevice unopenable(broken);
    EXPECT_EQ(CAudioEffController::RECONNECT_CONNECT_FAILED, h.Controller().ReconnectDevice());
    EXPECT_FALSE(h.Controller().IsDeviceConnected());
}
