/*
 * Hands the wheel and key-down messages to a window's own reactions, unpacking the point, delta,
 * key, repeat count and flags from the message parameters.
 */
#include "common/BaseReaction.h"

namespace SOUI {

BOOL WheelToBase(SWindow* pWnd, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const POINT pt = {(short)LOWORD(lParam), (short)HIWORD(lParam)};
    const BOOL taken = pWnd->OnMouseWheel(GET_KEYSTATE_WPARAM(wParam), GET_WHEEL_DELTA_WPARAM(wParam), pt);
    if (pResult) *pResult = taken;
    return taken;
}

BOOL KeyDownToBase(SWindow* pWnd, WPARAM wParam, LPARAM lParam)
{
    pWnd->SetMsgHandled(TRUE);
    pWnd->OnKeyDown(LOWORD(wParam), LOWORD(lParam), HIWORD(lParam));
    return pWnd->IsMsgHandled();
}

} // namespace SOUI
