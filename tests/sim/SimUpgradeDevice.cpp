/*
 * Simulates a device with two lives, an application firmware and a boot loader, as the handler of
 * a CSimDevice. Each output report reaches OnReport on the device's thread: the first report of a
 * frame decides its Step, a CSimFrameAssembler joins the reports, and the completed frame is
 * answered by OnApplicationFrame or OnBootLoaderFrame, where a configured Fault at that step can
 * replace or drop the reply or unplug mid-frame. An acknowledged switch restarts the device
 * through Replug while holding the registry's enumeration, which OnPresence lets go. All state
 * sits under m_lock, and tests read it or wait on it through the public methods.
 */
#include "SimUpgradeDevice.h"

#include "SimFrameAssembler.h"
#include "SimRegistry.h"
#include "UpgradeFrames.h"

#include <chrono>
#include <cstring>

namespace {

constexpr uint8_t kCmdDfu = 0x0B;
constexpr uint16_t kIdDfuInfo = 2;
constexpr uint16_t kIdDfuData = 3;
// Seven header bytes before the payload and a two-byte check after it: 7 + 2 = 9, the smallest
// frame accepted.
constexpr size_t kFrameOverhead = 9;   // head, length, reserved, command, id ... check
constexpr size_t kPayloadOffset = 7;
constexpr size_t kImageLengthOffset = 80;
// Payload size of one data frame, used only to tell in advance that a data frame will be the last.
constexpr size_t kDataPiece = 1024;
constexpr DWORD kNeverMs = 0x7FFFFFFF; // "off the bus until Plug()"

bool StartsWith(const SimData& report, const uint8_t* frame, size_t size)
{
    return std::memcmp(report.data(), frame, size) == 0;
}

// The 16-bit sum of all bytes but the last two, plus the little-endian check in those two, must
// wrap to zero: a sum of 0x0123 needs a check of 0xFEDD.
bool CheckFieldRight(const std::vector<uint8_t>& frame)
{
    if (frame.size() < kFrameOverhead) return false;
    unsigned sum = 0;
    for (size_t i = 0; i + 2 < frame.size(); ++i) sum += frame[i];
    unsigned check = frame[frame.size() - 2] | (frame[frame.size() - 1] << 8);
    return ((sum + check) & 0xFFFF) == 0;
}

SimData Garbage()
{
    SimData data{};
    // A fixed pattern in which byte i is (i * 37 + 11) mod 256: 11, 48, 85 and so on.
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 37 + 11);
    return data;
}

} // namespace

class CSimUpgradeDevice::Impl
{
public:
    explicit Impl(const Config& config) : m_config(config)
    {
        CSimDevice::Config deviceConfig;
        // Created unplugged so that pacing and both hooks are in place before Plug makes the first
        // appearance, which OnPresence then records.
        deviceConfig.plugged = false;
        m_device.reset(new CSimDevice(deviceConfig));
        m_life = config.inBootLoader ? Life::BootLoader : Life::Application;
        m_device->SetPaced(config.pacing == Config::Pacing::Simulator);
        m_device->SetPresenceHook([this](bool present, const std::wstring& path) { OnPresence(present, path); });
        m_device->SetHandler([this](CSimDevice& device, const SimData& report) { return OnReport(device, report); });
        m_device->Plug();
    }

    ~Impl()
    {
        m_device.reset(); // ends the device's thread before the state below goes
        // A restart that still holds the enumeration when the device is destroyed would otherwise
        // leave every later enumeration waiting for its bound.
        if (m_restartHold != RestartHold::None) CSimRegistry::ReleaseEnumeration();
    }

