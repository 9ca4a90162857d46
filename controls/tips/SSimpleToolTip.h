#pragma once
// The shared value tooltip: one small native popup that shows a short, word-wrapped text on the
// system's tooltip background. Every user takes the shared object with GetShared, holds one
// reference (Acquire ... ReleaseShared) and moves, fills, shows and hides the popup in between.
// The first reference creates the window and its font; the last release destroys the window and
// deletes the object. User-interface thread only; the count alone is changed atomically.
#include "CSimpleWnd.h"
#include "SString.h"

namespace SOUI {

class SSimpleToolTip : public CSimpleWnd
{
public:
    // The shared object, created (without a window, count 0) when there is none.
    static SSimpleToolTip* GetShared();

    // Adds a reference; the first one creates the popup and its font. The new count.
    LONG Acquire();
    // Drops a reference; the last one clears the shared pointer, destroys the popup and deletes
    // the object (the caller must not touch it after 0). A release without a reference held
    // changes nothing and answers 0.
    LONG ReleaseShared();

    // Stores the text; a null text hides the popup and empties it. Neither sizes nor shows.
    void SetTipText(LPCWSTR pszText);
    // Stores the text; with a text, moves the popup's top-left corner to (x, y) (screen) and
    // updates it; a null text hides the popup and empties it.
    void ShowTipAt(int x, int y, LPCWSTR pszText);
    // Moves the popup's top-left corner to (x, y) (screen) and updates it.
    void MoveTip(int x, int y);
    // TRUE: sizes the popup to the stored text (wrapped within 500 pixels, plus 5 pixels on each
    // side) at its current place, keeps its right and bottom edges in the monitor's work area and
    // shows it topmost; nothing with an empty text. FALSE: hides it and empties the text.
    void UpdateTip(BOOL bShow);

    const SStringW& GetTipText() const { return m_strText; }
    HFONT GetTipFont() const { return m_hFont; }
    LONG GetRefCount() const { return m_nRefs; }

    BOOL HandleWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult,
                             DWORD dwMsgMapID = 0) override;

protected:
    SSimpleToolTip();
    ~SSimpleToolTip() override;
    BOOL CreateTip();
    void OnPaint();
    void Hide();

    BOOL m_bHandled;
    SStringW m_strText;
    HFONT m_hFont;
    volatile LONG m_nRefs;
};

// The shared tooltip, null when none exists.
extern SSimpleToolTip* g_pSimpleToolTip;

} // namespace SOUI
