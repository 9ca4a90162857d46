/*
 * Keeps one notification-area icon. Create fills the NOTIFYICONDATAW in memory, Show adds it to
 * the shell, and Hide and the destructor remove it. SetTip and SetIcon change the stored data and
 * send NIM_MODIFY only while m_bAdded is set. A cbSize equal to kNidSize marks data that Create
 * has filled; until then Show, Hide and the destructor do nothing.
 */
#include "ShellNotifyIcon.h"

#include <cstring>

namespace {
// The classic (version 3) layout, which ends with guidItem; the shell then reports mouse actions
// with the icon id in wParam and the mouse message in lParam.
const DWORD kNidSize = NOTIFYICONDATAW_V3_SIZE;
} // namespace

SShellNotifyIcon::SShellNotifyIcon()
    : m_bAdded(FALSE)
{
    memset(&m_nid, 0, sizeof(m_nid));
}

SShellNotifyIcon::~SShellNotifyIcon()
{
    // Deletes even when m_bAdded is FALSE; a failure is ignored.
    if (m_nid.cbSize == kNidSize && Shell_NotifyIconW(NIM_DELETE, &m_nid)) m_bAdded = FALSE;
}

// Copies at most dstChars - 1 characters and always terminates the result, so a 128-slot buffer
// keeps 127 characters; a null src gives an empty tip. dstChars must be at least 1.
void SShellNotifyIcon::CopyTip(wchar_t* dst, size_t dstChars, const wchar_t* src)
{
    size_t n = 0;
    if (src)
        for (; src[n] && n + 1 < dstChars; ++n) dst[n] = src[n];
    dst[n] = 0;
}

void SShellNotifyIcon::Create(HWND hWnd, HICON hIcon, const wchar_t* szTip)
{
    m_nid.cbSize = kNidSize;
    m_nid.hWnd = hWnd;
    m_nid.uID = TRAY_ICON_ID;
    m_nid.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    m_nid.uCallbackMessage = UM_TRAYNOTIFY;
    m_nid.hIcon = hIcon;
    CopyTip(m_nid.szTip, sizeof(m_nid.szTip) / sizeof(m_nid.szTip[0]), szTip);
}

BOOL SShellNotifyIcon::Show()
{
    if (m_nid.cbSize != kNidSize) return FALSE;
    if (!Shell_NotifyIconW(NIM_ADD, &m_nid)) return FALSE;
    m_bAdded = TRUE;
    return TRUE;
}

BOOL SShellNotifyIcon::Hide()
{
    if (m_nid.cbSize != kNidSize) return FALSE;
    if (!Shell_NotifyIconW(NIM_DELETE, &m_nid)) return FALSE;
    m_bAdded = FALSE;
    return TRUE;
}

BOOL SShellNotifyIcon::SetTip(const wchar_t* szTip)
{
    CopyTip(m_nid.szTip, sizeof(m_nid.szTip) / sizeof(m_nid.szTip[0]), szTip);
    // Before Show, only the stored data changes and TRUE is returned; the later NIM_ADD carries
    // the change.
    return m_bAdded ? Shell_NotifyIconW(NIM_MODIFY, &m_nid) : TRUE;
}

BOOL SShellNotifyIcon::SetIcon(HICON hIcon)
{
    m_nid.hIcon = hIcon;
    return m_bAdded ? Shell_NotifyIconW(NIM_MODIFY, &m_nid) : TRUE;
}
