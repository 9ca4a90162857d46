/*
 * Runs the device link of one connection. OnConnectDevice opens the CHidBase device and attaches
 * the object to the owner's receive thread, which runs DoRecvThreadProc; each report read goes to
 * ProcessRecvData, which copies it into the buffer a sender registered with SetWaitReply and sets
 * that sender's event. A sender takes the busy flag, registers its wait, writes and waits on
 * m_hReplyEvent; CExchangeScope then withdraws the wait and frees the flag. OnDisconnectDevice
 * clears the flags, ends the loop, waits for m_hRecvEndEvent and closes the device.
 */
#include "Protocol.h"

#include "DeviceManager.h"
#include "DiagLog.h"
#include "HidRecvThread.h"

#include <cstring>
#include <cwchar>
#include <exception>

using SOUI::LOG_LEVEL_DEBUG;
using SOUI::LOG_LEVEL_ERROR;

namespace {

// Enters the critical section on construction and leaves it on destruction, so every way out of a
// locked block releases it; copying is deleted so no section is left twice.
class CCsLock
{
public:
    explicit CCsLock(CRITICAL_SECTION& cs) : m_cs(cs) { EnterCriticalSection(&m_cs); }
    ~CCsLock() { LeaveCriticalSection(&m_cs); }
    CCsLock(const CCsLock&) = delete;
    CCsLock& operator=(const CCsLock&) = delete;

private:
    CRITICAL_SECTION& m_cs;
};

} // namespace

// Ends a send operation on every way out, exceptions included: withdraws the reply wait (when the
// operation registered one), releases the busy flag and, unless told otherwise, stamps the time.
class CExchangeScope
{
public:
    CExchangeScope(CProtocol& protocol, bool withdrawWait) : m_protocol(protocol), m_withdrawWait(withdrawWait) {}
    ~CExchangeScope()
    {
        // The wait is withdrawn before the busy flag clears, so the receive loop stops copying
        // into this sender's reply buffer before another send can register its own.
        if (m_withdrawWait) m_protocol.ClearWaitReply();
        if (m_stamp) m_protocol.m_dwLastSendTick = GetTickCount();
        m_protocol.m_bBusy = FALSE;
    }
    void NoStamp() { m_stamp = false; } // refused for want of a connection

private:
    CProtocol& m_protocol;
    bool m_withdrawWait;
    bool m_stamp = true;
};

CProtocol::CProtocol()
    : m_pOwner(nullptr)
    , m_bConnected(FALSE)
    , m_bWaitReply(FALSE)
    , m_byWaitCmd(0)
    , m_hWaitEvent(nullptr)
    , m_pWaitBuffer(nullptr)
    , m_hRecvEndEvent(CreateEventW(nullptr, TRUE, FALSE, nullptr))
    , m_hReplyEvent(CreateEventW(nullptr, FALSE, FALSE, nullptr))
    , m_bRecvRunning(FALSE)
    , m_wVid(0)
    , m_wPid(0)
    , m_nReadSize(0)
    , m_nWriteSize(0)
    , m_dwLastSendTick(0)
    , m_bBusy(FALSE)
{
    // A zeroed path makes GetDevicePath return an empty string before Init.
    memset(m_szDevicePath, 0, sizeof(m_szDevicePath));
    InitializeCriticalSection(&m_csReply);
}

CProtocol::~CProtocol()
{
    // Runs only when the last holder lets go, and the receive thread holds the object while its
    // loop runs, so no loop still uses the section or events released here.
    m_hidDevice.CloseDevice();
    DeleteCriticalSection(&m_csReply);
    if (m_hRecvEndEvent) CloseHandle(m_hRecvEndEvent);
    if (m_hReplyEvent) CloseHandle(m_hReplyEvent);
}

int CProtocol::DoQuery(int /*arg*/)
{
    return 0;
}

BOOL CProtocol::Init(WORD vid, WORD pid, const wchar_t* path)
{
    // A repeated Init starts from a closed device with the receive flag clear.
    m_bRecvRunning = FALSE;
    m_hidDevice.CloseDevice();
    m_wVid = vid;
    m_wPid = pid;
    // Both sizes are one report's 64 data bytes; ProcessRecvData copies m_nReadSize bytes and the
    // single-report sends write m_nWriteSize bytes.
    m_nReadSize = static_cast<int>(PACK_REPORT_SIZE);
    m_nWriteSize = static_cast<int>(PACK_REPORT_SIZE);
    // wcsnlen stops counting at kPathChars, so a result of kPathChars means the path plus its
    // terminator would not fit m_szDevicePath.
    if (!path || wcsnlen(path, CHidBase::kPathChars) >= static_cast<size_t>(CHidBase::kPathChars)) return FALSE;
    wcsncpy(m_szDevicePath, path, CHidBase::kPathChars - 1);
    m_szDevicePath[CHidBase::kPathChars - 1] = 0;
    // A path from a device-arrival message is not proof of the device behind it.
    return CHidBase::CheckDeviceIds(m_szDevicePath, vid, pid) != 0;
}

