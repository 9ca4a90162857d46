#pragma once
// One icon in the Windows notification area: the shell's notification data, added, changed and
// removed on the UI thread.
#include <windows.h>
#include <shellapi.h>

// Callback message with which the shell reports mouse actions on the icon.
const UINT UM_TRAYNOTIFY = WM_USER + 1101; // 2125
const UINT TRAY_ICON_ID = 100;

class SShellNotifyIcon
{
public:
    SShellNotifyIcon();
    virtual ~SShellNotifyIcon();
    SShellNotifyIcon(const SShellNotifyIcon&) = delete;
    SShellNotifyIcon& operator=(const SShellNotifyIcon&) = delete;

    // Fills the notification data; shows nothing. A tip longer than the shell's buffer is cut.
    void Create(HWND hWnd, HICON hIcon, const wchar_t* szTip);
    BOOL Show();
    BOOL Hide();
    BOOL SetTip(const wchar_t* szTip);
    BOOL SetIcon(HICON hIcon);
    BOOL IsAdded() const { return m_bAdded; }

    BOOL m_bAdded;
    NOTIFYICONDATAW m_nid;

private:
    static void CopyTip(wchar_t* dst, size_t dstChars, const wchar_t* src);
};
