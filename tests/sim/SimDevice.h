#pragma once
// CSimDevice: a simulated USB HID device for the tests, served over real overlapped I/O.
//
// The device appears under a device path that is a message-mode named pipe,
//   \\.\pipe\hid#vid_1397&pid_1220#varnhold-sim-<process>-<n>#{4d1e55b2-f16f-11cf-88cb-001111000030}
// and registers itself in CSimRegistry, from which the tests' HID platform calls
// (SimHidPlatform.cpp) answer enumeration, attributes and capabilities. The product opens the path
// with CreateFileW as it would a HID interface; every pipe message is one report: report id 0 and
// 64 data bytes (the configured report lengths). Unplugging disconnects every handle: a pending read
// of the product fails with ERROR_PIPE_NOT_CONNECTED, writes fail, the path no longer opens.
//
// Which handle reads: input reports go to every connected handle that has never sent an output
// report (the product's read handle; short-lived query handles ignore them). A handle whose earlier
// input report is still undelivered misses the new one, as a full HID input buffer would.
//
// Answers, in this order of precedence, for every output report received:
//   SetSilent(true)      no answer at all;
//   SetHandler(h)        h(device, report) returns the answers (any bytes: right, wrong, garbage),
//                        each with a delay; it runs on the device's own thread and may call any
//                        method of the device except the blocking ones (Plug, Unplug, destruction);
//   AddAnswer(prefix, a) the first table entry whose prefix matches the report's first bytes.
// SendReport sends an unsolicited input report. SetPaced(true) paces reports like a full-speed
// interrupt endpoint: at most one report per millisecond each way (host writes then complete at
// that pace); SetStalled(true) takes no output report at all, so host writes wait. UnplugAtReport(n) unplugs as the n-th report from now arrives, before answering it.
// Replug(downMs, afterMs) unplugs after afterMs (queued answers due by then go out first) and plugs
// again under a new path downMs later, as a device does that restarts into its boot loader;
// SetPresenceHook reports every appearance and disappearance with the path.
// HoldAnswers(true) keeps every answer back until ReleaseHeldAnswers sends them, so a test acts
// while a sender is known to wait instead of guessing how long an answer takes.
// Every received output report is recorded (Received, WaitForReceived).
//
// Driver faults, while the device stays attached (see CSimDriverFaults): FailReads(n) fails the
// product's next n reads, a read it has waiting first, each through its overlapped record, as a
// transfer error would; IgnoreCancels(true) lets the product's cancellations of its reads and
// writes go unheeded, so an operation that the device holds (no input report sent, or a stalled
// endpoint) goes on after its cancellation until the device ends it. ReadsStarted and
// WaitForReadsStarted tell a test that a read of the product waits at the device.
//
// Building on it: a device with its own behaviour (an application firmware that switches to its
// boot loader, a boot loader that takes a firmware) is a handler, kept in its own files, that
// decides the answers, calls Replug, and swaps itself with SetHandler; CSimFrameAssembler
// reassembles frames that the product cuts into several reports.
#include <windows.h>

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

using SimData = std::array<uint8_t, 64>;

// bytes at the start, zeros behind
SimData SimBytes(std::initializer_list<uint8_t> bytes);
SimData SimBytes(const uint8_t* bytes, size_t count);

struct SimReport
{
    uint8_t reportId = 0; // first byte of the report as written
    size_t length = 0;    // bytes written, report id included
    SimData data{};       // the bytes after the report id
};

struct SimAnswer
{
    SimData data{};
    DWORD delayMs = 0;
    // Not sent before this moment either (a bus deadline, kept to the microsecond); none when unset.
    std::chrono::steady_clock::time_point notBefore{};
};

class CSimDevice
{
public:
    struct Config
    {
        WORD vendorId = 0x1397;
        WORD productId = 0x1220;
        USHORT inputReportLength = 65;
        USHORT outputReportLength = 65;
        bool failPreparsedData = false;
        bool failCaps = false;
        bool plugged = true; // plug at construction
    };
    using Handler = std::function<std::vector<SimAnswer>(CSimDevice& device, const SimData& report)>;
    using PresenceHook = std::function<void(bool present, const std::wstring& path)>;

    CSimDevice();
    explicit CSimDevice(const Config& config);
    ~CSimDevice(); // unplugs (without calling the hooks) and ends the device's thread

    CSimDevice(const CSimDevice&) = delete;
    CSimDevice& operator=(const CSimDevice&) = delete;

    // Presence. Plug and Unplug return once done; Plug gives the new path.
    std::wstring Plug();
    void Unplug();
    bool IsPresent() const;
    std::wstring Path() const; // empty while unplugged
    void UnplugAtReport(size_t reportsFromNow); // 0: off
    void Replug(DWORD downMs, DWORD afterMs = 0);
    void SetPresenceHook(PresenceHook hook);

    // Answers.
    void SetHandler(Handler handler); // an empty handler falls back to the table
    void AddAnswer(std::vector<uint8_t> prefix, const SimData& answer, DWORD delayMs = 0);
    void ClearAnswers();
    void SetSilent(bool silent);
    void SendReport(const SimData& report, DWORD delayMs = 0);
    void SetPaced(bool paced);
    void HoldAnswers(bool hold);
    size_t HeldAnswers() const;
    void ReleaseHeldAnswers(); // sends the held answers now, in order
    // A stalled endpoint takes no output report: host writes wait (the pipe holds one report).
    void SetStalled(bool stalled);

    // Recording.
    std::vector<SimReport> Received() const;
    size_t ReceivedCount() const;
    bool WaitForReceived(size_t count, DWORD timeoutMs) const;
    void ClearReceived();
    size_t InputReportsSent() const; // input reports handed to at least one reading handle

    // Driver faults.
    void FailReads(size_t count);
    size_t FailedReads() const; // reads failed by FailReads since the device was made
    bool WaitForFailedReads(size_t count, DWORD timeoutMs) const;
    void IgnoreCancels(bool ignore);
    size_t IgnoredCancels() const;
    size_t ReadsStarted() const; // by the product, on any of its handles
    bool WaitForReadsStarted(size_t count, DWORD timeoutMs) const;
    // The product's read started last: waits for it to end and gives the data of the report its
    // buffer holds then (see CSimDriverFaults::WaitForLastRead for when that may be asked).
    bool WaitForLastRead(DWORD timeoutMs, SimData* data) const;

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};
