#include "AudioEffController.h"

#include "UpgradeFrames.h"

#include "AppEvents.h"
#include "DeviceManager.h"
#include "DiagLog.h"
#include "IRunnable.h"
#include "SNotifyCenter.h"
#include "STaskLoop.h"

#include <cstring>

using SOUI::SStringW;

namespace {

const wchar_t kTextUpgradeFailed[] = L"Firmware Upgrade Failed";
const wchar_t kTextTypeWrong[] = L"Firmware version type wrong";

constexpr int kTypeAttempts = 5;
constexpr int kExchangeTries = 1;
constexpr int kProbeSteps = 5;
constexpr int kRestartSteps = 3;
constexpr int kFinishSteps = 6;
constexpr double kDataFramesShare = 88.0;

// Every failure of the upgrade sequence is recorded as the sequence's own, with the line of the
// step that failed, whichever of its helpers found it.
const char kSequenceFunction[] = "CAudioEffController::StartUpgrade";

} // namespace

CAudioEffController::CAudioEffController()
    : m_pDeviceManager(nullptr)
    , m_bUpgrading(0)
    , m_hCancelEvent(CreateEventW(nullptr, TRUE, FALSE, nullptr))
    , m_bShutDown(0)
{
    if (SOUI::CreateTaskLoop(&m_pSendTaskLoop) && m_pSendTaskLoop)
        m_pSendTaskLoop->start("CAudioEffControllerSendTask", SOUI::ITaskLoop::Normal);
}

CAudioEffController::~CAudioEffController()
{
    StopHeartbeatWorkerThread();
    Shutdown();
    // The upgrade thread has ended: no thread sends from the package any more.
    m_FirmwarePackage.ReleaseFrames();
    m_strStatusText.Empty();
    if (m_hCancelEvent) CloseHandle(m_hCancelEvent);
    // Then the package goes, and last the task loop's reference (member order).
}

void CAudioEffController::Shutdown()
{
    if (m_bShutDown.exchange(1)) return;
    if (m_hCancelEvent) SetEvent(m_hCancelEvent);
    // Refuses further posts, drops a queued upgrade and waits until a running one has reported.
    if (m_pSendTaskLoop) m_pSendTaskLoop->stop();
    // A dropped post never ran: nothing is upgrading any more.
    m_bUpgrading.store(0);
    StopHeartbeatWorkerThread();
}

BOOL CAudioEffController::PostUpgradeTask()
{
    if (!m_pSendTaskLoop || m_bShutDown.load()) return FALSE;
    // The flag is taken here, at post time, so a second post before the first run begins is
    // refused rather than queued.
    int expected = 0;
    if (!m_bUpgrading.compare_exchange_strong(expected, 1)) return FALSE;
    SOUI::SFunctor0<CAudioEffController> task(this, &CAudioEffController::StartUpgrade);
    if (m_pSendTaskLoop->postTask(&task, false, 0) < 0)
    {
        m_bUpgrading.store(0);
        return FALSE;
    }
    return TRUE;
}

void CAudioEffController::SetDeviceManager(CDeviceManager* pDeviceManager)
{
    m_pDeviceManager = pDeviceManager;
}

BOOL CAudioEffController::IsUpgrading() const
{
    return m_bUpgrading.load() != 0;
}

int CAudioEffController::CompareData(const uint8_t* pFirst, const uint8_t* pSecond, int nCount)
{
    if (nCount > (int)kUpgradeReportSize) nCount = (int)kUpgradeReportSize;
    for (int i = 0; i < nCount; ++i)
    {
        if (pFirst[i] != pSecond[i]) return 0;
    }
    return 1;
}

SStringW CAudioEffController::GetReplyErrorText(const uint8_t* pReply)
{
    struct Known
    {
        const uint8_t* pFrame;
        const wchar_t* pszText;
    };
    static const Known kKnown[] = {
        {ChecksumError, L"Checksum error"},
        {InfoMismatch, L"Firmware information does not match"},
        {CodeBlockError, L"Firmware code block communication error"},
        {UpgradeFailed, kTextUpgradeFailed},
    };
    for (const Known& k : kKnown)
    {
        if (CompareData(pReply, k.pFrame, (int)sizeof(ChecksumError))) return SStringW(k.pszText);
    }
    return SStringW(kTextUpgradeFailed);
}

