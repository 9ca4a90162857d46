/*
 * Implements the shared tooltip popup. A reference count decides when the native window and its
 * font are created, and when the object destroys itself. The text setters store or clear the text,
 * UpdateTip measures the text and sizes and places the popup, and WM_PAINT draws it. Showing runs
 * SetTipText, then MoveTip, then UpdateTip; a null text takes the Hide path instead.
 */
#include "tips/SSimpleToolTip.h"

namespace SOUI {

SSimpleToolTip* g_pSimpleToolTip = nullptr;

namespace {
const DWORD TIP_STYLE = WS_POPUP | 0x0003;
const DWORD TIP_EX_STYLE = WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
const int TIP_INSET = 5;              // text inset on every side
const RECT MEASURE_BOX = {0, 0, 500, 1000}; // where the text is wrapped when measured
} // namespace

SSimpleToolTip::SSimpleToolTip() : m_bHandled(FALSE), m_hFont(nullptr), m_nRefs(0) {}

SSimpleToolTip::~SSimpleToolTip()
{
    if (m_hFont) DeleteObject(m_hFont);
}

SSimpleToolTip* SSimpleToolTip::GetShared()
{
    if (!g_pSimpleToolTip) g_pSimpleToolTip = new SSimpleToolTip;
    return g_pSimpleToolTip;
}

LONG SSimpleToolTip::Acquire()
{
    LONG n = InterlockedIncrement(&m_nRefs);
    // The result of CreateTip is not passed on; later calls check m_hWnd before they touch the
    // window.
    if (n == 1) CreateTip();
    return n;
}

LONG SSimpleToolTip::ReleaseShared()
{
    // Never below zero: an unpaired release must not let a later pair delete the object early.
    LONG cur = m_nRefs;
    for (;;)
    {
        if (cur <= 0) return 0;
        // Stores cur - 1 only if the count still equals cur; otherwise it retries with the newer
        // value it saw.
        LONG seen = InterlockedCompareExchange(&m_nRefs, cur - 1, cur);
        if (seen == cur) break;
        cur = seen;
    }
    if (cur - 1 > 0) return cur - 1;
    // The global is cleared before deletion, so that GetShared makes a fresh object instead of
    // returning this one.
    if (g_pSimpleToolTip == this) g_pSimpleToolTip = nullptr;
    DestroyWindow();
    delete this;
    return 0;
}

BOOL SSimpleToolTip::CreateTip()
{
    if (!CreateNative(nullptr, L"simple tooltip", TIP_STYLE, TIP_EX_STYLE, 0, 0, 0, 0, nullptr)) return FALSE;
    LOGFONTW lf = {};
    GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
    // Takes the stock GUI font's settings, then replaces the face and sets a 12-unit character
    // height (a negative lfHeight asks for character height, not cell height).
    lstrcpynW(lf.lfFaceName, L"宋体", LF_FACESIZE);
    lf.lfHeight = -12;
    m_hFont = CreateFontIndirectW(&lf);
    return TRUE;
}

void SSimpleToolTip::Hide()
{
    if (m_hWnd) ShowWindow(SW_HIDE);
    // Emptying the text also makes a later UpdateTip(TRUE) do nothing until new text is set.
    m_strText.Empty();
}

void SSimpleToolTip::SetTipText(LPCWSTR pszText)
{
    if (!pszText)
    {
        Hide();
        return;
    }
    m_strText = pszText;
}

void SSimpleToolTip::ShowTipAt(int x, int y, LPCWSTR pszText)
{
    SetTipText(pszText);
    if (pszText) MoveTip(x, y);
}

void SSimpleToolTip::MoveTip(int x, int y)
{
    if (m_hWnd) SetWindowPos(nullptr, x, y, 0, 0, SWP_NOZORDER | SWP_NOSIZE | SWP_NOACTIVATE);
    UpdateTip(TRUE);
}

void SSimpleToolTip::UpdateTip(BOOL bShow)
{
    if (!bShow)
    {
        Hide();
        return;
    }
    if (m_strText.IsEmpty() || !m_hWnd) return;

    RECT text = MEASURE_BOX;
    HDC dc = GetDC(nullptr);
    HGDIOBJ oldFont = m_hFont ? SelectObject(dc, m_hFont) : nullptr;
    // DT_CALCRECT only measures: it sets text.right and text.bottom to the extent of the wrapped
    // text within the 500-pixel width. The tip font is selected so that this size matches what
    // OnPaint draws.
    DrawTextW(dc, m_strText, -1, &text, DT_CALCRECT | DT_WORDBREAK);
    if (oldFont) SelectObject(dc, oldFont);
    ReleaseDC(nullptr, dc);

    RECT rc;
    GetWindowRect(m_hWnd, &rc);
    MONITORINFO mi = {};
    mi.cbSize = sizeof(mi);
    GetMonitorInfoW(MonitorFromRect(&rc, MONITOR_DEFAULTTONEAREST), &mi);
    // Keeps the current top-left corner, which MoveTip set, and adds the inset on both sides; for
    // example, text of 120 by 30 gives a window of 130 by 40.
    rc.right = rc.left + text.right + 2 * TIP_INSET;
    rc.bottom = rc.top + text.bottom + 2 * TIP_INSET;
    if (rc.right > mi.rcWork.right) OffsetRect(&rc, mi.rcWork.right - rc.right, 0);
    if (rc.bottom > mi.rcWork.bottom) OffsetRect(&rc, 0, mi.rcWork.bottom - rc.bottom);
    SetWindowPos(HWND_TOPMOST, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                 SWP_SHOWWINDOW | SWP_NOSENDCHANGING | SWP_NOACTIVATE);
    // Repaints even when the size did not change, since the text alone may differ.
    InvalidateRect(m_hWnd, nullptr, TRUE);
}

void SSimpleToolTip::OnPaint()
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(m_hWnd, &ps);
    RECT rc;
    GetClientRect(m_hWnd, &rc);
    HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_INFOBK));
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    Rectangle(dc, rc.left, rc.top, rc.right, rc.bottom); // the default pen gives the black frame
    // The brush is selected out again before it is deleted, so that GDI is not asked to delete an
    // object that is still selected.
    SelectObject(dc, oldBrush);
    DeleteObject(brush);
    InflateRect(&rc, -TIP_INSET, -TIP_INSET);
    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ oldFont = m_hFont ? SelectObject(dc, m_hFont) : nullptr;
    DrawTextW(dc, m_strText, -1, &rc, DT_WORDBREAK);
    if (oldFont) SelectObject(dc, oldFont);
    EndPaint(m_hWnd, &ps);
}

BOOL SSimpleToolTip::HandleWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult,
                                         DWORD dwMsgMapID)
{
    if (dwMsgMapID != 0) return FALSE;
    // m_bHandled is saved and restored around each message, so a nested message does not overwrite
    // the flag of the outer one; anything not handled here goes to ReflectNotifications.
    BOOL saved = m_bHandled;
    BOOL ret = FALSE;
    if (uMsg == WM_PAINT)
    {
        m_bHandled = TRUE;
        OnPaint();
        if (m_bHandled)
        {
            lResult = 0;
            ret = TRUE;
        }
    }
    if (!ret) ret = ReflectNotifications(uMsg, wParam, lParam, lResult);
    m_bHandled = saved;
    return ret;
}

} // namespace SOUI
