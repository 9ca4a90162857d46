#pragma once
// List view with a wheel event ("listviewex"): the toolkit's list view that first announces
// every turn of the mouse wheel (EventListViewMouseWheel, m_bUp) and then scrolls as before,
// and whose keyboard is taken away: the up and down arrow keys raise the same event instead of
// moving the selection, and no key-down reaches the list view's own key handling.
#include "edit/EventListViewMouseWheel.h"
#include "SListView.h"

namespace SOUI {

class SListViewEx : public SListView
{
    SOUI_CLASS_NAME(SListViewEx, SListView, L"listviewex")
public:
    SListViewEx();
    BOOL RouteMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    void RaiseWheel(bool bUp);
};

} // namespace SOUI