SStringW CAudioEffController::GetFirmwareVersionText() const
{
    std::string text = m_FirmwarePackage.GetVersionText();
    SStringW result;
    int n = MultiByteToWideChar(CP_ACP, 0, text.c_str(), (int)text.size(), nullptr, 0);
    if (n > 0)
    {
        MultiByteToWideChar(CP_ACP, 0, text.c_str(), (int)text.size(), result.GetBufferSetLength(n), n);
        result.ReleaseBuffer(n);
    }
    return result;
}

// ---------------------------------------------------------------------------------------------
// Heartbeat and link

void CAudioEffController::StartHeartbeatWorkerThread()
{
    m_heartbeat.Start();
}

void CAudioEffController::StopHeartbeatWorkerThread()
{
    if (m_heartbeat.Stop()) DIAG_LOGW(SOUI::LOG_LEVEL_DEBUG, L"StopHeartbeatWorkerThread");
}

BOOL CAudioEffController::IsDeviceConnected() const
{
    return m_pDeviceManager && m_pDeviceManager->GetProtocol() ? TRUE : FALSE;
}

void CAudioEffController::StopCommunication()
{
    if (m_pDeviceManager)
    {
        if (std::shared_ptr<CProtocol> pProtocol = m_pDeviceManager->GetProtocol()) pProtocol->SetConnected(FALSE);
    }
    StopHeartbeatWorkerThread();
}

void CAudioEffController::TakeLinkDown()
{
    if (!m_pDeviceManager) return;
    std::shared_ptr<CProtocol> pProtocol = m_pDeviceManager->GetProtocol();
    if (!pProtocol) return;
    pProtocol->SetConnected(FALSE);
    m_pHeldProtocol = pProtocol;
}

int CAudioEffController::ReconnectDevice()
{
    if (!m_pDeviceManager) return RECONNECT_NO_DEVICE;
    std::shared_ptr<CProtocol> pHeld = m_pHeldProtocol.lock();
    m_pHeldProtocol.reset();
    if (pHeld && m_pDeviceManager->GetProtocol() == pHeld)
    {
        // Still the object of the device as it was before its restart: that device has left the
        // bus (or is leaving it), so the object must not come back; let it go.
        pHeld.reset();
        m_pDeviceManager->DisconnectDevice();
    }
    pHeld.reset();

    // Unless the window's arrival handling has connected the restarted device already, connect
    // the first one found, in one step against such a connection made at the same moment.
    switch (m_pDeviceManager->ConnectFirstIfNone())
    {
    case EConnectFirstResult::NoDevice: return RECONNECT_NO_DEVICE;
    case EConnectFirstResult::ConnectFailed: return RECONNECT_CONNECT_FAILED;
    default: break;
    }
    std::shared_ptr<CProtocol> pProtocol = m_pDeviceManager->GetProtocol();
    if (!pProtocol) return RECONNECT_CONNECT_FAILED; // torn down again at once
    pProtocol->SetConnected(TRUE);
    return RECONNECT_OK;
}

bool CAudioEffController::ExchangePacket(const uint8_t* pPacket, uint8_t* pReply)
{
    if (IsCancelled() || !m_pDeviceManager) return false;
    std::shared_ptr<CProtocol> pProtocol = m_pDeviceManager->GetProtocol();
    if (!pProtocol) return false;
    return pProtocol->SendAndReceive(pPacket, pReply, kExchangeTries, m_waits.dwReply) != 0;
}

bool CAudioEffController::ExchangeFrame(const uint8_t* pFrame, size_t nLength, uint8_t* pReply)
{
    if (IsCancelled() || !m_pDeviceManager || !pFrame) return false;
    std::shared_ptr<CProtocol> pProtocol = m_pDeviceManager->GetProtocol();
    if (!pProtocol) return false;
    return pProtocol->SendAndReceive(pFrame, (int)nLength, pReply, std::function<void()>(), m_waits.dwReply) != 0;
}

// ---------------------------------------------------------------------------------------------
// Progress and status

