#include "checks/SCheckButton.h"

#include "common/PaintMessage.h"

namespace SOUI {

// Eight background and eight edge colours, indexed by the state word returned by GetColorIndex.
SCheckButton::SCheckButton()
    : TCheckButtonBase<SCheckBox>({0xFF5F5F5F, 0xFFEEBD6B, 0xFFCD7B00, 0xFF5F5F5F, 0xFFCD7B00, 0xFFCD7B00, 0xFFCD7B00,
                                   0xFFCD7B00},
                                  {0xFFB7B7B7, 0xFFB7B7B7, 0xFFF4C561, 0xFFB7B7B7, 0xFFF4C561, 0xFFF4C561, 0xFFF4C561,
                                   0xFFF4C561})
{
}

BOOL SCheckButton::RouteMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (RoutePaintToDrawControl(this, uMsg, wParam, pResult)) return TRUE;
    // Every message that reaches this point is marked handled, including keys the switch ignores.
    SetMsgHandled(TRUE);
    switch (uMsg)
    {
    case WM_LBUTTONUP:
    {
        const POINT pt = {(short)LOWORD(lParam), (short)HIWORD(lParam)};
        // Only a press that began here and is released inside toggles.
        if (m_nAutoCheck && IsClickRelease(pt)) Toggle();
        // The base release handling runs whether or not the click toggled the box.
        SWindow::OnLButtonUp((UINT)wParam, pt);
        break;
    }
    case WM_KEYDOWN:
        // The command event fires on space even when "autoCheck" is off.
        if (LOWORD(wParam) == VK_SPACE)
        {
            if (m_nAutoCheck) Toggle();
            FireCommand();
        }
        break;
    default: return TCheckButtonBase<SCheckBox>::RouteMessage(uMsg, wParam, lParam, pResult);
    }
    if (pResult) *pResult = 0;
    return TRUE;
}

} // namespace SOUI
