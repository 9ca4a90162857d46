#include "UIEventHandler.h"

#include "tips/TipWnd.h"

#include "App.h"
#include "AppEvents.h"
#include "AutoRun.h"
#include "DebugTrace.h"
#include "DeviceManager.h"
#include "DiagLog.h"
#include "DpiScale.h"
#include "MainDlg.h"
#include "MessagePump.h"
#include "ParseVidPid.h"
#include "SMenuEx.h"
#include "SMessageBox.h"
#include "SNotifyCenter.h"
#include "SProgress.h"
#include "SUiApplication.h"
#include "SUiDefs.h"
#include "SystemLibrary.h"
#include "SWndEvents.h"

#include <dbt.h>

int g_bOfflineBlink = 0;

namespace {

const WORD kVendorId = 0x1397;
const WORD kProductId = 0x1220;
// Why the session may not end now, as Windows shows it; translated in the main window's context.
const wchar_t kTextTransferRunning[] = L"A firmware upgrade is in progress";

SOUI::SNotifyCenter* NotifyCenter()
{
    return SOUI::SNotifyCenter::getSingletonPtr();
}

} // namespace

CUIEventHandler::CUIEventHandler()
    : m_hWnd(nullptr), m_pMainDlg(nullptr), m_pTxtConnectState(nullptr), m_pTxtVersion(nullptr),
      m_pBtnUpgrade(nullptr), m_pProgress(nullptr), m_bHandled(FALSE), m_bUpgradeStarted(false),
      m_bShowingResult(false), m_bClosePending(false), m_bDeviceChangesMissed(false), m_bShutdownBlocked(false)
{
    if (SOUI::SNotifyCenter* centre = NotifyCenter()) {
        centre->RegisterEvent<EvenDeviceConnectStatu>();
        centre->Subscribe(EvenDeviceConnectStatu::EventID,
                          SOUI::Subscriber(&CUIEventHandler::OnEventDeviceConnectStatu, this));
        centre->RegisterEvent<EventFirmwareUpgradeProgress>();
        centre->Subscribe(EventFirmwareUpgradeProgress::EventID,
                          SOUI::Subscriber(&CUIEventHandler::OnEventFirmwareUpgradeProgress, this));
        centre->RegisterEvent<EventFirmwareUpgradeStatu>();
        centre->Subscribe(EventFirmwareUpgradeStatu::EventID,
                          SOUI::Subscriber(&CUIEventHandler::OnEventFirmwareUpgradeStatu, this));
    }
}

CUIEventHandler::~CUIEventHandler()
{
    if (SOUI::SNotifyCenter* centre = NotifyCenter()) {
        centre->Unsubscribe(EvenDeviceConnectStatu::EventID,
                            SOUI::Subscriber(&CUIEventHandler::OnEventDeviceConnectStatu, this));
        centre->Unsubscribe(EventFirmwareUpgradeProgress::EventID,
                            SOUI::Subscriber(&CUIEventHandler::OnEventFirmwareUpgradeProgress, this));
        centre->Unsubscribe(EventFirmwareUpgradeStatu::EventID,
                            SOUI::Subscriber(&CUIEventHandler::OnEventFirmwareUpgradeStatu, this));
    }
}

BOOL CUIEventHandler::PreTranslateMessage(MSG*)
{
    return FALSE;
}

