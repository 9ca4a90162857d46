// The upgrade sequence end to end against the simulated device: the reports on the wire, the
// image the boot loader receives, the progress and status events, the probe path; posting,
// cancelling and shutting down; the reconnection on its own.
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

// A restart wait far longer than any test waits: a cancel that did not end it would show.
CAudioEffController::Waits LongRestartWaits()
{
    CAudioEffController::Waits waits = CUpgradeHarness::ShortWaits();
    waits.dwRestartStep = 20000;
    return waits;
}
const DWORD kFarLessThanTheRestartWait = 15000;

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
    EXPECT_TRUE(CUpgradeHarness::PackageImage(package) == h.Device().Image());
    EXPECT_EQ(1u, h.Device().Switches());

    EXPECT_FALSE(h.Controller().IsUpgrading());
    EXPECT_TRUE(h.Controller().IsDeviceConnected());
    EXPECT_TRUE(h.Controller().HasHeartbeatThread()); // the reconnection started it again
    // Stopped once at the switch; the teardown of the old link found none running.
    EXPECT_EQ(1u, log.Count("StopHeartbeatWorkerThread"));
    h.SettleEvents();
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
    EXPECT_TRUE(CUpgradeHarness::PackageImage(package) == h.Device().Image());
}

TEST(UpgradeSequence, RestartedDeviceConnectedByTheWindowIsKeptAndUsed)
{
    // The window's own handling, played by this thread: on removal it takes the link down and
    // closes the device; on arrival it connects the restarted device while nothing is connected.
    // It acts within the restart wait, as the window does within the product's; the wait here
    // is longer than the product's, so that a busy machine's window still acts within it.
    CUpgradeHarness h;
    CAudioEffController::Waits waits = CUpgradeHarness::ShortWaits();
    waits.dwRestartStep = 5000;
    h.Controller().SetWaits(waits);
    std::wstring before = h.Device().Path();
    ASSERT_TRUE(h.Controller().PostUpgradeTask());

    ASSERT_TRUE(h.PumpUntil([&] { return !h.Device().IsPresent(); }, CUpgradeHarness::kHangBoundMs));
    h.Controller().StopCommunication();
    h.Manager().DisconnectDevice();
    ASSERT_TRUE(h.PumpUntil([&] { return h.Device().IsPresent() && h.Device().Path() != before; },
                            CUpgradeHarness::kHangBoundMs));
    ASSERT_EQ(EConnectFirstResult::Connected, h.Manager().ConnectFirstIfNone());
    std::shared_ptr<CProtocol> connectedByWindow = h.Manager().GetProtocol();

    CUpgradeHarness::Outcome out = h.WaitForStatus(CUpgradeHarness::kHangBoundMs);
    ASSERT_TRUE(out.ended);
    EXPECT_EQ(0, out.status);
    EXPECT_TRUE(h.Device().ImageComplete());
    EXPECT_EQ(connectedByWindow, h.Manager().GetProtocol()); // not replaced by the reconnection
}

TEST(UpgradeSequence, ProtocolObjectReplacedUnderTheDataFramesNeverCrashesOrLies)
{
    // The window replaces the connection (as after resume from sleep) again and again while the
    // upgrade thread sends through it: the sender keeps its object alive, its sends fail.
    CSimUpgradeDevice::Config config;
    config.pacing = CSimUpgradeDevice::Config::Pacing::Bus;
    CUpgradeHarness h(config);
    ASSERT_TRUE(h.Controller().PostUpgradeTask());
    ASSERT_TRUE(h.PumpUntil([&] { return !h.Progress().empty() && h.Progress().back() >= 10; },
                            CUpgradeHarness::kHangBoundMs));
    for (int i = 0; i < 10 && h.Statuses().empty(); ++i)
    {
        h.ConnectFirst();
        h.PumpFor(10);
    }
    CUpgradeHarness::Outcome out = h.WaitForStatus(CUpgradeHarness::kHangBoundMs);
    ASSERT_TRUE(out.ended);
    // A send cut off by the replacement fails the run; success only with the whole image there.
    EXPECT_TRUE(out.status == 1 || (out.status == 0 && h.Device().ImageComplete()));
}

