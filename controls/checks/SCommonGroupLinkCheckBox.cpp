#include "checks/SCommonGroupLinkCheckBox.h"

#include "common/PaintCheckBox.h"
#include "common/ScaleToPixels.h"

namespace SOUI {

void SCommonGroupLinkCheckBox::DrawControl(IRenderTarget* pRT)
{
    const RECT rc = GetClientRect();
    const int scale = GetScale();
    const int w = ScaleToPixels(m_szBox.cx, scale), h = ScaleToPixels(m_szBox.cy, scale);
    const int off = (rc.right - rc.left - w) / 2;
    const int lb = ScaleToPixels(m_nLinkBorderSize, scale);
    const int midY = rc.top + (rc.bottom - rc.top) / 2;
    const COLORREF black = 0xFF000000;

    // Left link: up the left edge from mid-height, then across to the box.
    const RECT leftUp = {rc.left, rc.top, rc.left + lb, midY};
    const RECT leftIn = {rc.left, midY - 1, rc.left + off, midY - 1 + lb};
    pRT->FillSolidRect(&leftUp, black);
    pRT->FillSolidRect(&leftIn, black);

    const int y = rc.top + (rc.bottom - rc.top - h) / 2;
    PaintCheckBox(pRT, RECT{rc.left + off, y, rc.left + off + w, y + h}, GetState(), scale, m_nBorderSize, 5);

    // Right link: from the box out to the right edge, and up it.
    const RECT rightUp = {rc.right - lb, rc.top, rc.right, midY};
    const RECT rightIn = {rc.right - off, midY - 1, rc.right, midY - 1 + lb};
    pRT->FillSolidRect(&rightUp, black);
    pRT->FillSolidRect(&rightIn, black);

    DrawTextAndFocus(pRT);
}

} // namespace SOUI
