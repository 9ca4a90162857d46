#pragma once
// What the driver of a simulated device does to the product's reads and cancellations, for fault
// injection: it fails reads (a transfer error, a filter driver failing a request) while the device
// stays attached, and it ignores cancellations, as a driver does that never completes a cancelled
// request. The product's reads and cancellations come through the simulated HID platform calls
// (SimHidPlatform.cpp), over the real overlapped I/O of the device's pipe; every plugged CSimDevice
// has one of these in its registry entry. Thread-safe.
#include <windows.h>

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

class CSimDriverFaults
{
public:
    // The next count reads fail, each ending with an error through its overlapped record; a read
    // the product has waiting is the first of them.
    void FailReads(size_t count);
    size_t FailedReads() const;
    bool WaitForFailedReads(size_t count, DWORD timeoutMs) const;
    // Cancellations are ignored: the operation goes on until the device completes it.
    void IgnoreCancels(bool ignore);
    size_t IgnoredCancels() const;

    // Reads the product has started (failed ones included), so a test knows one waits.
    size_t ReadsStarted() const;
    bool WaitForReadsStarted(size_t count, DWORD timeoutMs) const;
    // Waits up to timeoutMs for the read started last to end (its overlapped record's event) and
    // gives the bytes its buffer then holds. It looks into the product's record and buffer: only
    // for a read whose record the product keeps, such as one it has abandoned.
    bool WaitForLastRead(DWORD timeoutMs, std::vector<uint8_t>* bytes) const;

    // The platform calls: ReadFile and CancelIoEx as the driver lets them happen.
    BOOL Read(HANDLE device, void* buffer, DWORD length, OVERLAPPED* overlapped);
    BOOL Cancel(HANDLE device, OVERLAPPED* overlapped);
    // The device has gone: no read of it is waiting any more.
    void Forget();

private:
    bool FailWaitingReadLocked(); // the read started last fails, if it still waits

    mutable std::mutex m_lock;
    mutable std::condition_variable m_changed;
    size_t m_failNext = 0;
    size_t m_failed = 0;
    bool m_ignoreCancels = false;
    size_t m_ignored = 0;
    size_t m_started = 0;
    HANDLE m_readDevice = nullptr; // the read started last
    OVERLAPPED* m_readRecord = nullptr;
    void* m_readBuffer = nullptr;
    DWORD m_readLength = 0;
};
