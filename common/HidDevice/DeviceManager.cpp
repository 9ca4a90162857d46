#include "DeviceManager.h"

#include "DebugTrace.h"
#include "DiagLog.h"
#include "HidRecvThread.h"
#include "ProtocolDev.h"

#include <cstring>
#include <cwchar>

using SOUI::LOG_LEVEL_DEBUG;

CDeviceManager::CDeviceManager()
    : m_wVid(kVendorId)
    , m_wPid(kProductId)
    , m_nDeviceCount(0)
    , m_pListener(nullptr)
{
    memset(m_szDevicePaths, 0, sizeof(m_szDevicePaths));
    memset(m_szConnectedPath, 0, sizeof(m_szConnectedPath));
}

CDeviceManager::~CDeviceManager()
{
    StopRecvThread();
}

void CDeviceManager::SetConnectionListener(IDeviceConnectionListener* listener)
{
    std::lock_guard<std::recursive_mutex> guard(m_csConnect);
    m_pListener = listener;
}

int CDeviceManager::EnumDevices()
{
    std::lock_guard<std::recursive_mutex> guard(m_csConnect);
    memset(m_szDevicePaths, 0, sizeof(m_szDevicePaths));
    int found = CHidBase::EnumDevices(m_szDevicePaths, m_wVid, m_wPid);
    m_nDeviceCount = found > CHidBase::kMaxPaths ? CHidBase::kMaxPaths : found;
    return m_nDeviceCount;
}

int CDeviceManager::GetDeviceCount() const
{
    std::lock_guard<std::recursive_mutex> guard(m_csConnect);
    return m_nDeviceCount;
}

std::wstring CDeviceManager::GetDevicePath(int index) const
{
    std::lock_guard<std::recursive_mutex> guard(m_csConnect);
    return index >= 0 && index < m_nDeviceCount ? std::wstring(m_szDevicePaths[index]) : std::wstring();
}


BOOL CDeviceManager::ConnectDevice(int nIndex)
{
    std::lock_guard<std::recursive_mutex> guard(m_csConnect);
    if (nIndex < 0 || nIndex >= m_nDeviceCount) {
        DebugTrace("ERROR - CDeviceManager::ConnectDevice invalid parameter.\n");
        return FALSE;
    }
    wchar_t path[CHidBase::kPathChars];
    memcpy(path, m_szDevicePaths[nIndex], sizeof(path));
    return ConnectDevice(path);
}

EConnectFirstResult CDeviceManager::ConnectFirstIfNone()
{
    std::lock_guard<std::recursive_mutex> guard(m_csConnect);
    if (GetProtocol()) return EConnectFirstResult::AlreadyConnected;
    if (EnumDevices() == 0) return EConnectFirstResult::NoDevice;
    wchar_t path[CHidBase::kPathChars];
    memcpy(path, m_szDevicePaths[0], sizeof(path));
    return ConnectDevice(path) ? EConnectFirstResult::Connected : EConnectFirstResult::ConnectFailed;
}

BOOL CDeviceManager::ConnectDevice(const wchar_t* path)
{
    std::lock_guard<std::recursive_mutex> guard(m_csConnect);
    if (GetProtocol()) TearDownLocked();

    std::shared_ptr<CProtocol> protocol = std::make_shared<CProtocolDev>();
    protocol->m_pOwner = this;
    {
        std::lock_guard<std::mutex> guard(m_csProtocol);
        m_pProtocol = protocol;
    }
    if (!protocol->Init(m_wVid, m_wPid, path)) {
        DIAG_LOGT(LOG_LEVEL_DEBUG, "ERROR - CDeviceManager::ConnectDevice Init false\n");
    } else if (!protocol->OnConnectDevice()) {
        DIAG_LOGT(LOG_LEVEL_DEBUG, "ERROR - OnConnectDevice failed.\n");
    } else {
        {
            std::lock_guard<std::mutex> guard(m_csProtocol);
            wcsncpy(m_szConnectedPath, path, CHidBase::kPathChars - 1);
            m_szConnectedPath[CHidBase::kPathChars - 1] = 0;
        }
        NotifyConnect();
        return TRUE;
    }
    TearDownLocked();
    return FALSE;
}

