#pragma once
// The protocol object of one connected device: the device itself (CHidBase), the receive loop that
// runs on the device manager's receive thread and hands each input report to the sender waiting for
// a reply, and the request and reply exchanges.
//
// Ownership: objects are held by std::shared_ptr (the manager, a sender that took the object from
// CDeviceManager::GetProtocol, the receive thread while the loop runs), so an object is deleted only
// when the last of them lets go. Threads: the connecting thread runs Init, OnConnectDevice and
// OnDisconnectDevice; the receive thread DoRecvThreadProc and ProcessRecvData; the sending thread
// the exchanges. m_bConnected gates every send and may be stored from any thread.
#include "HidBase.h"
#include "PackData.h"

#include <windows.h>

#include <atomic>
#include <functional>
#include <memory>

class CDeviceManager;

class CProtocol : public std::enable_shared_from_this<CProtocol>
{
public:
    static constexpr DWORD kRecvEndWaitMs = 3000; // disconnection's wait for the receive loop
    static constexpr DWORD kReadFailPauseMs = 200; // the receive loop's pause after a failed read
    static constexpr DWORD kReadFailLogIntervalMs = 5000; // a run of failed reads: a log line at most this often
    static constexpr DWORD kChunkReplyWaitMs = 200;
    static constexpr DWORD kBusyWaitLimitMs = 5000; // longest wait of a send for the request in flight
    static constexpr int kSendAttempts = 5;          // SendNotReceive

    CProtocol();
    virtual ~CProtocol();

    CProtocol(const CProtocol&) = delete;
    CProtocol& operator=(const CProtocol&) = delete;

    virtual int DoCommand(int arg1, int arg2, int arg3) = 0;
    virtual int DoQuery(int arg);
    // Opens the device at the path given to Init and attaches this object to the owner's receive
    // thread; TRUE with m_bConnected set. FALSE, the device closed again, when it does not open or
    // the receive thread cannot take it. The object must be held by a std::shared_ptr.
    virtual BOOL OnConnectDevice();
    // Ends the receive loop (waiting up to kRecvEndWaitMs), clears the flags, closes the device.
    // After an attach the receive thread refused it waits for no loop; after a failed open it
    // waits the whole kRecvEndWaitMs.
    virtual void OnDisconnectDevice();
    // Prepares a connection: ids, report sizes, path. FALSE for a missing path or one that does not
    // fit 259 characters, and for a device at the path that carries other ids than vid and pid.
    virtual BOOL Init(WORD vid, WORD pid, const wchar_t* path);
    BOOL Init(WORD vid, WORD pid, int unused1, int unused2, const wchar_t* path);
    // TRUE when the reply frame's wLength lies in 7..66 (its check field is not compared).
    virtual BOOL CheckReply(const BYTE* reply);
    // Writes one report. A write that the driver never ended leaves the device unwritable until it
    // is opened anew: the owner then takes the link down (CDeviceManager::DropConnection).
    virtual BOOL Write(const BYTE* data, int length);
    // Hands one received report (its 64 data bytes) to the waiting sender, if any; else drops it.
    virtual void ProcessRecvData(const BYTE* report);

    // The receive loop; runs on the receive thread until the receive flag is cleared.
    void DoRecvThreadProc();
    // Clears the receive flag and releases a read in progress, or the pause after a failed one,
    // so the loop ends.
    void StopRecvLoop();
    void SetWaitReply(BYTE cmd, BYTE* buffer, HANDLE event);
    void ClearWaitReply();

    // One request of 64 bytes (a frame at its start, zeros behind); waits up to timeoutMs for the
    // reply after each of up to tries writes. TRUE with the reply's 64 bytes in reply.
    BOOL SendAndReceive(const BYTE* request, BYTE* reply, int tries, DWORD timeoutMs);
    // A frame of frameLength bytes cut into 64-byte reports (the last filled with zeros); waits up to
    // timeoutMs (200 ms unless a test lengthens it) for the reply after the last. callback (may be
    // empty) runs before each report's write.
    BOOL SendAndReceive(const BYTE* frame, int frameLength, BYTE* reply, std::function<void()> callback,
                        DWORD timeoutMs = kChunkReplyWaitMs);
    // Fills the check field of the frame in the 64-byte buffer and writes it, up to 5 attempts; no
    // reply. FALSE, nothing written, when the frame's wLength does not fit the buffer.
    BOOL SendNotReceive(BYTE* frame);
    BOOL IsBusy() const { return m_bBusy; }
    DWORD GetLastSendTick() const { return m_dwLastSendTick; }
    void SetConnected(const BOOL& connected) { m_bConnected = connected; }
    BOOL IsRecvRunning() const { return m_bRecvRunning; }
    const wchar_t* GetDevicePath() const { return m_szDevicePath; }

    // Writes the check field of a frame whose bytes before it are filled; FALSE, nothing written,
    // when wLength is below 7 or the frame would not fit bufferSize bytes.
    static BOOL SetCRCPackData(BYTE* frame, size_t bufferSize = PACK_REPORT_SIZE);
    // The check value of a frame with wLength 7..66 whose checked bytes lie in bufferSize; for any
    // other length it logs the length error and returns 0.
    static WORD GetCRCPackData(const BYTE* frame, size_t bufferSize = PACK_REPORT_SIZE);

    // The manager that created the object: reaches its receive thread, and takes the link down
    // after an abandoned write. It outlives the object's senders.
    CDeviceManager* m_pOwner;
    std::atomic<BOOL> m_bConnected;

protected:
    CHidBase m_hidDevice;

private:
    friend class CExchangeScope;
    BOOL AcquireBusy();

    wchar_t m_szDevicePath[CHidBase::kPathChars];
    CRITICAL_SECTION m_csReply; // guards the reply-wait fields and the copy into the waiting buffer
    BOOL m_bWaitReply;
    BYTE m_byWaitCmd;
    HANDLE m_hWaitEvent;
    BYTE* m_pWaitBuffer;
    HANDLE m_hRecvEndEvent; // manual reset: set when the receive loop ends
    HANDLE m_hReplyEvent;   // auto reset: a reply has been copied
    std::atomic<BOOL> m_bRecvRunning;
    WORD m_wVid;
    WORD m_wPid;
    int m_nReadSize;
    int m_nWriteSize;
    std::atomic<DWORD> m_dwLastSendTick;
    std::atomic<BOOL> m_bBusy;
};