void CAudioEffController::NotifyUpgradeProgress(double dPercent)
{
    EventFirmwareUpgradeProgress* pEvt = new EventFirmwareUpgradeProgress();
    pEvt->m_nProgress = (int)dPercent;
    SOUI::SNotifyCenter::PostEvent(pEvt);
    pEvt->Release();
}

void CAudioEffController::NotifyUpgradeStatus(int nStatus)
{
    SStringW strMessage = m_strStatusText;
    // A failure always tells the user something.
    if (nStatus != 0 && strMessage.IsEmpty()) strMessage = kTextUpgradeFailed;
    m_bUpgrading.store(0);
    EventFirmwareUpgradeStatu* pEvt = new EventFirmwareUpgradeStatu();
    pEvt->m_nStatu = nStatus;
    pEvt->m_strMessage = strMessage;
    SOUI::SNotifyCenter::PostEvent(pEvt);
    pEvt->Release();
}

// ---------------------------------------------------------------------------------------------
// The upgrade sequence

void CAudioEffController::StartUpgrade()
{
    uint8_t byPacket[kUpgradeReportSize] = {0};
    uint8_t byReply[kUpgradeReportSize] = {0};

    m_bUpgrading.store(1);
    // Each run reports only its own failure text.
    m_strStatusText.Empty();
    m_pHeldProtocol.reset();

    double dProgress = 1.0;
    NotifyUpgradeProgress(dProgress);

    // First phase: ask the firmware type; without the expected answer, probe for a device that
    // already runs its boot loader.
    enum Next { NEXT_ATTEMPT, NEXT_SWITCH, NEXT_DATA };
    Next next = NEXT_ATTEMPT;
    for (int nAttempt = 0; nAttempt < kTypeAttempts && next == NEXT_ATTEMPT; ++nAttempt)
    {
        if (IsCancelled()) return FailCancelled(__LINE__);
        std::memcpy(byPacket, FirmwareTypeQuery, sizeof(FirmwareTypeQuery));
        if (ExchangePacket(byPacket, byReply))
        {
            if (CompareData(byReply, FirmwareTypeReply, (int)sizeof(FirmwareTypeReply)))
            {
                next = NEXT_SWITCH;
                break;
            }
            SetStatusText(SStringW(kTextTypeWrong));
        }
        else
        {
            DIAG_LOGW(SOUI::LOG_LEVEL_DEBUG, L"发送读取固件类型数据失败");
        }
        if (!ExchangeFrame(m_FirmwarePackage.m_pDfuInfo, m_FirmwarePackage.m_nDfuInfoLen, byReply)) continue;
        next = CompareData(byReply, DfuReady, (int)sizeof(DfuReady)) ? NEXT_DATA : NEXT_SWITCH;
    }
    if (next == NEXT_ATTEMPT)
    {
        NotifyUpgradeStatus(1);
        return;
    }

    if (next == NEXT_DATA)
    {
        for (int i = 0; i < kProbeSteps; ++i)
        {
            dProgress += 1.0;
            NotifyUpgradeProgress(dProgress);
            if (!Wait(m_waits.dwProbeStep)) return FailCancelled(__LINE__);
        }
    }
    else if (!SwitchToBootLoader(dProgress, byPacket, byReply))
    {
        return;
    }

    if (!Wait(m_waits.dwSettle)) return FailCancelled(__LINE__);
    if (!SendDataFrames(dProgress, byReply)) return;

    // The device has confirmed the whole image: a cancel from here on only skips the waits.
    bool bWaiting = true;
    for (int i = 0; i < kFinishSteps; ++i)
    {
        dProgress += 1.0;
        NotifyUpgradeProgress(dProgress);
        bWaiting = bWaiting && Wait(m_waits.dwFinishStep);
    }
    NotifyUpgradeProgress(100.0);
    if (bWaiting) Wait(m_waits.dwLast);
    NotifyUpgradeStatus(0);
}

