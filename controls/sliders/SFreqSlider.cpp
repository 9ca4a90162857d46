/*
 * Makes pointer moves drag-only, dragging logarithmically whatever logType, and places parts on
 * the frequency axis with the two-pixel upper-quarter shift rather than the shift to the maximum.
 */
#include "sliders/SFreqSlider.h"

namespace SOUI {

SFreqSlider::SFreqSlider() {}

BOOL SFreqSlider::RouteMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (uMsg != WM_MOUSEMOVE) return Slider::RouteMessage(uMsg, wParam, lParam, pResult);
    SetMsgHandled(TRUE);
    if (m_bInputEnabled && m_bDrag) DragTo((short)LOWORD(lParam), (short)HIWORD(lParam), TRUE);
    if (pResult) *pResult = 0;
    return TRUE;
}

RECT& SFreqSlider::ComputePartRect(RECT& rc, int nPart)
{
    return FrequencyAxisPartRect(rc, nPart, SHIFT_TWO_PIXELS);
}

} // namespace SOUI