BOOL CUIEventHandler::HandleWindowMessage(HWND, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult, DWORD)
{
    switch (uMsg) {
    case WM_CLOSE:
        m_bHandled = TRUE;
        OnClose();
        lResult = 0;
        return m_bHandled;
    case WM_COMMAND:
        m_bHandled = TRUE;
        OnCommand(HIWORD(wParam), LOWORD(wParam), reinterpret_cast<HWND>(lParam));
        lResult = 0;
        return m_bHandled;
    case WM_TIMER:
        m_bHandled = TRUE;
        OnTimer(static_cast<UINT_PTR>(wParam));
        lResult = 0;
        return m_bHandled;
    case WM_POWERBROADCAST:
        m_bHandled = TRUE;
        lResult = OnPowerBroadcast(wParam, lParam);
        return m_bHandled;
    case WM_DEVICECHANGE:
        OnDeviceChange(wParam, lParam);
        lResult = 0;
        return TRUE;
    case WM_QUERYENDSESSION:
        if (!IsTransferRunning()) break; // the session may end
        m_bHandled = TRUE;
        lResult = OnQueryEndSession();
        return m_bHandled;
    case WM_ENDSESSION:
        // Ending it all the same (the user chose so): the device is left with part of an image.
        if (wParam && IsTransferRunning()) DIAG_LOGT(SOUI::LOG_LEVEL_ERROR, "The session ends during an upgrade");
        break;
    default:
        break;
    }
    if (uMsg == UM_TRAYNOTIFY) {
        BOOL handled = TRUE;
        lResult = OnTrayNotify(uMsg, wParam, lParam, handled);
        return TRUE;
    }
    if (uMsg == UM_CONNECT_STATE) {
        OnConnectStateMsg(wParam);
        lResult = 0;
        return TRUE;
    }
    return FALSE;
}

BOOL CUIEventHandler::ProcessEvent(SOUI::EventArgs* pEvt)
{
    if (!m_pMainDlg || !pEvt) return FALSE;
    if (SOUI::SWindow* sender = SOUI::sobj_cast<SOUI::SWindow>(pEvt->sender)) {
        // Only the main window's own controls are served here.
        SOUI::SWindow* root = m_pMainDlg;
        SOUI::SWindow* p = sender;
        while (p && p != root) p = p->GetParent();
        if (!p) return FALSE;
    }
    if (pEvt->GetObjectId() != SOUI::EVT_CMD || !pEvt->nameFrom) return FALSE;
    if (wcscmp(pEvt->nameFrom, L"btn_menu") == 0) {
        pEvt->bubbleUp = false;
        ShowMainMenu();
        return !pEvt->bubbleUp;
    }
    if (wcscmp(pEvt->nameFrom, L"btn_upgrade") == 0) {
        pEvt->bubbleUp = false;
        OnBtnUpgrade();
        return !pEvt->bubbleUp;
    }
    return FALSE;
}

void CUIEventHandler::Init(CMainDlg* pMainDlg, HWND hWnd)
{
    m_pMainDlg = pMainDlg;
    m_hWnd = hWnd;

    HICON hIcon = LoadIconW(theApp.m_hInstance, L"VARNHOLD_ICON_LOGO");
    const SOUI::SStringW tip = SOUI::SUiApplication::Tr(L"Varnhold", L"");
    m_trayIcon.Create(hWnd, hIcon, tip);
    m_trayIcon.Show();

    m_pTxtConnectState = pMainDlg->FindChildByName(L"dev_connect_state");
    m_pTxtVersion = pMainDlg->FindChildByName(L"dev_version_text");
    if (m_pTxtVersion) m_pTxtVersion->SetWindowText(theApp.m_controller.GetFirmwareVersionText());
    m_pBtnUpgrade = pMainDlg->FindChildByName(L"btn_upgrade");
    m_pProgress = pMainDlg->FindChildByName2<SOUI::SProgress>(L"upgrade_progress");

    UpdateConnectState();
    StartConnectStateTimer();
}

UINT_PTR CUIEventHandler::StartConnectStateTimer()
{
    return m_hWnd ? ::SetTimer(m_hWnd, TIMER_CONNECT_STATE, CONNECT_STATE_PERIOD_MS, nullptr) : 0;
}

UINT_PTR CUIEventHandler::OnDeviceLost()
{
    theApp.m_controller.StopCommunication();
    return StartConnectStateTimer();
}

int CUIEventHandler::ShowConnectError()
{
    // The upgrade thread reconnects by itself while an upgrade runs; it is not disturbed.
    if (IsUpgradeRunning()) return 0;
    const wchar_t* text = nullptr;
    switch (theApp.m_controller.ReconnectDevice()) {
    case CAudioEffController::RECONNECT_OK: return 0;
    case CAudioEffController::RECONNECT_NO_DEVICE: text = L"Device not detected!"; break;
    default: text = L"Failed to connect device!"; break;
    }
    return ShowMessage(text);
}

