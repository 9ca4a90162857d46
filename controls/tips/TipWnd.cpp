#include "tips/TipWnd.h"

namespace SOUI {

CTipWnd* g_pTipWnd = nullptr;
SStringW g_strTipWndLayout;

CTipWnd::CTipWnd() : SHostWnd(g_strTipWndLayout), m_bHandled(FALSE), m_ptAnchor{0, 0}, m_nAnchorMode(ANCHOR_TOPLEFT) {}

CTipWnd::~CTipWnd()
{
    if (g_pTipWnd == this) g_pTipWnd = nullptr;
}

void CTipWnd::SetDefaultLayout()
{
    g_strTipWndLayout = L"LAYOUT:XML_TOOLTIP";
}

POINT CTipWnd::AnchoredTopLeft(POINT pt, int nMode, int cx, int cy, int x, int y)
{
    switch (nMode)
    {
    case ANCHOR_TOPLEFT: return pt;
    case ANCHOR_BOTTOMLEFT: return POINT{pt.x, pt.y - cy};
    case ANCHOR_TOPRIGHT: return POINT{pt.x - cx, pt.y};
    case ANCHOR_CENTER: return POINT{pt.x - cx / 2, pt.y - cy / 2};
    default: return POINT{x, y};
    }
}

void CTipWnd::ShowTip(int x, int y, int nAnchorMode, const SStringW& strText, UINT nDuration)
{
    CTipWnd* tip = g_pTipWnd;
    if (tip)
    {
        tip->KillTimer(TIMER_TIP_HIDE);
        tip->ShowWindow(SW_HIDE);
    }
    else
    {
        tip = new CTipWnd;
        g_pTipWnd = tip;
        if (!tip->Create(nullptr, 0, 0, 0, 0))
        {
            // A window that came and went already deleted its object and cleared g_pTipWnd.
            if (g_pTipWnd == tip)
            {
                g_pTipWnd = nullptr;
                delete tip;
            }
            return;
        }
    }
    tip->m_ptAnchor = POINT{x, y};
    tip->m_nAnchorMode = nAnchorMode;
    tip->ShowWindow(SW_SHOWNOACTIVATE);
    tip->SetText(strText);
    tip->SetWindowPos(HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    tip->SetTimer(TIMER_TIP_HIDE, nDuration);
}

void CTipWnd::HideTip()
{
    CTipWnd* tip = g_pTipWnd;
    if (!tip) return;
    // Cleared first: destroying the window deletes the object.
    g_pTipWnd = nullptr;
    tip->KillTimer(TIMER_TIP_HIDE);
    tip->DestroyWindow();
}

void CTipWnd::SetTipText(const SStringW& strText)
{
    if (g_pTipWnd) g_pTipWnd->SetText(strText);
}

void CTipWnd::SetText(const SStringW& strText)
{
    SWindow* txt = FindChildByName(L"txt_tip");
    if (!txt) return;
    txt->SetWindowText(strText);
    // Size the window to the new text now, so that it appears in place.
    UpdateLayout();
    // A new anchor with an unchanged size brings no sizing request; place the window here.
    RECT rc;
    if (m_hWnd && ::GetWindowRect(m_hWnd, &rc))
    {
        POINT pt = AnchoredTopLeft(m_ptAnchor, m_nAnchorMode, rc.right - rc.left, rc.bottom - rc.top, rc.left, rc.top);
        if (pt.x != rc.left || pt.y != rc.top)
            ::SetWindowPos(m_hWnd, nullptr, pt.x, pt.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void CTipWnd::OnTimer(UINT_PTR idEvent)
{
    m_bHandled = FALSE; // the host's own handling follows
    if (idEvent == TIMER_TIP_HIDE)
    {
        if (g_pTipWnd == this) g_pTipWnd = nullptr;
        // The object stays until this message has returned; AfterWindowDestroyed deletes it.
        DestroyWindow();
    }
}

void CTipWnd::OnWindowPosChanging(WINDOWPOS* pPos)
{
    if (!pPos || (pPos->flags & SWP_NOSIZE)) return;
    POINT pt = AnchoredTopLeft(m_ptAnchor, m_nAnchorMode, pPos->cx, pPos->cy, pPos->x, pPos->y);
    pPos->x = pt.x;
    pPos->y = pt.y;
    pPos->flags &= ~SWP_NOMOVE;
}

BOOL CTipWnd::HandleWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult, DWORD dwMsgMapID)
{
    if (dwMsgMapID != 0) return FALSE;
    BOOL saved = m_bHandled;
    BOOL ret;
    if (uMsg == WM_WINDOWPOSCHANGING)
    {
        m_bHandled = TRUE;
        OnWindowPosChanging(reinterpret_cast<WINDOWPOS*>(lParam));
        lResult = 0;
        ret = TRUE;
    }
    else
    {
        ret = FALSE;
        if (uMsg == WM_TIMER)
        {
            m_bHandled = TRUE;
            OnTimer(wParam);
            if (m_bHandled)
            {
                lResult = 0;
                ret = TRUE;
            }
        }
        if (!ret) ret = SHostWnd::HandleWindowMessage(hWnd, uMsg, wParam, lParam, lResult, 0);
    }
    m_bHandled = saved;
    return ret;
}

void CTipWnd::AfterWindowDestroyed(HWND hWnd)
{
    SHostWnd::AfterWindowDestroyed(hWnd);
    // However the window went (its timer, HideTip, a close request), the global must not name
    // the object any more.
    if (g_pTipWnd == this) g_pTipWnd = nullptr;
    delete this;
}

} // namespace SOUI
