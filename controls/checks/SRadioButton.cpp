#include "checks/SRadioButton.h"

#include "common/PaintMessage.h"

namespace SOUI {

SRadioButton::SRadioButton()
    : TCheckButtonBase<SRadioBox>({0xFF5F5F5F, 0xFFEEBD6B, 0xFFCD7B00, 0xFF5F5F5F, 0xFFCD7B00, 0xFFCD7B00, 0xFFCD7B00,
                                   0xFF5F5F5F},
                                  {0xFFB7B7B7, 0xFFB7B7B7, 0xFFF4C561, 0xFFB7B7B7, 0xFFF4C561, 0xFFF4C561, 0xFFF4C561,
                                   0xFFB7B7B7}),
      m_bPressing(FALSE)
{
}

BOOL SRadioButton::RouteMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (RoutePaintToDrawControl(this, uMsg, wParam, pResult)) return TRUE;
    SetMsgHandled(TRUE);
    switch (uMsg)
    {
    case WM_LBUTTONUP:
    {
        const POINT pt = {(short)LOWORD(lParam), (short)HIWORD(lParam)};
        // As for a click: a press that began here and is released inside, not a cancelled one.
        if (m_nAutoCheck && !IsChecked() && IsClickRelease(pt)) SetCheck(TRUE);
        SWindow::OnLButtonUp((UINT)wParam, pt);
        break;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    {
        // The focus that a press brings does not check it: the release decides.
        m_bPressing = TRUE;
        BOOL handled = TCheckButtonBase<SRadioBox>::RouteMessage(uMsg, wParam, lParam, pResult);
        m_bPressing = FALSE;
        return handled;
    }
    case WM_SETFOCUS:
    {
        if (m_nAutoCheck && !IsChecked() && !m_bPressing) SetCheck(TRUE);
        const RECT rc = GetClientRect();
        InvalidateRect(&rc);
        break;
    }
    case WM_KEYDOWN:
        // The space key does not check a radio button: keys go on to the host.
        SetMsgHandled(FALSE);
        return FALSE;
    default: return TCheckButtonBase<SRadioBox>::RouteMessage(uMsg, wParam, lParam, pResult);
    }
    if (pResult) *pResult = 0;
    return TRUE;
}

} // namespace SOUI
