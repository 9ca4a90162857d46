#include "checks/SFilterGroupLinkCheckBox.h"

#include "common/PaintCheckBox.h"
#include "common/ScaleToPixels.h"

namespace SOUI {

void SFilterGroupLinkCheckBox::DrawControl(IRenderTarget* pRT)
{
    const RECT rc = GetClientRect();
    const int scale = GetScale();
    const int w = ScaleToPixels(m_szBox.cx, scale), h = ScaleToPixels(m_szBox.cy, scale);
    const int off = (rc.bottom - rc.top - h) / 2;
    const int lb = ScaleToPixels(m_nLinkBorderSize, scale);
    const int midX = rc.left + (rc.right - rc.left) / 2;
    const COLORREF black = 0xFF000000;

    // Top link: along the top edge from the left edge to mid-width, then down to the box.
    const RECT topAlong = {rc.left, rc.top, midX, rc.top + lb};
    const RECT topDown = {midX - 1, rc.top, midX - 1 + lb, rc.top + off};
    pRT->FillSolidRect(&topAlong, black);
    pRT->FillSolidRect(&topDown, black);

    const int x = rc.left + (rc.right - rc.left - w) / 2;
    PaintCheckBox(pRT, RECT{x, rc.top + off, x + w, rc.top + off + h}, GetState(), scale, m_nBorderSize, 7);

    // Bottom link: along the bottom edge, and up from it to the box.
    const RECT bottomAlong = {rc.left, rc.bottom - lb, midX, rc.bottom};
    const RECT bottomUp = {midX - 1, rc.bottom - off, midX - 1 + lb, rc.bottom};
    pRT->FillSolidRect(&bottomAlong, black);
    pRT->FillSolidRect(&bottomUp, black);

    DrawTextAndFocus(pRT);
}

} // namespace SOUI
