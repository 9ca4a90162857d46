#pragma once
// The wheel list view's announcement of a step, from the mouse wheel or the up and down arrow
// keys: m_bUp is true for up (the wheel turned away from the user, or the up arrow).
#include "EventArgs.h"

namespace SOUI {

enum
{
    EVT_LISTVIEW_MOUSE_WHEEL = 10001001
};

class EventListViewMouseWheel : public TplEventArgs<EventListViewMouseWheel>
{
    SOUI_CLASS_NAME(EventListViewMouseWheel, SOUI::EventArgs, L"on_listview_mousewheel")
public:
    enum
    {
        EventID = EVT_LISTVIEW_MOUSE_WHEEL
    };
    explicit EventListViewMouseWheel(IObject* pSender = nullptr) : TplEventArgs<EventListViewMouseWheel>(pSender) {}

    bool m_bUp = false; // the direction; the raiser fills it
};

} // namespace SOUI
