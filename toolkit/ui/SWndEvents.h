#pragma once
// Events that windows raise. Each carries the window that raised it as sender, with its id and
// name; a window hands its events to its own subscribers and, while the bubble flag stays set,
// to its host window's event map.
#include "EventArgs.h"

#include <windows.h>

namespace SOUI {

enum WndEventId
{
    EVT_STATECHANGED = 8003,
    EVT_SETFOCUS = 8005,
    EVT_KILLFOCUS = 8006,
    EVT_VISIBLECHANGED = 8007,
    EVT_LBUTTONDOWN = 9000,
    EVT_LBUTTONUP = 9001,
    EVT_MOUSE_HOVER = 9002,
    EVT_MOUSE_LEAVE = 9003,
    EVT_MOUSE_CLICK = 9004,
    EVT_CMD = 10000,
    EVT_RE_NOTIFY = 11000,
    EVT_CB_SELCHANGE = 13000,
    EVT_LV_SELCHANGED = 14000,
    EVT_TAB_SELCHANGED = 15000,
    EVT_SCROLL = 16000,
    EVT_SLIDER_POS = 17000,
};

#define SOUI_WND_EVENT(cls, id, name)                                                                   \
    class cls : public TplEventArgs<cls>                                                                \
    {                                                                                                   \
        SOUI_CLASS_NAME(cls, SOUI::EventArgs, name)                                                     \
    public:                                                                                             \
        enum { EventID = id };                                                                          \
        explicit cls(IObject* pSender = nullptr) : TplEventArgs<cls>(pSender) {}

SOUI_WND_EVENT(EventCmd, EVT_CMD, L"on_command")
};
SOUI_WND_EVENT(EventLButtonDown, EVT_LBUTTONDOWN, L"on_mouse_lbutton_down")
    POINT pt = {0, 0};
};
SOUI_WND_EVENT(EventLButtonUp, EVT_LBUTTONUP, L"on_mouse_lbutton_up")
    POINT pt = {0, 0};
};
SOUI_WND_EVENT(EventSwndMouseHover, EVT_MOUSE_HOVER, L"on_mouse_hover")
};
SOUI_WND_EVENT(EventSwndMouseLeave, EVT_MOUSE_LEAVE, L"on_mouse_leave")
};
SOUI_WND_EVENT(EventSwndStateChanged, EVT_STATECHANGED, L"on_state_changed")
    DWORD dwOldState = 0;
    DWORD dwNewState = 0;
    bool CheckState(DWORD dwMask) const { return ((dwOldState ^ dwNewState) & dwMask) != 0; }
};
SOUI_WND_EVENT(EventSetFocus, EVT_SETFOCUS, L"on_set_focus")
};
SOUI_WND_EVENT(EventKillFocus, EVT_KILLFOCUS, L"on_kill_focus")
};
SOUI_WND_EVENT(EventSwndVisibleChanged, EVT_VISIBLECHANGED, L"on_visible_changed")
    bool bVisible = false;
};
SOUI_WND_EVENT(EventSliderPos, EVT_SLIDER_POS, L"on_slider_pos")
    int nPos = 0;
};
SOUI_WND_EVENT(EventRENotify, EVT_RE_NOTIFY, L"on_richedit_notify")
    DWORD iNotify = 0; // EN_CHANGE, EN_SETFOCUS, EN_KILLFOCUS
};
SOUI_WND_EVENT(EventCBSelChange, EVT_CB_SELCHANGE, L"on_combobox_sel_change")
    int nCurSel = -1;
};
SOUI_WND_EVENT(EventLVSelChanged, EVT_LV_SELCHANGED, L"on_listview_select_changed")
    int iOldSel = -1;
    int iNewSel = -1;
};
SOUI_WND_EVENT(EventTabSelChanged, EVT_TAB_SELCHANGED, L"on_tab_sel_changed")
    int uOldSel = -1;
    int uNewSel = -1;
};
SOUI_WND_EVENT(EventScroll, EVT_SCROLL, L"on_scroll")
    int nSbCode = 0;
    int nPos = 0;
    bool bVertical = true;
};

#undef SOUI_WND_EVENT

} // namespace SOUI
