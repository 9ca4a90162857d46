#pragma once
// Pieces every message map of the program's windows uses: the handled flag kept across nested
// messages, and the notification reflection each map ends with.
#include "CSimpleWnd.h"

#include <windows.h>

// Puts a message map's handled flag back when the scope ends, so messages sent from inside a
// handler leave the outer message's flag as it was.
class CFlagKeeper
{
public:
    explicit CFlagKeeper(BOOL& flag) : m_flag(flag), m_saved(flag) {}
    ~CFlagKeeper() { m_flag = m_saved; }
    CFlagKeeper(const CFlagKeeper&) = delete;
    CFlagKeeper& operator=(const CFlagKeeper&) = delete;

private:
    BOOL& m_flag;
    BOOL m_saved;
};

// One entry of a message map: the flag set, the handler run and its value stored as the result;
// the message counts as handled while the handler leaves the flag set.
template <class Handler> BOOL RunMapEntry(BOOL& bHandled, LRESULT& lResult, Handler handler)
{
    bHandled = TRUE;
    lResult = static_cast<LRESULT>(handler());
    return bHandled;
}

// Reflects a child's notification back to it; TRUE (with its result) when the child took it. A
// colour request (WM_CTLCOLORMSGBOX to WM_CTLCOLORSTATIC) answered with 0 stays unhandled.
inline BOOL ReflectChildNotification(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult)
{
    LRESULT reflected = 0;
    if (!SOUI::CSimpleWnd::ReflectNotifications(uMsg, wParam, lParam, reflected)) return FALSE;
    const bool ctlColor = uMsg >= WM_CTLCOLORMSGBOX && uMsg <= WM_CTLCOLORSTATIC;
    if (ctlColor && reflected == 0) return FALSE;
    lResult = reflected;
    return TRUE;
}
