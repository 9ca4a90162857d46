#pragma once
// The value edit box's request to step its value: the up and down arrow keys and the mouse
// wheel, +1 or -1 in m_nDelta. The edit raises it and does not change its text itself.
#include "EventArgs.h"

namespace SOUI {

enum
{
    EVT_EDIT_VALUE_CHANGING = 10001000
};

class EventEditValueChanging : public TplEventArgs<EventEditValueChanging>
{
    SOUI_CLASS_NAME(EventEditValueChanging, SOUI::EventArgs, L"on_edit_valuechanging")
public:
    enum
    {
        EventID = EVT_EDIT_VALUE_CHANGING
    };
    explicit EventEditValueChanging(IObject* pSender = nullptr) : TplEventArgs<EventEditValueChanging>(pSender) {}

    int m_nDelta = 0; // the step asked for, +1 or -1; the raiser fills it
};

} // namespace SOUI
