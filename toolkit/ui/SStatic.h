#pragma once
// Text ("text"): shows its window text; "multiLines" wraps it, "maxWidth" limits its measured width.
#include "SWindow.h"

namespace SOUI {

class SStatic : public SWindow
{
    SOUI_CLASS_NAME(SStatic, SWindow, L"text")
public:
    SStatic() {}
};

// Caption ("caption"): dragging it moves the host window.
class SCaption : public SWindow
{
    SOUI_CLASS_NAME(SCaption, SWindow, L"caption")
public:
    SCaption();
    void OnLButtonDown(UINT nFlags, POINT pt) override;
    void OnLButtonUp(UINT nFlags, POINT pt) override;
    void OnMouseMove(UINT nFlags, POINT pt) override;

private:
    BOOL m_bDragging;
    POINT m_ptStart;   // cursor, screen coordinates
    RECT m_rcHostStart;
};

} // namespace SOUI