// --- posting, cancelling, shutting down -------------------------------------------------------

TEST(UpgradeControl, ASecondPostIsRefusedWhileOneIsQueuedOrRunning)
{
    CUpgradeHarness h;
    EXPECT_TRUE(h.Controller().PostUpgradeTask());
    EXPECT_TRUE(h.Controller().IsUpgrading());
    EXPECT_FALSE(h.Controller().PostUpgradeTask()); // before the first run has begun, or while it runs
    CUpgradeHarness::Outcome out = h.WaitForStatus(CUpgradeHarness::kHangBoundMs);
    ASSERT_TRUE(out.ended);
    EXPECT_EQ(0, out.status);
    EXPECT_EQ(1u, h.Device().Switches());
    EXPECT_TRUE(h.Controller().PostUpgradeTask()); // idle again: accepted
    ASSERT_TRUE(h.PumpUntil([&] { return h.Statuses().size() >= 2; }, CUpgradeHarness::kHangBoundMs));
    // A refused post that had been queued all the same would have run before the accepted one.
    h.SettleEvents();
    ASSERT_EQ(2u, h.Statuses().size()) << "the refused post ran";
    EXPECT_EQ(0, h.Statuses()[1].first);
}

TEST(UpgradeControl, EachRunReportsOnlyItsOwnFailureText)
{
    CUpgradeHarness h;
    CSimUpgradeDevice::Fault fault;
    fault.step = CSimUpgradeDevice::Step::FirstData;
    fault.kind = CSimUpgradeDevice::FaultKind::WrongReply;
    fault.reply = SimBytes(ChecksumError, sizeof(ChecksumError));
    h.Device().SetFault(fault);
    CUpgradeHarness::Outcome first = h.RunUpgrade();
    ASSERT_TRUE(first.ended);
    EXPECT_EQ(L"Checksum error", first.text);

    // Now the boot loader does not answer the probe: a failure without a text of its own.
    fault.step = CSimUpgradeDevice::Step::Probe;
    fault.kind = CSimUpgradeDevice::FaultKind::NoReply;
    h.Device().SetFault(fault);
    CUpgradeHarness::Outcome second = h.RunUpgrade();
    ASSERT_TRUE(second.ended);
    EXPECT_EQ(1, second.status);
    EXPECT_EQ(kFailed, second.text); // not the earlier run's "Checksum error"
}

TEST(UpgradeControl, ShutdownDuringTheRestartWaitEndsPromptlyWithAFailure)
{
    CUpgradeHarness h;
    h.Controller().SetWaits(LongRestartWaits());
    const std::wstring applicationPath = h.Device().Path();
    ASSERT_TRUE(h.Controller().PostUpgradeTask());
    // Switched: the controller waits for the restart.
    ASSERT_TRUE(h.PumpUntil([&] { return h.Device().Switches() >= 1; }, CUpgradeHarness::kHangBoundMs));
    DWORD t0 = GetTickCount();
    h.Controller().Shutdown();
    EXPECT_LT(GetTickCount() - t0, kFarLessThanTheRestartWait);
    EXPECT_FALSE(h.Controller().IsUpgrading());
    EXPECT_FALSE(h.Controller().PostUpgradeTask()); // refused after shutdown
    h.SettleEvents();
    ASSERT_EQ(1u, h.Statuses().size());
    EXPECT_EQ(1, h.Statuses()[0].first);
    EXPECT_EQ(kFailed, h.Statuses()[0].second);
    // Nothing went to the boot loader after the cancel: the link was never brought back to it.
    ASSERT_TRUE(h.Device().WaitForNewPath(applicationPath, CUpgradeHarness::kHangBoundMs));
    EXPECT_NE(h.Device().Path(), h.Manager().GetConnectedDevicePath());
    EXPECT_EQ(0u, h.Device().FramesReceived());
    h.TearDown(); // device manager and notify centre go after the upgrade thread has ended
}