void CDeviceManager::DisconnectDevice()
{
    std::lock_guard<std::recursive_mutex> guard(m_csConnect);
    if (GetProtocol()) TearDownLocked();
}

void CDeviceManager::TearDownLocked()
{
    std::shared_ptr<CProtocol> protocol;
    {
        std::lock_guard<std::mutex> guard(m_csProtocol);
        protocol.swap(m_pProtocol); // no new sender takes the object from here on
    }
    protocol->OnDisconnectDevice();
    protocol.reset(); // deleted now, or when the last sender that holds it lets go
    NotifyDisconnect();
}

void CDeviceManager::NotifyConnect()
{
    if (m_pListener) m_pListener->OnConnectDevice();
}

void CDeviceManager::NotifyDisconnect()
{
    if (m_pListener) m_pListener->OnDisconnectDevice();
}

BOOL CDeviceManager::IsDeviceConnected() const
{
    return GetProtocol() != nullptr;
}

std::wstring CDeviceManager::GetConnectedDevicePath() const
{
    std::lock_guard<std::mutex> guard(m_csProtocol);
    return m_pProtocol ? std::wstring(m_szConnectedPath) : std::wstring();
}

std::shared_ptr<CProtocol> CDeviceManager::GetProtocol() const
{
    std::lock_guard<std::mutex> guard(m_csProtocol);
    return m_pProtocol;
}

void CDeviceManager::SetConnected(const BOOL& connected)
{
    if (std::shared_ptr<CProtocol> protocol = GetProtocol()) protocol->SetConnected(connected);
}

BOOL CDeviceManager::StartRecvThread()
{
    std::lock_guard<std::recursive_mutex> guard(m_csConnect);
    if (m_pRecvThread) return 0;
    m_pRecvThread = std::make_unique<CHidRecvThread>();
    if (m_pRecvThread->Start()) return 1;
    m_pRecvThread.reset();
    return 0;
}

void CDeviceManager::StopRecvThread()
{
    RegisterHidNotification(nullptr);
    std::lock_guard<std::recursive_mutex> guard(m_csConnect);
    if (m_pRecvThread) {
        m_pRecvThread->Stop();
        m_pRecvThread.reset();
    }
}

CHidRecvThread* CDeviceManager::GetRecvThread() const
{
    return m_pRecvThread.get();
}

BOOL CDeviceManager::RegisterDeviceNotify(HWND hWnd)
{
    return RegisterHidNotification(hWnd);
}

BOOL CDeviceManager::SendAndReceive(const BYTE* request, BYTE* reply)
{
    std::shared_ptr<CProtocol> protocol = GetProtocol();
    return protocol ? protocol->SendAndReceive(request, reply, 1, kReplyTimeoutMs) : 0;
}

BOOL CDeviceManager::SendAndReceive(const BYTE* frame, int frameLength, BYTE* reply, std::function<void()> callback)
{
    std::shared_ptr<CProtocol> protocol = GetProtocol();
    return protocol ? protocol->SendAndReceive(frame, frameLength, reply, std::move(callback)) : 0;
}

BOOL CDeviceManager::SendNotReceive(BYTE* frame)
{
    std::shared_ptr<CProtocol> protocol = GetProtocol();
    return protocol ? protocol->SendNotReceive(frame) : 0;
}

int CDeviceManager::DoCommand(int arg1, int arg2, int arg3)
{
    std::shared_ptr<CProtocol> protocol = GetProtocol();
    return protocol ? protocol->DoCommand(arg1, arg2, arg3) : 0;
}

int CDeviceManager::DoQuery(int /*arg*/)
{
    return 0;
}

BOOL CDeviceManager::IsBusy() const
{
    std::shared_ptr<CProtocol> protocol = GetProtocol();
    return protocol ? protocol->IsBusy() : 0;
}

DWORD CDeviceManager::GetLastSendTick() const
{
    std::shared_ptr<CProtocol> protocol = GetProtocol();
    return protocol ? protocol->GetLastSendTick() : 0;
}