    void OnPresence(bool present, const std::wstring& path)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // A normal restart lets go once the device is back; one kept away by a fault lets go once
        // the device has left.
        if (m_restartHold == (present ? RestartHold::UntilBack : RestartHold::UntilGone))
        {
            m_restartHold = RestartHold::None;
            CSimRegistry::ReleaseEnumeration();
        }
        m_present = present;
        m_path = present ? path : std::wstring();
        m_assembler.Reset();
        m_reportInFrame = 0;
        m_gone = !present;
        m_presenceCv.notify_all();
    }

    // Which step the frame that this report belongs to is, judged on its first report.
    Step StepOf(const SimData& first) const
    {
        if (m_life == Life::Application)
        {
            if (StartsWith(first, EnterUpgradeMode, sizeof(EnterUpgradeMode))) return Step::Switch;
            if (StartsWith(first, FirmwareTypeQuery, sizeof(FirmwareTypeQuery))) return Step::TypeQuery;
            return Step::Other;
        }
        // In the boot loader, the command is byte 4 and the id is in bytes 5-6, little-endian.
        uint16_t id = static_cast<uint16_t>(first[5] | (first[6] << 8));
        // The first DfuInfo after a switch is the header; any later one is a probe.
        if (first[4] == kCmdDfu && id == kIdDfuInfo) return m_sinceSwitch ? Step::Header : Step::Probe;
        if (m_dataFrames == 0) return Step::FirstData;
        // Predicted from the length so far: with 2500 bytes expected and 2048 received, 2048 +
        // 1024 >= 2500 makes this the last data frame.
        if (m_expectedLength && (m_image.size() + kDataPiece >= m_expectedLength)) return Step::LastData;
        if (m_dataFrames == kMiddleFrame) return Step::MiddleData;
        return Step::Other;
    }

    bool FaultAt(Step step, FaultKind kind) const
    {
        return m_fault.kind == kind && m_fault.step == step;
    }

    std::vector<SimAnswer> OnReport(CSimDevice& device, const SimData& report)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // No answers while leaving or off the bus, including the rest of a frame cut by an Unplug
        // fault.
        if (m_gone) return {};
        if (m_reportInFrame == 0)
        {
            size_t length = static_cast<size_t>(report[1] | (report[2] << 8));
            // Only a first report with head byte 0xA5 and a length of at least 9 starts a frame;
            // anything else is dropped unanswered.
            if (report[0] != 0xA5 || length < kFrameOverhead)
            {
                m_assembler.Reset(); // no frame starts here
                return {};
            }
            m_frameStep = StepOf(report);
        }
        size_t reportIndex = m_reportInFrame++;
        // Each received report takes its millisecond of bus time before any answer is scheduled
        // behind it.
        OccupyBus();
        // Fires before the assembler sees the report, so the frame stays incomplete; atReport
        // counts from 0 within the frame.
        if (m_fault.kind == FaultKind::Unplug && m_fault.step == m_frameStep && m_fault.atReport == reportIndex)
        {
            m_gone = true;
            device.Replug(kNeverMs, 0);
            return {};
        }
        if (!m_assembler.Add(report)) return {};
        m_reportInFrame = 0;
        const std::vector<uint8_t>& frame = m_assembler.Frame();
        Step step = m_frameStep;
        std::vector<SimAnswer> answers =
            m_life == Life::Application ? OnApplicationFrame(device, step) : OnBootLoaderFrame(frame, step);
        // Only the first answers at the hold step are kept; m_held stops further holding until
        // HoldAnswer arms it again.
        if (m_holding && !m_held && step == m_holdStep)
        {
            m_held = true;
            m_heldAnswers = answers;
            m_holdCv.notify_all();
            return {};
        }
        // Each answer gets its own bus millisecond: a report taking the bus at T leaves the first
        // answer due at T + 2 ms and the second at T + 3 ms.
        for (SimAnswer& answer : answers) answer.notBefore = OccupyBus();
        return answers;
    }

    // Bus pacing: one millisecond of bus time for a report; returns the moment that millisecond
    // has passed (no moment without bus pacing).
    std::chrono::steady_clock::time_point OccupyBus()
    {
        if (m_config.pacing != Config::Pacing::Bus) return {};
        std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now();
        if (m_busFreeAt < now) m_busFreeAt = now;
        m_busFreeAt += std::chrono::milliseconds(1);
        return m_busFreeAt;
    }

    // A reply, unless a fault at this step replaces it.
    std::vector<SimAnswer> Answer(Step step, const uint8_t* reply, size_t size)
    {
        // Fault kinds other than the three below, such as Unplug or SlowRestart, leave the reply
        // as it is.
        if (m_fault.step == step)
        {
            switch (m_fault.kind)
            {
            case FaultKind::NoReply: return {};
            case FaultKind::WrongReply: return {SimAnswer{m_fault.reply, 0}};
            case FaultKind::Garbage: return {SimAnswer{Garbage(), 0}};
            default: break;
            }
        }
        return {SimAnswer{SimBytes(reply, size), 0}};
    }

    std::vector<SimAnswer> OnApplicationFrame(CSimDevice& device, Step step)
    {
        if (step == Step::TypeQuery) return Answer(Step::TypeQuery, FirmwareTypeReply, sizeof(FirmwareTypeReply));
        if (step != Step::Switch) return {};
        std::vector<SimAnswer> answers = Answer(Step::Switch, EnterUpgradeModeAck, sizeof(EnterUpgradeModeAck));
        // A fault at the switch sends what Answer decided and stays in the application: no
        // restart, and no switch is counted.
        if (m_fault.step == Step::Switch && m_fault.kind != FaultKind::None) return answers;
        // Acknowledged: restart into the boot loader.
        ++m_switches;
        m_life = Life::BootLoader;
        m_sinceSwitch = true;
        // From the acknowledgement on, reports get no answer until OnPresence reports the device
        // back.
        m_gone = true;
        DWORD downMs = m_config.restartMs;
        if (FaultAt(Step::Restart, FaultKind::SlowRestart)) downMs = m_fault.restartMs;
        if (FaultAt(Step::Restart, FaultKind::NoReply)) downMs = kNeverMs;
        // Whoever enumerates meanwhile finds the device gone, and back again unless a fault keeps
        // it away.
        const bool keptAway = FaultAt(Step::Restart, FaultKind::SlowRestart) || FaultAt(Step::Restart, FaultKind::NoReply);
        // A hold left by an earlier restart is reused, so the one ReleaseEnumeration in OnPresence
        // or the destructor matches the one HoldEnumeration.
        if (m_restartHold == RestartHold::None) CSimRegistry::HoldEnumeration();
        m_restartHold = keptAway ? RestartHold::UntilGone : RestartHold::UntilBack;
        // leaveAfterMs gives the queued acknowledgement time to go out before the device leaves.
        device.Replug(downMs, m_config.leaveAfterMs);
        return answers;
    }

    std::vector<SimAnswer> OnBootLoaderFrame(const std::vector<uint8_t>& frame, Step step)
    {
        if (frame[4] != kCmdDfu) return {};
        uint16_t id = static_cast<uint16_t>(frame[5] | (frame[6] << 8));
        if (id == kIdDfuInfo)
        {
            // Any DfuInfo, even one with a bad check, ends the header-after-switch state.
            m_sinceSwitch = false;
            if (!CheckFieldRight(frame)) return Answer(step, ChecksumError, sizeof(ChecksumError));
            size_t announced = 0;
            if (frame.size() >= kImageLengthOffset + 4)
            {
                // A little-endian 32-bit image length at byte 80: bytes 00 10 00 00 give 4096, and
                // a shorter frame announces 0.
                for (int i = 3; i >= 0; --i) announced = (announced << 8) | frame[kImageLengthOffset + i];
            }
            // A configured length overrides the announced one; if both are zero, data frames are
            // answered with CodeBlockError.
            m_expectedLength = m_config.expectedImageLength ? m_config.expectedImageLength : announced;
            m_image.clear();
            m_dataFrames = 0;
            m_complete = false;
            ++m_frames;
            return Answer(step, DfuReady, sizeof(DfuReady));
        }
        if (id != kIdDfuData) return {};
        if (!m_expectedLength) return Answer(step, CodeBlockError, sizeof(CodeBlockError));
        if (!CheckFieldRight(frame)) return Answer(step, ChecksumError, sizeof(ChecksumError));
        // The payload lies between the seven header bytes and the two check bytes: a 1033-byte
        // frame adds 1024.
        m_image.insert(m_image.end(), frame.begin() + kPayloadOffset, frame.end() - 2);
        ++m_dataFrames;
        ++m_frames;
        if (m_image.size() >= m_expectedLength)
        {
            // An exact length succeeds and an overshoot fails: 2000 expected and two 1024-byte
            // frames give 2048, so the answer is UpgradeFailed.
            m_complete = m_image.size() == m_expectedLength;
            return m_complete ? Answer(step, UpgradeSuccess, sizeof(UpgradeSuccess))
                              : Answer(step, UpgradeFailed, sizeof(UpgradeFailed));
        }
        return Answer(step, CodeContinue, sizeof(CodeContinue));
    }

    Config m_config;
    std::unique_ptr<CSimDevice> m_device;
    // The enumeration held by a restart in progress, until the device has left the bus or is back.
    enum class RestartHold { None, UntilGone, UntilBack };
    RestartHold m_restartHold = RestartHold::None;

    mutable std::mutex m_lock;
    mutable std::condition_variable m_presenceCv;
    Life m_life = Life::Application;
    bool m_present = false;
    bool m_gone = false;           // off the bus, or leaving it: no answers
    bool m_sinceSwitch = false;    // the next DfuInfo is the header after a switch
    std::wstring m_path;
    Fault m_fault;
    CSimFrameAssembler m_assembler;
    size_t m_reportInFrame = 0;
    Step m_frameStep = Step::TypeQuery;
    size_t m_expectedLength = 0;
    size_t m_dataFrames = 0;
    size_t m_frames = 0;
    size_t m_switches = 0;
    bool m_complete = false;
    std::vector<uint8_t> m_image;
    // Holding (see HoldAnswer).
    mutable std::condition_variable m_holdCv;
    bool m_holding = false;
    bool m_held = false;
    Step m_holdStep = Step::Other;
    std::vector<SimAnswer> m_heldAnswers;
    std::chrono::steady_clock::time_point m_busFreeAt{};
};

