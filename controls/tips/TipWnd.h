#pragma once
// The tip window: a small host window built from the layout named by g_strTipWndLayout, whose
// text child "txt_tip" holds the tip and whose size follows that text. At most one exists
// (g_pTipWnd). ShowTip shows it with a text anchored at a screen point for a number of
// milliseconds, after which it removes itself; HideTip removes it early. Whenever the window is
// sized, the anchored corner (or the centre) is put back on the anchor point.
#include "SHostWnd.h"

namespace SOUI {

class CTipWnd : public SHostWnd
{
public:
    enum
    {
        TIMER_TIP_HIDE = 100
    };
    // Which point of the window lies on the anchor.
    enum
    {
        ANCHOR_TOPLEFT = 0,
        ANCHOR_BOTTOMLEFT = 1,
        ANCHOR_TOPRIGHT = 2,
        ANCHOR_CENTER = 3,
    };

    // Shows (or re-shows) the tip with the text, anchored at (x, y) in screen coordinates, and
    // ends it after nDuration ms.
    static void ShowTip(int x, int y, int nAnchorMode, const SStringW& strText, UINT nDuration);
    // Removes the tip at once; nothing without one.
    static void HideTip();
    // Names the program's tip layout ("LAYOUT:XML_TOOLTIP") for the tip windows made from now on.
    static void SetDefaultLayout();
    // Replaces the text of the shown tip; nothing without one.
    static void SetTipText(const SStringW& strText);

    // Where a window of cx by cy goes so that the point of the mode lies on the anchor; a mode
    // outside 0 to 3 leaves (x, y) as given.
    static POINT AnchoredTopLeft(POINT ptAnchor, int nMode, int cx, int cy, int x, int y);

    CTipWnd();
    ~CTipWnd() override;

    POINT GetAnchor() const { return m_ptAnchor; }
    int GetAnchorMode() const { return m_nAnchorMode; }

    BOOL HandleWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult,
                             DWORD dwMsgMapID = 0) override;
    void AfterWindowDestroyed(HWND hWnd) override;

protected:
    void OnTimer(UINT_PTR idEvent);
    void OnWindowPosChanging(WINDOWPOS* pPos);
    void SetText(const SStringW& strText);

    BOOL m_bHandled;
    POINT m_ptAnchor;
    int m_nAnchorMode;
};

// The one tip window, null when there is none.
extern CTipWnd* g_pTipWnd;
// The layout resource of tip windows; empty until CTipWnd::SetDefaultLayout.
extern SStringW g_strTipWndLayout;

} // namespace SOUI