void CUIEventHandler::UpdateConnectState()
{
    if (IsUpgradeRunning()) return; // frozen while the upgrade owns the link
    const BOOL connected = theApp.m_controller.IsDeviceConnected();
    if (!m_pTxtConnectState) return;
    if (connected) {
        if (m_hWnd) ::KillTimer(m_hWnd, TIMER_CONNECT_STATE);
        m_pTxtConnectState->SetAttribute(L"colorText", L"#00ff00", FALSE);
        m_pTxtConnectState->SetWindowText(L"Connected");
        m_pTxtConnectState->SetVisible(TRUE, TRUE);
        EnableControls(TRUE);
    } else {
        m_pTxtConnectState->SetWindowText(L"Offline");
        m_pTxtConnectState->SetAttribute(L"colorText", L"#f97c7c", FALSE);
        m_pTxtConnectState->SetVisible(g_bOfflineBlink ? TRUE : FALSE, TRUE);
        g_bOfflineBlink = g_bOfflineBlink ? 0 : 1;
        EnableControls(FALSE);
    }
}

void CUIEventHandler::EnableControls(BOOL bEnable)
{
    if (m_pTxtVersion) m_pTxtVersion->EnableWindow(bEnable, TRUE);
    if (m_pBtnUpgrade) m_pBtnUpgrade->EnableWindow(bEnable, TRUE);
    if (m_pProgress) m_pProgress->EnableWindow(bEnable, TRUE);
}

bool CUIEventHandler::OnEventDeviceConnectStatu(SOUI::EventArgs* e)
{
    EvenDeviceConnectStatu* evt = SOUI::sobj_cast<EvenDeviceConnectStatu>(e);
    if (!evt) return true;
    if (evt->m_nConnectStatu == 0) {
        if (theApp.m_pDeviceManager && theApp.m_pDeviceManager->IsDeviceConnected()) UpdateConnectState();
    } else if (evt->m_nConnectStatu == 1) {
        UpdateConnectState();
        StartConnectStateTimer();
    }
    return true;
}

bool CUIEventHandler::OnEventFirmwareUpgradeProgress(SOUI::EventArgs* e)
{
    EventFirmwareUpgradeProgress* evt = SOUI::sobj_cast<EventFirmwareUpgradeProgress>(e);
    if (evt && m_pProgress) m_pProgress->SetValue(evt->m_nProgress);
    return true;
}

bool CUIEventHandler::OnEventFirmwareUpgradeStatu(SOUI::EventArgs* e)
{
    EventFirmwareUpgradeStatu* evt = SOUI::sobj_cast<EventFirmwareUpgradeStatu>(e);
    if (!evt) return true;
    EnableControls(TRUE);
    const bool failed = evt->m_nStatu == 1;
    if (failed && m_pProgress) m_pProgress->SetValue(0);
    // The transfer is over: the session may end from here on, also while the box is up. The
    // upgrade still counts as running until its result has been shown: a close meanwhile waits
    // for it, and the link is left alone.
    m_bUpgradeStarted = false;
    m_bShowingResult = true;
    ReleaseShutdownBlock();
    if (!failed)
        ShowMessage(L"Firmware Upgrade Success");
    else if (!evt->m_strMessage.IsEmpty())
        ShowMessage(evt->m_strMessage);
    m_bShowingResult = false;
    if (!failed || m_bClosePending) {
        OnClose();
        return true;
    }
    if (m_bDeviceChangesMissed) ResyncDevices();
    // Show the real connection state now that the upgrade no longer holds the display.
    UpdateConnectState();
    StartConnectStateTimer();
    return true;
}

