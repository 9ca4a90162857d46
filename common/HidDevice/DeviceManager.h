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
    // attached and m_bConnected set.
    BOOL ConnectDevice(const wchar_t* path);
    // Connects the path at that position of the last enumeration; FALSE for a position outside it.
    BOOL ConnectDevice(int nIndex);
    // Unless a device is connected: enumerates and connects the first interface found. One step.
    EConnectFirstResult ConnectFirstIfNone();
    void DisconnectDevice();
    BOOL IsDeviceConnected() const;
    // The path of the connected device; empty while none is connected.
    std::wstring GetConnectedDevicePath() const;
    // The protocol object of the connected device (or of the one being connected), or null.
    std::shared_ptr<CProtocol> GetProtocol() const;
    void SetConnected(const BOOL& connected);

    BOOL StartRecvThread(); // 1 when a thread was started now
    void StopRecvThread();  // also withdraws the HID notification registration
    CHidRecvThread* GetRecvThread() const; // for the protocol object's attach
    BOOL RegisterDeviceNotify(HWND hWnd);

    // Forwarders; 0 when no device is connected.
    BOOL SendAndReceive(const BYTE* request, BYTE* reply); // one try, 200 ms
    BOOL SendAndReceive(const BYTE* frame, int frameLength, BYTE* reply, std::function<void()> callback);
    BOOL SendNotReceive(BYTE* frame);
    int DoCommand(int arg1, int arg2, int arg3);
    int DoQuery(int arg);
    BOOL IsBusy() const;
    DWORD GetLastSendTick() const;

    const WORD m_wVid;
    const WORD m_wPid;

private:
    void TearDownLocked();
    void NotifyConnect();
    void NotifyDisconnect();

    mutable std::recursive_mutex m_csConnect; // connection, enumeration, receive thread start and stop
    mutable std::mutex m_csProtocol; // m_pProtocol and m_szConnectedPath
    int m_nDeviceCount;
    wchar_t m_szDevicePaths[CHidBase::kMaxPaths][CHidBase::kPathChars];
    wchar_t m_szConnectedPath[CHidBase::kPathChars];
    std::shared_ptr<CProtocol> m_pProtocol;
    std::unique_ptr<CHidRecvThread> m_pRecvThread;
    IDeviceConnectionListener* m_pListener;
};
