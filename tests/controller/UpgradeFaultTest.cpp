// A fault at every step of the upgrade, one row each: the run ends in time with its failure, its
// text and its log line, never with a false success; then a second run against the same device
// succeeds.
#include <gtest/gtest.h>

#include "DeviceManager.h"
#include "RecordingLogMgr.h"
#include "UpgradeFrames.h"
#include "UpgradeHarness.h"

#include <algorithm>

namespace {

using Step = CSimUpgradeDevice::Step;
using Kind = CSimUpgradeDevice::FaultKind;

const wchar_t kFailed[] = L"Firmware Upgrade Failed";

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

const char kSequenceFunction[] = "CAudioEffController::StartUpgrade";
const char kControllerFile[] = "App/AudioEffController.cpp";

// The records of the controller's failure line, whatever helper of the sequence found the failure.
std::vector<LogLine> RecordsOf(const CRecordingLogMgr& log, const char* message)
{
    std::vector<LogLine> found;
    for (const LogLine& l : log.Lines())
        if (l.message == message && l.file == kControllerFile) found.push_back(l);
    return found;
}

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
    fault.restartMs = 600000; // back long after the controller has looked: the test plugs it in
    h.Device().SetFault(fault);

    CUpgradeHarness::Outcome out = h.RunUpgrade();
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
        for (const LogLine& l : RecordsOf(log, row.log))
        {
            EXPECT_EQ(kSequenceFunction, l.function) << row.log;
            EXPECT_EQ(SOUI::LOG_LEVEL_DEBUG, l.level);
        }
    }

    // The device recovers; the user plugs it back in if it left (a slow restart comes back late,
    // after the run has failed), and the window connects it when nothing is connected. A device
    // that leaves the bus is known to have left only once every handle to it is cut, which may
    // come after the run has already failed on it.
    h.Device().ClearFault();
    const bool leftForGood = row.kind == Kind::Unplug || row.step == Step::Restart;
    if (leftForGood)
    {
        ASSERT_TRUE(h.Device().WaitUntilGone(CUpgradeHarness::kHangBoundMs));
        h.Device().Plug();
    }
    if (h.Manager().GetConnectedDevicePath() != h.Device().Path())
    {
        ASSERT_TRUE(h.ConnectFirst());
    }

    CUpgradeHarness::Outcome again = h.RunUpgrade();
    ASSERT_TRUE(again.ended);
    EXPECT_EQ(0, again.status);
    EXPECT_TRUE(h.Device().ImageComplete());
    EXPECT_TRUE(CUpgradeHarness::PackageImage(h.Controller().GetFirmwarePackage()) == h.Device().Image());
}

// Two failures found in different steps of the sequence carry the line of their own step.
TEST(UpgradeFailureRecords, NameTheSequenceAndTheLineOfTheStepThatFailed)
{
    struct Case { Kind kind; const uint8_t* reply; const char* message; } cases[] = {
        {Kind::NoReply, nullptr, u8"发送进入升级模式数据失败"},
        {Kind::WrongReply, UpgradeFailed, u8"接收到的数据不是进入升级模式数据"},
    };
    int lines[2] = {0, 0};
    for (int i = 0; i < 2; ++i)
    {
        CRecordingLogMgr log;
        CRecordingLogMgr::Scope logScope(log);
        CUpgradeHarness h{CSimUpgradeDevice::Config()};
        CSimUpgradeDevice::Fault fault;
        fault.step = Step::Switch;
        fault.kind = cases[i].kind;
        if (cases[i].reply) fault.reply = SimBytes(cases[i].reply, 10);
        h.Device().SetFault(fault);
        ASSERT_TRUE(h.RunUpgrade().ended);
        std::vector<LogLine> records = RecordsOf(log, cases[i].message);
        ASSERT_EQ(1u, records.size()) << cases[i].message;
        EXPECT_EQ(kSequenceFunction, records[0].function);
        EXPECT_EQ(kControllerFile, records[0].file);
        lines[i] = records[0].line;
    }
    EXPECT_GT(lines[0], 0);
    EXPECT_GT(lines[1], 0);
    EXPECT_NE(lines[0], lines[1]) << "both failures name one line";
}

INSTANTIATE_TEST_SUITE_P(EveryStep, UpgradeFault, ::testing::ValuesIn(kFaultRows),
                         [](const ::testing::TestParamInfo<FaultRow>& info) { return std::string(info.param.name); });