void CUIEventHandler::OnBtnUpgrade()
{
    if (m_pBtnUpgrade) m_pBtnUpgrade->EnableWindow(FALSE, TRUE);
    if (m_pProgress) m_pProgress->SetValue(0);
    if (IsUpgradeRunning()) return; // one upgrade at a time, its result included
    if (theApp.m_controller.PostUpgradeTask()) {
        m_bUpgradeStarted = true;
        return;
    }
    // Nothing was queued and no upgrade will report back: give the button back now.
    DIAG_LOGT(SOUI::LOG_LEVEL_DEBUG, "The upgrade was not queued");
    UpdateConnectState();
}

bool CUIEventHandler::IsUpgradeRunning() const
{
    return m_bShowingResult || IsTransferRunning();
}

bool CUIEventHandler::IsTransferRunning() const
{
    return m_bUpgradeStarted || theApp.m_controller.IsUpgrading();
}

void CUIEventHandler::OnClose()
{
    if (IsUpgradeRunning()) {
        // Closing now would cut the firmware transfer short; the window closes when it ends.
        if (!m_bClosePending) DIAG_LOGT(SOUI::LOG_LEVEL_DEBUG, "Close deferred until the upgrade ends");
        m_bClosePending = true;
        return;
    }
    m_bClosePending = false;
    if (theApp.m_pMainDlg == m_pMainDlg && m_pMainDlg) {
        SOUI::CTipWnd::HideTip();
        m_trayIcon.Hide();
    }
    theApp.m_singleInstance.Release();
    if (m_hWnd && ::IsWindow(m_hWnd)) ::DestroyWindow(m_hWnd);
}

LRESULT CUIEventHandler::OnQueryEndSession()
{
    // Ending the session now would cut the firmware transfer short.
    if (!m_bShutdownBlocked && m_hWnd) {
        DIAG_LOGT(SOUI::LOG_LEVEL_DEBUG, "Session end refused while an upgrade runs");
        typedef BOOL(WINAPI * CreateReasonFn)(HWND, LPCWSTR);
        auto create = reinterpret_cast<CreateReasonFn>(reinterpret_cast<void*>(GetUser32Proc("ShutdownBlockReasonCreate")));
        const SOUI::SStringW reason = SOUI::SUiApplication::Tr(kTextTransferRunning, L"mainWindow");
        m_bShutdownBlocked = create && create(m_hWnd, reason.c_str());
    }
    return FALSE;
}

void CUIEventHandler::ReleaseShutdownBlock()
{
    if (!m_bShutdownBlocked) return;
    m_bShutdownBlocked = false;
    typedef BOOL(WINAPI * DestroyReasonFn)(HWND);
    auto destroy = reinterpret_cast<DestroyReasonFn>(reinterpret_cast<void*>(GetUser32Proc("ShutdownBlockReasonDestroy")));
    if (destroy && m_hWnd) destroy(m_hWnd);
}

void CUIEventHandler::SetProgress(int nValue)
{
    if (m_pProgress) m_pProgress->SetValue(nValue);
}

void CUIEventHandler::ShowTipMessage(const SOUI::SStringW& text)
{
    if (text.IsEmpty() || !m_hWnd) return;
    RECT rc = {};
    if (!::GetWindowRect(m_hWnd, &rc)) return;
    const int x = rc.left + (rc.right - rc.left) / 2;
    const int y = rc.top + (rc.bottom - rc.top) / 2;
    const int ms = static_cast<int>(theApp.m_ini.GetLongValue(L"Config", L"ShowTime", 1000));
    SOUI::CTipWnd::ShowTip(x, y, SOUI::CTipWnd::ANCHOR_CENTER, text, static_cast<UINT>(ms > 0 ? ms : 0));
}

int CUIEventHandler::ShowMessage(const SOUI::SStringW& text)
{
    // Owned by the main window, which stays disabled while the box is up, whether or not the
    // program is in the foreground.
    HWND owner = m_hWnd && ::IsWindow(m_hWnd) ? m_hWnd : nullptr;
    return static_cast<int>(SOUI::SMessageBox(owner, text, L"Prompt", MB_OK, g_dpiScale.m_nScale));
}

