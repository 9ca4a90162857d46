/*
 * Moves the host window while a caption is dragged with the left button. A press captures the
 * mouse and records the cursor and host rectangle in screen coordinates. Each move places the host
 * at its start plus the cursor's offset, and release ends the drag.
 */
#include "SStatic.h"
#include "SHostWnd.h"

namespace SOUI {

SCaption::SCaption() : m_bDragging(FALSE), m_ptStart{0, 0}, m_rcHostStart{0, 0, 0, 0} {}

void SCaption::OnLButtonDown(UINT nFlags, POINT pt)
{
    SHostWnd* host = GetContainer();
    if (!host || !host->m_hWnd) return;
    SetCapture();
    m_bDragging = TRUE;
    // Screen coordinates are used because pt is relative to the window that moves during the drag.
    GetCursorPos(&m_ptStart);
    ::GetWindowRect(host->m_hWnd, &m_rcHostStart);
}

void SCaption::OnMouseMove(UINT nFlags, POINT pt)
{
    if (!m_bDragging || !(nFlags & MK_LBUTTON)) return;
    SHostWnd* host = GetContainer();
    if (!host || !host->m_hWnd) return;
    POINT now;
    GetCursorPos(&now);
    ::SetWindowPos(host->m_hWnd, nullptr, m_rcHostStart.left + now.x - m_ptStart.x, m_rcHostStart.top + now.y - m_ptStart.y, 0,
                   0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void SCaption::OnLButtonUp(UINT nFlags, POINT pt)
{
    m_bDragging = FALSE;
    ReleaseCapture();
}

} // namespace SOUI
