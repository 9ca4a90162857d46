/*
 * Makes the list view report wheel turns and the up and down arrows as EventListViewMouseWheel. A
 * wheel turn is announced and then handed to WheelToBase so the list still scrolls. Every key-down
 * is swallowed, and all other messages go to SListView.
 */
#include "edit/SListViewEx.h"

#include "common/BaseReaction.h"

namespace SOUI {

SListViewEx::SListViewEx()
{
    m_evtSet.RegisterEvent<EventListViewMouseWheel>();
}

void SListViewEx::RaiseWheel(bool bUp)
{
    EventListViewMouseWheel evt(this);
    evt.m_bUp = bUp;
    FireEvent(&evt);
}

BOOL SListViewEx::RouteMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (uMsg == WM_MOUSEWHEEL) {
        // Announced first, whatever a subscriber does, and then scrolled as the list scrolls.
        RaiseWheel(GET_WHEEL_DELTA_WPARAM(wParam) > 0);
        LRESULT lr = 0;
        const BOOL handled = WheelToBase(this, wParam, lParam, &lr);
        SetMsgHandled(handled);
        if (pResult) *pResult = lr;
        return handled;
    }
    if (uMsg == WM_KEYDOWN) {
        const UINT vk = LOWORD(wParam);
        // The up arrow counts as up and the down arrow as down; other keys raise nothing.
        if (vk == VK_UP || vk == VK_DOWN) RaiseWheel(vk == VK_UP);
        SetMsgHandled(TRUE); // every key ends here
        if (pResult) *pResult = 0;
        return TRUE;
    }
    return SListView::RouteMessage(uMsg, wParam, lParam, pResult);
}

} // namespace SOUI