void CUIEventHandler::ShowMainMenu()
{
    SOUI::SMenuEx menu;
    if (!menu.LoadMenu(L"smenu:menu_main")) return;
    if (SOUI::SMenuExItem* language = menu.GetMenuItem(ID_MENU_LANGUAGE)) {
        if (SOUI::SMenuEx* sub = language->GetSubMenu()) {
            if (theApp.m_nLang != 0) theApp.m_nLang = 1;
            if (SOUI::SMenuExItem* item = sub->GetMenuItem(ID_MENU_LANG_CHS + theApp.m_nLang))
                item->SetAttribute(L"check", L"1", FALSE);
        }
    }
    POINT pt = {};
    GetCursorPos(&pt);
    // A choice comes back as WM_COMMAND to the main window before this returns.
    menu.TrackPopupMenu(0, pt.x, pt.y, m_hWnd, g_dpiScale.m_nScale);
}

void CUIEventHandler::OnCommand(UINT uNotifyCode, int nID, HWND)
{
    if (uNotifyCode != 0 || (nID != ID_MENU_LANG_CHS && nID != ID_MENU_LANG_ENG)) return;
    SOUI::SUiApplication* app = SOUI::SUiApplication::getSingletonPtr(); // the toolkit's visual half
    SOUI::STranslatorMgr* trMgr = app ? app->GetTranslator() : nullptr;
    theApp.m_nLang = nID - ID_MENU_LANG_CHS;
    theApp.SaveLanguage(theApp.m_nLang);
    if (!app || !trMgr) return;

    pugi::xml_document doc;
    if (!app->LoadXmlDocment(doc, theApp.m_nLang ? L"en" : L"cn", L"translator")) {
        DIAG_LOGT(SOUI::LOG_LEVEL_ERROR, "The translation could not be loaded");
        return;
    }
    SOUI::SAutoRefPtr<SOUI::STranslator> translator;
    if (!trMgr->CreateTranslator(&translator) || !translator->Load(doc.child(L"language"))) return;
    trMgr->SetLanguage(translator->name());
    trMgr->InstallTranslator(translator);
    if (m_pMainDlg) m_pMainDlg->SDispatchMessage(SOUI::UM_SETLANGUAGE, 0, 0);
    m_trayIcon.SetTip(SOUI::SUiApplication::Tr(L"Varnhold", L""));
}

void CUIEventHandler::OnTimer(UINT_PTR idEvent)
{
    if (idEvent == TIMER_CONNECT_STATE) UpdateConnectState();
    m_bHandled = FALSE; // the host's own timers go on as well
}

LRESULT CUIEventHandler::OnTrayNotify(UINT, WPARAM, LPARAM lParam, BOOL&)
{
    if (lParam != WM_RBUTTONDOWN) return 0;
    SOUI::SMenuEx menu;
    const BOOL loaded = menu.LoadMenu(L"smenu:menu_tray"); // not among the program's resources
    if (loaded)
        if (SOUI::SMenuExItem* autorun = menu.GetMenuItem(ID_TRAY_AUTORUN))
            autorun->SetAttribute(L"check", IsAutoRunEnabled() ? L"1" : L"0", FALSE);
    if (m_hWnd) SetForegroundWindow(m_hWnd);
    if (loaded) {
        POINT pt = {};
        GetCursorPos(&pt);
        menu.TrackPopupMenu(0, pt.x, pt.y, m_hWnd, g_dpiScale.m_nScale);
    }
    return 0;
}

void CUIEventHandler::OnConnectStateMsg(WPARAM wState)
{
    if (wState == 0) {
        if (theApp.m_controller.IsDeviceConnected()) UpdateConnectState();
    } else if (wState == 1) {
        UpdateConnectState();
        StartConnectStateTimer();
    }
}

bool CUIEventHandler::IsMainWindowAlive() const
{
    return m_hWnd && ::IsWindow(m_hWnd) && theApp.m_pMainDlg == m_pMainDlg && theApp.m_pDeviceManager;
}