BOOL CProtocol::Init(WORD vid, WORD pid, int /*unused1*/, int /*unused2*/, const wchar_t* path)
{
    return CProtocol::Init(vid, pid, path);
}

BOOL CProtocol::OnConnectDevice()
{
    try {
        DIAG_LOGA(LOG_LEVEL_DEBUG, "OnConnectDevice");
        // Without an owner there is no receive thread to deliver replies, so the connection is
        // refused before the device is opened.
        CHidRecvThread* recvThread = m_pOwner ? m_pOwner->GetRecvThread() : nullptr;
        if (!recvThread) {
            DIAG_LOGA(LOG_LEVEL_DEBUG, " CProtocolDev::OnConnectDevice no receive thread");
            return FALSE;
        }
        if (!m_hidDevice.OpenDevice(m_szDevicePath)) {
            DIAG_LOGA(LOG_LEVEL_DEBUG, " CProtocolDev::OnConnectDevice OpenDevice failed");
            return FALSE;
        }
        // Set before the attach: the woken thread may start the loop at once, and the loop leaves
        // immediately while the flag is clear.
        m_bRecvRunning = TRUE;
        if (!recvThread->SetProtocol(shared_from_this())) {
            DIAG_LOGA(LOG_LEVEL_ERROR, " CProtocolDev::OnConnectDevice the receive thread could not take the device");
            m_bRecvRunning = FALSE;
            m_hidDevice.CloseDevice();
            SetEvent(m_hRecvEndEvent); // no loop will run for the object: its disconnection waits for none
            return FALSE;
        }
        // Set only after the attach succeeded, so no send is let through while no loop could
        // deliver its reply.
        m_bConnected = TRUE;
        return TRUE;
    } catch (const std::exception& e) {
        DIAG_LOGA(LOG_LEVEL_ERROR, " CProtocolDev::OnConnectDevice OpenDevice error : %s", e.what());
    } catch (...) {
        DIAG_LOGA(LOG_LEVEL_ERROR, " CProtocolDev::OnConnectDevice OpenDevice error ");
    }
    return FALSE;
}

void CProtocol::OnDisconnectDevice()
{
    DIAG_LOGA(LOG_LEVEL_DEBUG, "OnDisconnectDevice");
    // Cleared first, so a sender's next try sees m_bConnected clear and returns without writing.
    m_bBusy = FALSE;
    m_bConnected = FALSE;
    StopRecvLoop();
    // The wait's result is not checked: after kRecvEndWaitMs the device is closed in either case.
    WaitForSingleObject(m_hRecvEndEvent, kRecvEndWaitMs);
    m_hidDevice.CloseDevice(); // waits for a read or write still in progress
}

void CProtocol::StopRecvLoop()
{
    m_bRecvRunning = FALSE; // before the release: the woken loop finds it clear and hands nothing over
    // The cancel makes a blocked Read return, so the loop checks the cleared flag.
    m_hidDevice.CancelRead();
}

void CProtocol::DoRecvThreadProc()
{
    // A run of failed reads is logged quietly: its first failure, then at most one line per
    // kReadFailLogIntervalMs with the count so far, and one line when a read succeeds again.
    unsigned long failures = 0;
    DWORD lastLine = 0;
    try {
        while (m_bRecvRunning) {
            BYTE* report = nullptr;
            BOOL ok = m_hidDevice.Read(&report);
            // Checked again after the read: a read released by StopRecvLoop fails, and that
            // failure must be neither counted nor processed.
            if (!m_bRecvRunning) break;
            if (ok) {
                if (failures) {
                    DIAG_LOGA(LOG_LEVEL_DEBUG, " CProtocol::DoRecvThreadProc() -- reads succeed again after %lu failed",
                              failures);
                    failures = 0;
                }
                ProcessRecvData(report);
                continue;
            }
            const DWORD now = GetTickCount();
            // With each failure followed by the 200 ms pause, the first failure logs at once and
            // the next line comes once 5000 ms have passed, roughly 25 failures later; the
            // unsigned tick difference stays right across a GetTickCount wrap.
            if (++failures == 1) {
                DIAG_LOGA(LOG_LEVEL_ERROR, " CProtocol::DoRecvThreadProc() -- read return %d, %ld", 0,
                          static_cast<long>(now));
                lastLine = now;
            } else if (now - lastLine >= kReadFailLogIntervalMs) {
                DIAG_LOGA(LOG_LEVEL_ERROR, " CProtocol::DoRecvThreadProc() -- %lu reads failed in a row", failures);
                lastLine = now;
            }
            // A device that stays attached may fail a read and answer the next one: pause, then
            // read again. A device that has gone fails every read until its disconnection stops
            // the loop; the stop, or its cancel, ends the pause at once.
            m_hidDevice.PauseUnlessCancelled(kReadFailPauseMs);
        }
    } catch (const std::exception& e) {
        DIAG_LOGA(LOG_LEVEL_ERROR, "DoRecvThreadProc exception :%s", e.what());
    } catch (...) {
        DIAG_LOGA(LOG_LEVEL_ERROR, "DoRecvThreadProc exception ");
    }
    SetEvent(m_hRecvEndEvent); // on every way out, so a disconnection never waits for a loop that ended
}

