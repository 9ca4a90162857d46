#pragma once
// The device link's entry point: the list of present interfaces with the expected vendor and product
// id, the protocol object of the connected device, the receive thread, the forwarding of requests,
// and the two notifications of IDeviceConnectionListener.
//
// Locking: one connection lock serialises enumeration, connection, disconnection and the receive
// thread's start and stop, whichever thread calls them, so two connections never overlap and
// "connect the first device unless one is connected" is one step (ConnectFirstIfNone). The protocol
// object is handed out as a std::shared_ptr under a small lock of its own (GetProtocol); a sender
// that holds it keeps it alive through a disconnection, whose sends then fail.
#include "HidBase.h"
#include "IDeviceConnectionListener.h"
#include "Protocol.h"

#include <windows.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CHidRecvThread;

enum class EConnectFirstResult
{
    AlreadyConnected, // a protocol object existed; nothing was enumerated or connected
    NoDevice,         // the enumeration found no matching interface
    Connected,        // the first interface found is connected now
    ConnectFailed,    // the first interface found did not connect
};

class CDeviceManager
{
public:
    static constexpr WORD kVendorId = 0x1397;
    static constexpr WORD kProductId = 0x1220;
    static constexpr DWORD kReplyTimeoutMs = 200;

    CDeviceManager();
    ~CDeviceManager(); // stops the receive thread; calls no notification

    CDeviceManager(const CDeviceManager&) = delete;
    CDeviceManager& operator=(const CDeviceManager&) = delete;

    void SetConnectionListener(IDeviceConnectionListener* listener);

    // Lists the present matching interfaces; returns their number, at most 10.
    int EnumDevices();
    int GetDeviceCount() const;
    std::wstring GetDevicePath(int index) const; // empty outside 0..count-1
    // Takes any connection down, then connects the device at the path. TRUE when it is open,
    // attached and m_bConnected set, and still the connected one once the listener's
    // OnConnectDevice has returned (a send from there can take it down). A receive thread that
    // can serve no more (an earlier loop did not end when the attach restarted it) is let go and
    // a new one started for the next attach.
    BOOL ConnectDevice(const wchar_t* path);
    // Connects the path at that position of the last enumeration; FALSE for a position outside it.
    BOOL ConnectDevice(int nIndex);
    // Unless a device is connected: enumerates and connects the first interface found. One step.
    EConnectFirstResult ConnectFirstIfNone();
    void DisconnectDevice();
    // Takes the link down as DisconnectDevice does when protocol is still the connected object:
    // its device can no longer be written (a write the driver never ended), so it is to be opened
    // anew, at its next arrival or by the next connection. Called by the protocol object, on the
    // thread that sent.
    void DropConnection(const CProtocol* protocol);
    BOOL IsDeviceConnected() const;
    // The path of the connected device; empty while none is connected.
    std::wstring GetConnectedDevicePath() const;
    // The protocol object of the connected device (or of the one being connected), or null.
    std::shared_ptr<CProtocol> GetProtocol() const;
    void SetConnected(const BOOL& connected);

    BOOL StartRecvThread(); // 1 when a thread was started now
    // Also withdraws the HID notification registration. A receive thread that does not end within
    // its bounds is let go: it keeps its object until it ends.
    void StopRecvThread();
    CHidRecvThread* GetRecvThread() const; // for the protocol object's attach
    BOOL RegisterDeviceNotify(HWND hWnd);

    // Lengthens every wait for the answer to a request of the forwarders and the parameter
    // transfers, for a test whose device always answers; 0 gives each its own wait again
    // (kReplyTimeoutMs, CProtocol::kChunkReplyWaitMs for a frame cut into reports).
    void SetReplyTimeout(DWORD timeoutMs) { m_dwReplyWaitMs = timeoutMs; }

    // Forwarders; 0 when no device is connected.
    BOOL SendAndReceive(const BYTE* request, BYTE* reply); // one try, kReplyTimeoutMs
    // waits CProtocol::kChunkReplyWaitMs for the reply
    BOOL SendAndReceive(const BYTE* frame, int frameLength, BYTE* reply, std::function<void()> callback);
    BOOL SendNotReceive(BYTE* frame);
    int DoCommand(int arg1, int arg2, int arg3);
    int DoQuery(int arg);
    BOOL IsBusy() const;
    DWORD GetLastSendTick() const;

    // Parameter transfers: runs of up to 26 values (CMD_WRITE_ARRAY, CMD_READ_ARRAY) or 14 pairs or
    // keys (CMD_WRITE_PAIRS, CMD_READ_PAIRS) a frame, one frame in flight at a time. 1 when every
    // frame went out (and, where a reply is awaited, was answered) or there was nothing to send; 0
    // at the first frame that fails. Replies that are read must carry the request's command and
    // exactly what was asked for (the values' count, the pairs' room); anything else fails. Outputs
    // keep what earlier frames stored.
    int WriteArray(WORD startId, const std::vector<WORD>& values);
    int WriteArrayNotReceive(WORD startId, const std::vector<WORD>& values);
    int WriteArrayReadBack(WORD startId, const std::vector<WORD>& values, std::vector<WORD>& readBack);
    int ReadArray(WORD startId, WORD count, std::vector<WORD>& values);
    int WritePairs(const std::map<WORD, WORD>& pairs);
    int WritePairsNotReceive(const std::map<WORD, WORD>& pairs);
    // Sends the pairs the map holds when called; the pairs of the replies are stored into it.
    int WritePairsReadBack(std::map<WORD, WORD>& pairs);
    int ReadPairs(const std::vector<WORD>& keys, std::map<WORD, WORD>& pairs);

    const WORD m_wVid;
    const WORD m_wPid;

private:
    enum class ESend { Acknowledged, Unacknowledged };
    void TearDownLocked();
    DWORD ReplyWait(DWORD ownWaitMs) const; // ownWaitMs, unless a test lengthened the waits
    BOOL SendParameterFrame(BYTE* frame, BYTE* reply, ESend kind);
    int WriteArrayFrames(WORD startId, const std::vector<WORD>& values, ESend kind, std::vector<WORD>* readBack);
    int WritePairFrames(const std::map<WORD, WORD>& pairs, ESend kind, std::map<WORD, WORD>* readBack);
    void NotifyConnect();
    void NotifyDisconnect();

    mutable std::recursive_mutex m_csConnect; // connection, enumeration, receive thread start and stop
    mutable std::mutex m_csProtocol; // m_pProtocol and m_szConnectedPath
    int m_nDeviceCount;
    wchar_t m_szDevicePaths[CHidBase::kMaxPaths][CHidBase::kPathChars];
    wchar_t m_szConnectedPath[CHidBase::kPathChars];
    std::shared_ptr<CProtocol> m_pProtocol;
    std::shared_ptr<CHidRecvThread> m_pRecvThread;
    IDeviceConnectionListener* m_pListener;
    std::atomic<DWORD> m_dwReplyWaitMs; // 0: each exchange's own wait
};
