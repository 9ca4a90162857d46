#pragma once
// The paint routing of the program's painted controls: WM_PAINT goes to the control's own
// painter, DrawControl, with the render target that the host passes in wParam; the message counts
// as handled and its result is 0. Every other message is the base class's.
#include "SWindow.h"

namespace SOUI {

// True when the message was WM_PAINT and the control painted itself; false for any other
// message, which the caller hands to its base class.
template <class T> bool RoutePaintToDrawControl(T* pCtrl, UINT uMsg, WPARAM wParam, LRESULT* pResult)
{
    if (uMsg != WM_PAINT) return false;
    pCtrl->SetMsgHandled(TRUE);
    pCtrl->DrawControl(reinterpret_cast<IRenderTarget*>(wParam));
    if (pResult) *pResult = 0;
    return true;
}

} // namespace SOUI