bool CAudioEffController::SwitchToBootLoader(double& dProgress, uint8_t* pPacket, uint8_t* pReply)
{
    dProgress = 2.0;
    NotifyUpgradeProgress(dProgress);

    std::memcpy(pPacket, EnterUpgradeMode, sizeof(EnterUpgradeMode));
    if (!ExchangePacket(pPacket, pReply))
    {
        Fail(__LINE__, L"发送进入升级模式数据失败", SStringW());
        return false;
    }
    if (!CompareData(pReply, EnterUpgradeModeAck, (int)sizeof(EnterUpgradeModeAck)))
    {
        Fail(__LINE__, L"接收到的数据不是进入升级模式数据", GetReplyErrorText(pReply));
        return false;
    }

    // Take the link down: nothing more goes to the device while it restarts. The object stays
    // until the device's removal is handled; the reconnection never brings it back.
    TakeLinkDown();
    StopHeartbeatWorkerThread();

    for (int i = 0; i < kRestartSteps; ++i)
    {
        dProgress += 1.0;
        NotifyUpgradeProgress(dProgress);
        if (!Wait(m_waits.dwRestartStep))
        {
            FailCancelled(__LINE__);
            return false;
        }
    }

    int nCode = ReconnectDevice();
    if (nCode != RECONNECT_OK)
    {
        SStringW strLog;
        strLog.Format(L"升级期间断开了usb后，重新连接usb失败: code = %d", nCode);
        Fail(__LINE__, strLog.c_str(), SStringW(kTextUpgradeFailed));
        return false;
    }

    if (!Wait(m_waits.dwSettle))
    {
        FailCancelled(__LINE__);
        return false;
    }
    dProgress += 1.0;
    NotifyUpgradeProgress(dProgress);

    if (!ExchangeFrame(m_FirmwarePackage.m_pDfuInfo, m_FirmwarePackage.m_nDfuInfoLen, pReply))
    {
        Fail(__LINE__, L"发送 DfuInfo 数据失败", SStringW(kTextUpgradeFailed));
        return false;
    }
    if (!CompareData(pReply, DfuReady, (int)sizeof(DfuReady)))
    {
        Fail(__LINE__, L"接收到的数据与DfuReady数据不一样", GetReplyErrorText(pReply));
        return false;
    }
    return true;
}

bool CAudioEffController::SendDataFrames(double& dProgress, uint8_t* pReply)
{
    const size_t nLast = CFirmwarePackage::kDfuDataCount - 1;
    for (size_t i = 0; i <= nLast; ++i)
    {
        dProgress += kDataFramesShare / (double)CFirmwarePackage::kDfuDataCount;
        NotifyUpgradeProgress(dProgress);
        if (!ExchangeFrame(m_FirmwarePackage.m_pDfuData[i], m_FirmwarePackage.m_nDfuDataLen[i], pReply))
        {
            Fail(__LINE__, L"发送DfuData失败", SStringW(kTextUpgradeFailed));
            return false;
        }
        if (i < nLast && !CompareData(pReply, CodeContinue, (int)sizeof(CodeContinue)))
        {
            Fail(__LINE__, L"发送DfuData数据中接收到的数据不是CodeContinue数据", GetReplyErrorText(pReply));
            return false;
        }
        if (i == nLast && !CompareData(pReply, UpgradeSuccess, (int)sizeof(UpgradeSuccess)))
        {
            Fail(__LINE__, L"最后接收的数据和UpgradeSuccess 数据不一样", GetReplyErrorText(pReply));
            return false;
        }
    }
    return true;
}

void CAudioEffController::Fail(int nLine, const wchar_t* pszLog, const SStringW& strText)
{
    DiagLog::LogW(SOUI::LOG_LEVEL_DEBUG, __FILE__, nLine, kSequenceFunction, __builtin_return_address(0), L"%ls",
                  pszLog);
    SetStatusText(strText);
    NotifyUpgradeStatus(1);
}

void CAudioEffController::FailCancelled(int nLine)
{
    Fail(nLine, L"Upgrade cancelled", SStringW(kTextUpgradeFailed));
}

void CAudioEffController::SetStatusText(const SStringW& strText)
{
    if (!strText.IsEmpty()) m_strStatusText = strText;
}

bool CAudioEffController::Wait(DWORD dwMs)
{
    if (!m_hCancelEvent)
    {
        Sleep(dwMs);
        return true;
    }
    return WaitForSingleObject(m_hCancelEvent, dwMs) == WAIT_TIMEOUT;
}

bool CAudioEffController::IsCancelled() const
{
    return m_hCancelEvent && WaitForSingleObject(m_hCancelEvent, 0) == WAIT_OBJECT_0;
}