CSimUpgradeDevice::CSimUpgradeDevice() : CSimUpgradeDevice(Config()) {}

CSimUpgradeDevice::CSimUpgradeDevice(const Config& config) : m_impl(new Impl(config)) {}

CSimUpgradeDevice::~CSimUpgradeDevice() = default;

CSimDevice& CSimUpgradeDevice::Device()
{
    // The underlying device, for the recording and driver faults that this class does not wrap.
    return *m_impl->m_device;
}

std::wstring CSimUpgradeDevice::Path() const
{
    std::lock_guard<std::mutex> guard(m_impl->m_lock);
    return m_impl->m_path;
}

bool CSimUpgradeDevice::IsPresent() const
{
    std::lock_guard<std::mutex> guard(m_impl->m_lock);
    return m_impl->m_present;
}

std::wstring CSimUpgradeDevice::Plug()
{
    return m_impl->m_device->Plug();
}

bool CSimUpgradeDevice::WaitForNewPath(const std::wstring& oldPath, DWORD timeoutMs) const
{
    std::unique_lock<std::mutex> guard(m_impl->m_lock);
    // Only an appearance under a path other than oldPath ends the wait, so a device that has not
    // yet gone does not count as back.
    return m_impl->m_presenceCv.wait_for(guard, std::chrono::milliseconds(timeoutMs), [&] {
        return m_impl->m_present && m_impl->m_path != oldPath;
    });
}