void CProtocol::ProcessRecvData(const BYTE* report)
{
    if (!report) return;
    CCsLock lock(m_csReply);
    // A report that arrives while no sender waits is dropped; copying under m_csReply keeps
    // ClearWaitReply from returning while the copy into the sender's buffer is under way.
    if (m_bWaitReply && m_pWaitBuffer) {
        memcpy(m_pWaitBuffer, report, static_cast<size_t>(m_nReadSize));
        SetEvent(m_hWaitEvent);
    }
}

void CProtocol::SetWaitReply(BYTE cmd, BYTE* buffer, HANDLE event)
{
    // All four fields change under the lock, so the receive thread never pairs the new flag with
    // an old buffer or event.
    CCsLock lock(m_csReply);
    m_byWaitCmd = cmd;
    m_pWaitBuffer = buffer;
    m_hWaitEvent = event;
    m_bWaitReply = TRUE;
}

void CProtocol::ClearWaitReply()
{
    CCsLock lock(m_csReply);
    m_bWaitReply = FALSE;
}

BOOL CProtocol::Write(const BYTE* data, int length)
{
    if (m_hidDevice.Write(data, length)) return TRUE;
    // Only an abandoned write takes the link down; any other failure is left to the caller's next
    // attempt.
    if (m_hidDevice.IsWriteAbandoned() && m_pOwner) m_pOwner->DropConnection(this);
    return FALSE;
}

BOOL CProtocol::AcquireBusy()
{
    DWORD start = GetTickCount();
    for (;;) {
        BOOL idle = FALSE;
        // Only the sender whose compare-exchange turns FALSE into TRUE proceeds; the others poll
        // every 20 ms, giving up after kBusyWaitLimitMs, about 250 polls.
        if (m_bBusy.compare_exchange_strong(idle, TRUE)) return TRUE;
        if (GetTickCount() - start >= kBusyWaitLimitMs) return FALSE;
        Sleep(20);
    }
}

BOOL CProtocol::SendAndReceive(const BYTE* request, BYTE* reply, int tries, DWORD timeoutMs)
{
    if (!request || !reply || !AcquireBusy()) return FALSE;
    // Created only after the flag was acquired, so the flag is released by the sender that took
    // it.
    CExchangeScope scope(*this, true);
    const BYTE cmd = request[4];
    try {
        memset(reply, 0, PACK_REPORT_SIZE);
        // Reset before registering: a late reply from an earlier exchange leaves the auto-reset
        // event set and would end this wait at once.
        ResetEvent(m_hReplyEvent);
        SetWaitReply(cmd, reply, m_hReplyEvent);
        // Each try writes, then waits up to timeoutMs; tries 3 with 500 ms waits up to 1500 ms
        // plus write time. A failed write skips its wait and moves to the next try.
        for (; tries > 0; --tries) {
            if (!m_bConnected) {
                scope.NoStamp();
                return FALSE;
            }
            if (!Write(request, m_nWriteSize)) {
                DIAG_LOGA(LOG_LEVEL_ERROR, "Send failed. cmd=0x%02x", cmd);
                continue;
            }
            if (WaitForSingleObject(m_hReplyEvent, timeoutMs) == WAIT_OBJECT_0) return TRUE;
        }
    } catch (const std::exception& e) {
        DIAG_LOGA(LOG_LEVEL_ERROR, " SendAndReceive exception %s", e.what());
    } catch (...) {
        DIAG_LOGA(LOG_LEVEL_ERROR, " SendAndReceive exception");
    }
    return FALSE;
}

