#pragma once
// The main window's handler: connection display, start button, progress and result, main menu
// and language switch, tray icon, device arrival, removal and resume from sleep.
#include "EventArgs.h"
#include "ShellNotifyIcon.h"
#include "SString.h"

#include <windows.h>

namespace SOUI {
class SWindow;
class SProgress;
} // namespace SOUI
class CMainDlg;

// The connection-state message (nothing in the program sends it): wParam 0 connected, 1 not.
const UINT UM_CONNECT_STATE = WM_USER + 100; // 1124
// Refreshes the connection display and blinks "Offline" while no device is connected.
const UINT_PTR TIMER_CONNECT_STATE = 1014;
const UINT CONNECT_STATE_PERIOD_MS = 1500;

// Main menu items.
enum
{
    ID_MENU_LANGUAGE = 30,
    ID_MENU_LANG_CHS = 31,
    ID_MENU_LANG_ENG = 32,
    ID_TRAY_AUTORUN = 8,
};

// Blink phase of "Offline".
extern int g_bOfflineBlink;

class CUIEventHandler
{
public:
    CUIEventHandler();
    virtual ~CUIEventHandler();
    CUIEventHandler(const CUIEventHandler&) = delete;
    CUIEventHandler& operator=(const CUIEventHandler&) = delete;

    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // The control-event map: the start button and the menu button.
    virtual BOOL ProcessEvent(SOUI::EventArgs* pEvt);
    // The window-message map; TRUE when the message is finished here.
    BOOL HandleWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult, DWORD dwMapId = 0);
    BOOL IsHandled() const { return m_bHandled; }
    void SetHandled(BOOL bHandled) { m_bHandled = bHandled; }
    BOOL& HandledFlag() { return m_bHandled; }

    void Init(CMainDlg* pMainDlg, HWND hWnd);
    void UpdateConnectState();
    void EnableControls(BOOL bEnable);

    bool OnEventDeviceConnectStatu(SOUI::EventArgs* e);
    bool OnEventFirmwareUpgradeProgress(SOUI::EventArgs* e);
    bool OnEventFirmwareUpgradeStatu(SOUI::EventArgs* e);

    void OnBtnUpgrade();
    // Closes the main window, which ends the program. While an upgrade runs the close waits
    // until the upgrade has ended and its result has been shown.
    void OnClose();
    // From the start of an upgrade by the start button until its status has been handled (its
    // message box closed), and whenever the controller reports one running. The connection
    // display stays frozen, a close waits, and the window neither connects nor disconnects.
    bool IsUpgradeRunning() const;
    // The firmware transfer alone: as above, but over once the upgrade's status has arrived,
    // while its message box may still be up. Only meanwhile is the session kept from ending.
    bool IsTransferRunning() const;
    void SetProgress(int nValue);
    // Shows a short tip centred on the main window for the "ShowTime" of the settings.
    void ShowTipMessage(const SOUI::SStringW& text);
    void ShowMainMenu();
    void OnCommand(UINT uNotifyCode, int nID, HWND wndCtl);
    void OnTimer(UINT_PTR idEvent);
    LRESULT OnPowerBroadcast(WPARAM wEvent, LPARAM lData);
    LRESULT OnTrayNotify(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    void OnDeviceChange(WPARAM nEventType, LPARAM dwData);
    void OnConnectStateMsg(WPARAM wState);
    UINT_PTR StartConnectStateTimer();
    // The device stopped answering: nothing more is sent to it and the connection display is
    // refreshed by its timer again. The device stays open, and no event is fired. Returns the
    // timer's result.
    UINT_PTR OnDeviceLost();
    // Tries to connect a device (the first one present, unless one is connected) and says in a
    // message box on the main window why it could not: "Device not detected!" when none is
    // present, "Failed to connect device!" when it would not open. Returns the box's result, or 0
    // when a device is connected and nothing was shown (also while an upgrade owns the link).
    int ShowConnectError();

    bool IsClosePending() const { return m_bClosePending; }
    // The answer to WM_QUERYENDSESSION while the firmware transfer runs: FALSE, Windows asked to
    // wait with a sentence saying so in the window's language as the reason, until the upgrade's
    // status has arrived.
    LRESULT OnQueryEndSession();

    HWND m_hWnd;
    CMainDlg* m_pMainDlg;
    SShellNotifyIcon m_trayIcon;
    SOUI::SWindow* m_pTxtConnectState;
    SOUI::SWindow* m_pTxtVersion;
    SOUI::SWindow* m_pBtnUpgrade;
    SOUI::SProgress* m_pProgress;

private:
    void OnDeviceArrival(const wchar_t* path);
    void OnDeviceRemoval(const wchar_t* path);
    // Closes the connected device the way the device link does and reports the disconnection.
    void TearDownConnection();
    // Brings the link in line with the devices present: after resume, and after an upgrade
    // during which arrivals and removals were left to the upgrade thread.
    void ResyncDevices();
    int ShowMessage(const SOUI::SStringW& text);
    bool IsMainWindowAlive() const;
    // Withdraws the reason given to Windows for not ending the session, if one was given.
    void ReleaseShutdownBlock();

    BOOL m_bHandled;
    bool m_bUpgradeStarted;      // the start button's upgrade has not had its status yet
    bool m_bShowingResult;       // the upgrade's result box is up
    bool m_bClosePending;        // a close came while an upgrade ran
    bool m_bDeviceChangesMissed; // arrivals or removals came while an upgrade ran
    bool m_bShutdownBlocked;     // a reason for not ending the session has been given to Windows
};