bool CSimUpgradeDevice::WaitUntilGone(DWORD timeoutMs) const
{
    std::unique_lock<std::mutex> guard(m_impl->m_lock);
    return m_impl->m_presenceCv.wait_for(guard, std::chrono::milliseconds(timeoutMs), [&] { return !m_impl->m_present; });
}

void CSimUpgradeDevice::SetFault(const Fault& fault)
{
    std::lock_guard<std::mutex> guard(m_impl->m_lock);
    m_impl->m_fault = fault;
}

void CSimUpgradeDevice::ClearFault()
{
    SetFault(Fault());
}

void CSimUpgradeDevice::HoldAnswer(Step step)
{
    std::lock_guard<std::mutex> guard(m_impl->m_lock);
    m_impl->m_holding = true;
    // Re-arms the hold and drops any answers held before without sending them.
    m_impl->m_held = false;
    m_impl->m_holdStep = step;
    m_impl->m_heldAnswers.clear();
}

bool CSimUpgradeDevice::WaitUntilHeld(DWORD timeoutMs) const
{
    std::unique_lock<std::mutex> guard(m_impl->m_lock);
    return m_impl->m_holdCv.wait_for(guard, std::chrono::milliseconds(timeoutMs), [&] { return m_impl->m_held; });
}

bool CSimUpgradeDevice::IsHeld() const
{
    std::lock_guard<std::mutex> guard(m_impl->m_lock);
    return m_impl->m_held;
}

void CSimUpgradeDevice::ReleaseAnswer()
{
    std::vector<SimAnswer> answers;
    {
        std::lock_guard<std::mutex> guard(m_impl->m_lock);
        m_impl->m_holding = false;
        m_impl->m_held = false;
        answers.swap(m_impl->m_heldAnswers);
    }
    // Sent outside m_lock, at once and without bus deadlines; holding has ended, so later steps
    // are answered normally.
    for (const SimAnswer& answer : answers) m_impl->m_device->SendReport(answer.data);
}

CSimUpgradeDevice::Life CSimUpgradeDevice::CurrentLife() const
{
    std::lock_guard<std::mutex> guard(m_impl->m_lock);
    return m_impl->m_life;
}

std::vector<uint8_t> CSimUpgradeDevice::Image() const
{
    std::lock_guard<std::mutex> guard(m_impl->m_lock);
    return m_impl->m_image;
}

bool CSimUpgradeDevice::ImageComplete() const
{
    std::lock_guard<std::mutex> guard(m_impl->m_lock);
    return m_impl->m_complete;
}

size_t CSimUpgradeDevice::Switches() const
{
    std::lock_guard<std::mutex> guard(m_impl->m_lock);
    return m_impl->m_switches;
}

size_t CSimUpgradeDevice::FramesReceived() const
{
    std::lock_guard<std::mutex> guard(m_impl->m_lock);
    return m_impl->m_frames;
}
