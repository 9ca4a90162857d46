/*
 * Scales a host dialog to the program's display scale: SetScale derives the new window size from
 * the current one, passes the scale to the window tree and the notify centre, then places the
 * window. OnCreate applies g_dpiScale once the host has built the window, ApplyDpiScale updates
 * that global first on a DPI change, and HandleWindowMessage gives WM_CREATE and WM_INITDIALOG to
 * this class before the DPI, host and reflection handlers.
 */
#include "DPIZoomDlg.h"

#include "App.h"
#include "AppEvents.h"
#include "DpiScale.h"
#include "MainDlg.h"
#include "MessageMap.h"
#include "SNotifyCenter.h"

namespace SOUI {

CDPIZoomDlg::CDPIZoomDlg(LPCWSTR pszLayout) : SHostDialog(pszLayout), m_bHandled(FALSE) {}

CDPIZoomDlg::~CDPIZoomDlg() {}

void CDPIZoomDlg::SetScale(int nScale)
{
    if (nScale < 100 || !m_hWnd) return;
    // A host scale of 0 or less is taken as 100, so the division never divides by zero.
    const int current = GetHostScale() > 0 ? GetHostScale() : 100;
    RECT rc = {};
    ::GetWindowRect(m_hWnd, &rc);
    // The layout size is the window's size at the current scale brought back to 100.
    const int cx = (rc.right - rc.left) * 100 / current * nScale / 100;
    const int cy = (rc.bottom - rc.top) * 100 / current * nScale / 100;

    SDispatchMessage(UM_SETSCALE, nScale, 0);

    EventWndScale* pEvt = new EventWndScale(nullptr);
    pEvt->m_nScale = nScale;
    SNotifyCenter::PostEvent(pEvt);
    pEvt->Release();

    int x = (GetSystemMetrics(SM_CXFULLSCREEN) - cx) / 2;
    int y = (GetSystemMetrics(SM_CYFULLSCREEN) - cy) / 2 + 20;
    RECT main = {};
    if (theApp.m_pMainDlg && theApp.m_pMainDlg->m_hWnd && ::GetWindowRect(theApp.m_pMainDlg->m_hWnd, &main)) {
        const int mainW = main.right - main.left, mainH = main.bottom - main.top;
        // Each axis is decided alone: an 800-pixel-wide main window and a 400-pixel dialog give x
        // = main.left + 200, while a shorter main window leaves y centred on the screen.
        if (mainW >= cx) x = main.left + (mainW - cx) / 2;
        if (mainH >= cy) y = main.top + (mainH - cy) / 2;
    }
    ::SetWindowPos(m_hWnd, nullptr, x, y, cx, cy, SWP_NOZORDER);
}

void CDPIZoomDlg::ApplyDpiScale(WORD nScale, const RECT*)
{
    // Set first so dialogs created after this change start at the new scale.
    g_dpiScale.m_nScale = nScale;
    SetScale(nScale);
}

int CDPIZoomDlg::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    SHostWnd::OnCreate(lpCreateStruct);
    SetScale(g_dpiScale.m_nScale);
    return 0;
}

BOOL CDPIZoomDlg::OnInitDialog(HWND, LPARAM)
{
    return TRUE;
}

BOOL CDPIZoomDlg::HandleWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult,
                                      DWORD dwMsgMapID)
{
    CFlagKeeper keep(m_bHandled);
    // Only the default map is handled here.
    if (dwMsgMapID != 0) return FALSE;
    if (uMsg == WM_CREATE &&
        RunMapEntry(m_bHandled, lResult, [&] { return OnCreate(reinterpret_cast<LPCREATESTRUCT>(lParam)); }))
        return TRUE;
    if (uMsg == WM_INITDIALOG &&
        RunMapEntry(m_bHandled, lResult, [&] { return OnInitDialog(reinterpret_cast<HWND>(wParam), lParam); }))
        return TRUE;
    return HandleScaledHostMessage(hWnd, uMsg, wParam, lParam, lResult);
}

BOOL CDPIZoomDlg::HandleScaledHostMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult)
{
    // The DPI handler marks nothing handled: after a DPI change the message goes on.
    SDpiHandler<CDPIZoomDlg>::HandleWindowMessage(hWnd, uMsg, wParam, lParam, lResult, 0);
    if (SHostDialog::HandleWindowMessage(hWnd, uMsg, wParam, lParam, lResult, 0)) return TRUE;
    return ReflectChildNotification(uMsg, wParam, lParam, lResult);
}

BOOL CDPIZoomDlg::ProcessEvent(EventArgs* pEvt)
{
    if (!pEvt || pEvt->GetObjectId() != EVT_CMD) return FALSE;
    if (pEvt->idFrom != IDOK && pEvt->idFrom != IDCANCEL) return FALSE;
    pEvt->bubbleUp = false;
    EndDialog(pEvt->idFrom);
    return !pEvt->bubbleUp;
}

} // namespace SOUI
