/*
 * Stands between the product's overlapped reads and cancellations and the real ReadFile and
 * CancelIoEx, so that tests can fail reads and swallow cancellations. Read records the read
 * started last (handle, record, buffer, length), and FailReads or Read fail a pending read by
 * cancelling it, so it ends through its own event. Each counter changes under m_lock and is
 * announced on m_changed, which the Wait methods block on. Forget drops the record once the device
 * has gone.
 */
#include "SimDriverFaults.h"

#include <chrono>

void CSimDriverFaults::FailReads(size_t count)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_failNext = count;
    // The count replaces any earlier one; a read already waiting takes one of it at once, so
    // FailReads(2) with a read pending leaves 1 for the next Read.
    if (m_failNext) FailWaitingReadLocked();
}

size_t CSimDriverFaults::FailedReads() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_failed;
}

bool CSimDriverFaults::WaitForFailedReads(size_t count, DWORD timeoutMs) const
{
    std::unique_lock<std::mutex> guard(m_lock);
    return m_changed.wait_for(guard, std::chrono::milliseconds(timeoutMs), [&] { return m_failed >= count; });
}

void CSimDriverFaults::IgnoreCancels(bool ignore)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_ignoreCancels = ignore;
}

size_t CSimDriverFaults::IgnoredCancels() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_ignored;
}

size_t CSimDriverFaults::ReadsStarted() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_started;
}

bool CSimDriverFaults::WaitForReadsStarted(size_t count, DWORD timeoutMs) const
{
    std::unique_lock<std::mutex> guard(m_lock);
    return m_changed.wait_for(guard, std::chrono::milliseconds(timeoutMs), [&] { return m_started >= count; });
}

bool CSimDriverFaults::WaitForLastRead(DWORD timeoutMs, std::vector<uint8_t>* bytes) const
{
    HANDLE event = nullptr;
    const uint8_t* buffer = nullptr;
    DWORD length = 0;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (!m_readRecord) return false;
        event = m_readRecord->hEvent;
        buffer = static_cast<const uint8_t*>(m_readBuffer);
        length = m_readLength;
    }
    if (!event || WaitForSingleObject(event, timeoutMs) != WAIT_OBJECT_0) return false;
    if (bytes) bytes->assign(buffer, buffer + length);
    return true;
}

bool CSimDriverFaults::FailWaitingReadLocked()
{
    // A read that has completed already is not found: nothing fails then.
    if (!m_readRecord || !CancelIoEx(m_readDevice, m_readRecord)) return false;
    --m_failNext;
    ++m_failed;
    m_changed.notify_all();
    return true;
}

BOOL CSimDriverFaults::Read(HANDLE device, void* buffer, DWORD length, OVERLAPPED* overlapped)
{
    // Under the lock, so that FailReads finds every read that has been started.
    std::lock_guard<std::mutex> guard(m_lock);
    const BOOL started = ReadFile(device, buffer, length, nullptr, overlapped);
    // Kept because the calls below may change the thread's last error; it is restored so the
    // caller still sees ERROR_IO_PENDING.
    const DWORD error = GetLastError();
    if (!started && error != ERROR_IO_PENDING) return FALSE;
    ++m_started;
    m_changed.notify_all();
    m_readDevice = device;
    m_readRecord = overlapped;
    m_readBuffer = buffer;
    m_readLength = length;
    // Only a pending read can be failed; one that finished at once keeps its data and leaves the
    // count untouched.
    if (!started && m_failNext) FailWaitingReadLocked(); // ends with ERROR_OPERATION_ABORTED
    SetLastError(error);
    return started;
}

BOOL CSimDriverFaults::Cancel(HANDLE device, OVERLAPPED* overlapped)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_ignoreCancels) return CancelIoEx(device, overlapped);
    ++m_ignored;
    m_changed.notify_all();
    // Reports success although nothing was cancelled, so the caller goes on waiting for the
    // operation's own completion.
    return TRUE;
}

void CSimDriverFaults::Forget()
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Cleared so that WaitForLastRead and FailReads no longer reach a record belonging to a device
    // that has gone.
    m_readDevice = nullptr;
    m_readRecord = nullptr;
    m_readBuffer = nullptr;
    m_readLength = 0;
}