void CUIEventHandler::TearDownConnection()
{
    if (theApp.m_pDeviceManager && theApp.m_pDeviceManager->IsDeviceConnected())
        theApp.m_pDeviceManager->DisconnectDevice();
}

void CUIEventHandler::ResyncDevices()
{
    if (IsUpgradeRunning()) {
        m_bDeviceChangesMissed = true; // the upgrade owns the link until its result is handled
        return;
    }
    m_bDeviceChangesMissed = false;
    CDeviceManager* manager = theApp.m_pDeviceManager;
    if (!manager) return;
    TearDownConnection();
    manager->ConnectFirstIfNone();
}

LRESULT CUIEventHandler::OnPowerBroadcast(WPARAM wEvent, LPARAM)
{
    if (wEvent != PBT_APMRESUMEAUTOMATIC) return 0;
    DebugTrace("\xD0\xDD\xC3\xDF\xBB\xBD\xD0\xD1"); // "resumed from sleep" in code page 936
    ResyncDevices(); // or later, when an upgrade holds the link
    return TRUE;
}

void CUIEventHandler::OnDeviceChange(WPARAM nEventType, LPARAM dwData)
{
    const DEV_BROADCAST_HDR* hdr = reinterpret_cast<const DEV_BROADCAST_HDR*>(dwData);
    if (!hdr || hdr->dbch_devicetype != DBT_DEVTYP_DEVICEINTERFACE) return;
    if (nEventType != DBT_DEVICEARRIVAL && nEventType != DBT_DEVICEREMOVECOMPLETE) return;
    const DEV_BROADCAST_DEVICEINTERFACE_W* iface = reinterpret_cast<const DEV_BROADCAST_DEVICEINTERFACE_W*>(hdr);
    // The name runs to the end of the record; copy it bounded and terminated.
    const size_t nameOffset = offsetof(DEV_BROADCAST_DEVICEINTERFACE_W, dbcc_name);
    if (hdr->dbch_size <= nameOffset) return;
    const size_t maxChars = (hdr->dbch_size - nameOffset) / sizeof(wchar_t);
    SOUI::SStringW path(iface->dbcc_name, static_cast<int>(wcsnlen(iface->dbcc_name, maxChars)));

    if (IsUpgradeRunning()) {
        // The device leaves and comes back while it switches to its boot loader; the upgrade
        // thread brings the link back itself. What came meanwhile is settled when it ends.
        m_bDeviceChangesMissed = true;
        return;
    }
    if (nEventType == DBT_DEVICEREMOVECOMPLETE)
        OnDeviceRemoval(path);
    else
        OnDeviceArrival(path);
}

void CUIEventHandler::OnDeviceRemoval(const wchar_t* path)
{
    CDeviceManager* manager = theApp.m_pDeviceManager;
    if (!manager || !manager->IsDeviceConnected() || _wcsicmp(path, manager->GetConnectedDevicePath().c_str()) != 0)
        return;
    theApp.m_controller.StopCommunication();
    Sleep(300);
    TearDownConnection();
    StartConnectStateTimer();
}

void CUIEventHandler::OnDeviceArrival(const wchar_t* path)
{
    CDeviceManager* manager = theApp.m_pDeviceManager;
    if (!manager || manager->IsDeviceConnected()) return;
    WORD vid = 0, pid = 0;
    if (!ParseVidPid(path, &vid, &pid) || vid != kVendorId || pid != kProductId) return;
    const SOUI::SStringW arrived = path;
    // Give the device time to settle; the window keeps answering meanwhile.
    if (!WaitWithMessagePump(2000)) return; // the program is quitting
    // Anything may have happened during the wait: the window closed, another arrival or the
    // upgrade connected a device, an upgrade started.
    if (!IsMainWindowAlive() || m_bClosePending) return;
    if (IsUpgradeRunning()) {
        m_bDeviceChangesMissed = true; // settled when the upgrade's result has been handled
        return;
    }
    if (theApp.m_pDeviceManager->IsDeviceConnected()) return;
    theApp.m_pDeviceManager->ConnectDevice(arrived);
}