BOOL CProtocol::SendAndReceive(const BYTE* frame, int frameLength, BYTE* reply, std::function<void()> callback,
                                DWORD timeoutMs)
{
    if (!reply) return FALSE;
    memset(reply, 0, PACK_REPORT_SIZE);
    // Sets the flag directly rather than waiting in AcquireBusy.
    m_bBusy = TRUE;
    CExchangeScope scope(*this, true);
    try {
        const int pieceSize = m_nWriteSize > 0 && m_nWriteSize <= static_cast<int>(PACK_REPORT_SIZE)
                                  ? m_nWriteSize : static_cast<int>(PACK_REPORT_SIZE);
        // Rounds up: a 150-byte frame in 64-byte pieces gives 3 pieces, copying 64, 64 and 22
        // bytes, the third padded with zeros.
        const int pieces = frame && frameLength > 0 ? (frameLength + pieceSize - 1) / pieceSize : 0;
        const BYTE cmd = frameLength > 4 ? frame[4] : 0;
        for (int k = 0; k < pieces; ++k) {
            const bool last = k == pieces - 1;
            BYTE piece[PACK_REPORT_SIZE] = {};
            const int offset = k * pieceSize;
            memcpy(piece, frame + offset, static_cast<size_t>(last ? frameLength - offset : pieceSize));
            // Registered only before the last piece, so a report arriving while the earlier pieces
            // go out is not taken as the reply.
            if (last) {
                ResetEvent(m_hReplyEvent);
                SetWaitReply(cmd, reply, m_hReplyEvent);
            }
            if (!m_bConnected) {
                scope.NoStamp();
                return FALSE;
            }
            if (callback) callback();
            if (!Write(piece, pieceSize)) {
                DIAG_LOGA(LOG_LEVEL_ERROR, "Send failed. cmd=0x%02x", cmd);
                break;
            }
            // One wait for the whole frame: a reply that misses timeoutMs is not retried.
            if (last) return WaitForSingleObject(m_hReplyEvent, timeoutMs) == WAIT_OBJECT_0;
        }
    } catch (const std::exception& e) {
        DIAG_LOGA(LOG_LEVEL_ERROR, " SendAndReceive exception %s", e.what());
    } catch (...) {
        DIAG_LOGA(LOG_LEVEL_ERROR, " SendAndReceive exception");
    }
    return FALSE;
}

BOOL CProtocol::SendNotReceive(BYTE* frame)
{
    // The check field is filled before any attempt; a frame whose wLength exceeds 64 bytes is
    // refused without a write.
    if (!frame || !SetCRCPackData(frame, PACK_REPORT_SIZE)) return FALSE;
    m_bBusy = TRUE;
    CExchangeScope scope(*this, false);
    // Up to kSendAttempts writes back to back, with no pause between them.
    for (int attempt = 0; attempt < kSendAttempts; ++attempt) {
        if (!m_bConnected) {
            scope.NoStamp();
            return FALSE;
        }
        if (Write(frame, m_nWriteSize)) return TRUE;
        DIAG_LOGA(LOG_LEVEL_ERROR, "send failed. cmd=0x%02x", frame[4]);
    }
    return FALSE;
}

BOOL CProtocol::SetCRCPackData(BYTE* frame, size_t bufferSize)
{
    if (!frame || bufferSize < PACK_MIN_LENGTH) return FALSE;
    const size_t length = PackDataLength(frame);
    if (length < PACK_MIN_LENGTH || length > bufferSize) return FALSE;
    // For wLength 10 the check covers bytes 0 to 7 and goes into bytes 8 and 9; a byte sum of
    // 0x1234 gives 0xEDCC, and a sum of 0 gives 0.
    PackPutLe16(frame + length - 2, PackDataCheck(frame, length - 2));
    return TRUE;
}

WORD CProtocol::GetCRCPackData(const BYTE* frame, size_t bufferSize)
{
    if (!frame || bufferSize < PACK_MIN_LENGTH) return 0;
    const int length = PackDataLength(frame);
    const int dataSize = length - static_cast<int>(PACK_MIN_LENGTH);
    // Cast to unsigned, a length below 7 makes dataSize negative and huge, failing the test:
    // wLength 66 gives 59 and passes, 67 gives 60 and fails.
    if (static_cast<unsigned>(dataSize) > 59 || static_cast<size_t>(length - 2) > bufferSize) {
        DIAG_LOGW(LOG_LEVEL_DEBUG, L"CRCPackData error cmd = 0x%02x dataSize : %d ", frame[4], dataSize);
        return 0;
    }
    return PackDataCheck(frame, static_cast<size_t>(length - 2));
}

BOOL CProtocol::CheckReply(const BYTE* reply)
{
    if (!reply) return FALSE;
    GetCRCPackData(reply);
    const int length = PackDataLength(reply);
    const int dataSize = length - static_cast<int>(PACK_MIN_LENGTH);
    // Same length range as GetCRCPackData, 7 to 66; the check field itself is not compared.
    if (static_cast<unsigned>(dataSize) <= 59) return TRUE;
    DIAG_LOGW(LOG_LEVEL_DEBUG, L"CheckReply error cmd = 0x%02x dataSize : %d ", reply[4], dataSize);
    return FALSE;
}
