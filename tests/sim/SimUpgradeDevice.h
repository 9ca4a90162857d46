#pragma once
// CSimUpgradeDevice: the simulated DSP with its two lives, for the upgrade controller's tests and
// the upgrade benchmark. It is a handler on a CSimDevice.
//
// Application firmware: answers FirmwareTypeQuery with FirmwareTypeReply and EnterUpgradeMode with
// EnterUpgradeModeAck; after the acknowledgement it leaves the bus and comes back, after the
// configured restart time, as its boot loader under a new path. Anything else gets no answer.
//
// Boot loader: reassembles the frames that arrive in 64-byte reports; answers the DfuInfo header
// with DfuReady (and starts a new image), each DfuData frame with CodeContinue and the one that
// completes the image with UpgradeSuccess; a frame whose check field is wrong gets ChecksumError,
// data before a header CodeBlockError. It keeps the image it received (Image()), so a test can
// compare it with the package's image byte for byte. Anything else gets no answer.
//
// Faults: one fault at a time, set with SetFault and kept until ClearFault, acts at its step:
//   TypeQuery   the application firmware's answer to FirmwareTypeQuery
//   Probe       the boot loader's answer to a DfuInfo that is not the first since a switch
//   Switch      the application firmware's answer to EnterUpgradeMode
//   Restart     the restart after the acknowledged switch (SlowRestart: off the bus restartMs;
//               NoReply: it never comes back by itself). An enumeration during a restart waits
//               until the device has left the bus and, without such a fault, is back (see
//               CSimRegistry), so the controller's restart wait need not outlast a busy machine.
//   Header      the boot loader's answer to the first DfuInfo after a switch
//   FirstData, MiddleData, LastData   the answer to DfuData frame 0, kMiddleFrame and the last
//   (Other: the frames no step names)
// Kinds: NoReply, WrongReply (answers Fault::reply), Garbage (a report that is no frame),
// Unplug (leaves the bus as report Fault::atReport of the step's frame arrives, 0 = the first;
// Plug() brings it back in the life it had), SlowRestart (Restart step only).
//
// Holding: HoldAnswer(step) keeps the answer to the next frame of that step back (the frame itself
// is taken as usual) until the test calls ReleaseAnswer, so a test acts while the run is known to
// stand at that step instead of guessing how far it has got. WaitUntilHeld tells when the frame
// has come. The switch's restart is not held. A held answer that is released after the sender has
// stopped waiting for it arrives late, as a slow device's would.
#include "SimDevice.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CSimUpgradeDevice
{
public:
    enum class Life { Application, BootLoader };
    enum class Step { TypeQuery, Probe, Switch, Restart, Header, FirstData, MiddleData, LastData, Other };
    enum class FaultKind { None, NoReply, WrongReply, Garbage, Unplug, SlowRestart };

    static constexpr size_t kMiddleFrame = 91;

    struct Fault
    {
        Step step = Step::TypeQuery;
        FaultKind kind = FaultKind::None;
        SimData reply{};          // WrongReply
        size_t atReport = 0;      // Unplug: which report of the step's frame, 0 = first
        DWORD restartMs = 0;      // SlowRestart: time off the bus
    };

    struct Config
    {
        bool inBootLoader = false; // start as the boot loader
        DWORD restartMs = 50;      // time off the bus while switching to the boot loader
        DWORD leaveAfterMs = 5;    // from the acknowledgement of the switch to leaving the bus (> 0:
                                   // the acknowledgement goes out first)
        // Full-speed pacing, one 64-byte report per millisecond each way:
        //   Simulator  the simulated endpoint takes and gives at most one report per millisecond
        //              (CSimDevice::SetPaced), each step timed from the end of the one before;
        //   Bus        the reports go as fast as the pipe takes them, and each answer waits until
        //              the bus time of everything before it has passed: 1 ms per report received
        //              and per answer, counted from a running deadline kept to the microsecond.
        enum class Pacing { None, Simulator, Bus };
        Pacing pacing = Pacing::None;
        size_t expectedImageLength = 0; // 0: the length the header announces
    };

    CSimUpgradeDevice();
    explicit CSimUpgradeDevice(const Config& config);
    ~CSimUpgradeDevice();
    CSimUpgradeDevice(const CSimUpgradeDevice&) = delete;
    CSimUpgradeDevice& operator=(const CSimUpgradeDevice&) = delete;

    CSimDevice& Device();
    std::wstring Path() const;
    bool IsPresent() const;
    // Comes back on the bus (after an Unplug fault, for example) in the life it had.
    std::wstring Plug();
    // Waits until the device is on the bus under another path than the one given.
    bool WaitForNewPath(const std::wstring& oldPath, DWORD timeoutMs) const;
    // Waits until the device has left the bus (every handle to it cut).
    bool WaitUntilGone(DWORD timeoutMs) const;

    void SetFault(const Fault& fault);
    void ClearFault();

    // Holds the answer to the next frame of the step (Step::Restart and Step::Other excepted).
    void HoldAnswer(Step step);
    // Waits until that frame has come and its answer is held.
    bool WaitUntilHeld(DWORD timeoutMs) const;
    bool IsHeld() const;
    // Sends the held answer now (nothing when none is held) and ends the hold.
    void ReleaseAnswer();

    Life CurrentLife() const;
    std::vector<uint8_t> Image() const;  // image bytes of the last transfer
    bool ImageComplete() const;          // the last transfer ended with UpgradeSuccess
    size_t Switches() const;             // acknowledged switches to the boot loader
    size_t FramesReceived() const;       // whole frames the boot loader has taken

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};