TEST(UpgradeControl, ShutdownDuringTheDataFramesStopsSending)
{
    CUpgradeHarness h;
    h.Device().HoldAnswer(Step::MiddleData); // the upgrade stands in the middle of the data
    ASSERT_TRUE(h.Controller().PostUpgradeTask());
    ASSERT_TRUE(h.Device().WaitUntilHeld(CUpgradeHarness::kHangBoundMs));
    size_t received = h.Device().Device().ReceivedCount();
    h.Controller().Shutdown(); // returns once the upgrade thread has ended
    h.Device().ReleaseAnswer();
    h.SettleEvents();
    // A marker written now arrives behind anything the upgrade thread wrote: nothing did.
    const BYTE marker[64] = {0xA5, 0x09, 0x00, 0x00, 0x7E};
    ASSERT_TRUE(h.Manager().GetProtocol()->Write(marker, 64));
    ASSERT_TRUE(h.Device().Device().WaitForReceived(received + 1, CUpgradeHarness::kHangBoundMs));
    EXPECT_EQ(received + 1, h.Device().Device().ReceivedCount());
    EXPECT_TRUE(SimBytes(marker, 64) == h.Device().Device().Received().back().data) << "a report written besides the marker";
    ASSERT_EQ(1u, h.Statuses().size());
    EXPECT_EQ(1, h.Statuses()[0].first);
    EXPECT_FALSE(h.Device().ImageComplete());
}

TEST(UpgradeControl, DestroyingTheControllerDuringAnUpgradeCancelsItPromptly)
{
    CUpgradeHarness h;
    const std::wstring applicationPath = h.Device().Path();
    DWORD t0 = 0;
    {
        CAudioEffController controller;
        controller.SetWaits(LongRestartWaits());
        controller.SetDeviceManager(&h.Manager());
        EXPECT_TRUE(controller.PostUpgradeTask());
        // Switched: the controller waits for the restart.
        EXPECT_TRUE(h.PumpUntil([&] { return h.Device().Switches() >= 1; }, CUpgradeHarness::kHangBoundMs));
        t0 = GetTickCount();
    } // cancelled; the frames are freed only after the upgrade thread has ended
    EXPECT_LT(GetTickCount() - t0, kFarLessThanTheRestartWait);
    EXPECT_FALSE(h.Device().ImageComplete());
    // Nothing went to the boot loader after the cancel: the link was never brought back to it.
    ASSERT_TRUE(h.Device().WaitForNewPath(applicationPath, CUpgradeHarness::kHangBoundMs));
    EXPECT_NE(h.Device().Path(), h.Manager().GetConnectedDevicePath());
    EXPECT_EQ(0u, h.Device().FramesReceived());
}

TEST(UpgradeControl, TwoDevicesOnlyEverReportWhatReallyHappened)
{
    // The restarted boot loader enumerates after the second device, so the reconnection picks
    // that one, which ignores the header: the run fails and claims nothing.
    CUpgradeHarness h;
    CSimUpgradeDevice other;
    CUpgradeHarness::Outcome out = h.RunUpgrade();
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

TEST(ReconnectDevice, LeavesTheLinkUpWithItsConnectedFlagSet)
{
    // Holding a protocol object is not enough: its connected flag gates every send, so the
    // reconnection must leave it set, whether it keeps the object or makes a new one.
    const struct
    {
        const char* what;
        void (*before)(CUpgradeHarness&);
        bool keepsTheObject;
    } cases[] = {
        {"link taken down, device still open", [](CUpgradeHarness& h) { h.Controller().StopCommunication(); }, true},
        {"device closed", [](CUpgradeHarness& h) { h.Manager().DisconnectDevice(); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CUpgradeHarness h;
        c.before(h);
        std::shared_ptr<CProtocol> held = h.Manager().GetProtocol();
        if (c.keepsTheObject) {
            ASSERT_TRUE(held != nullptr);
            ASSERT_FALSE(held->m_bConnected.load());
        } else {
            ASSERT_TRUE(held == nullptr);
        }
        EXPECT_EQ(CAudioEffController::RECONNECT_OK, h.Controller().ReconnectDevice());
        std::shared_ptr<CProtocol> now = h.Manager().GetProtocol();
        ASSERT_TRUE(now != nullptr);
        EXPECT_TRUE(now->m_bConnected.load()) << "the connected flag is not set again";
        if (c.keepsTheObject) EXPECT_EQ(held, now);
    }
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
