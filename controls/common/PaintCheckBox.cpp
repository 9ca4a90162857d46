/*
 * Draws the framed black box and the check box built on it. PaintCheckBox scales the border,
 * shifts the box one scaled pixel when not hovered, and has PaintFramedBox paint the fill and the
 * four edge strips. When the checked bit is set, it then adds a centred red mark.
 */
#include "common/PaintCheckBox.h"

#include "SUiDefs.h"
#include "common/ScaleToPixels.h"

namespace SOUI {

void PaintFramedBox(IRenderTarget* pRT, const RECT& rc, int b, BOOL bHover)
{
    const COLORREF black = 0xFF000000, grey = 0xFF808080, lightBlue = 0xFFEEBD6B;
    const COLORREF leftTop = bHover ? lightBlue : black;
    const COLORREF rightBottom = bHover ? lightBlue : grey;
    // The whole box is filled black first. The strips then paint over its edges, the right and
    // bottom ones last, so they cover the top-right and bottom-left corners.
    pRT->FillSolidRect(&rc, black);
    const RECT left = {rc.left, rc.top, rc.left + b, rc.bottom};
    const RECT top = {rc.left, rc.top, rc.right, rc.top + b};
    const RECT right = {rc.right - b, rc.top, rc.right, rc.bottom};
    const RECT bottom = {rc.left, rc.bottom - b, rc.right, rc.bottom};
    pRT->FillSolidRect(&left, leftTop);
    pRT->FillSolidRect(&top, leftTop);
    pRT->FillSolidRect(&right, rightBottom);
    pRT->FillSolidRect(&bottom, rightBottom);
}

void PaintCheckBox(IRenderTarget* pRT, RECT b, DWORD dwState, int scale, int borderSize, int markSize)
{
    const BOOL hover = (dwState & WndState_Hover) != 0;
    // At scale 150 a borderSize of 2 gives floor(3.5) = 3 pixels.
    const int bw = ScaleToPixels(borderSize, scale);
    if (!hover)
    {
        b.left += ScaleToPixels(1, scale);
        b.top += ScaleToPixels(1, scale);
    }
    PaintFramedBox(pRT, b, bw, hover);
    if (!(dwState & WndState_Check)) return;

    // The mark: a square of the scaled size centred in the inside of the box (one pixel wider or
    // taller where the room left over is odd).
    RECT m = hover ? RECT{b.left + 1, b.top + 1, b.right - 1, b.bottom - 1}
                   : RECT{b.left, b.top, b.right - bw + 1, b.bottom - bw + 1};
    const int t = ScaleToPixels(markSize, scale);
    // For a 20-pixel inside and a 7-pixel mark, dx is (20 - 7) / 2 = 6 and the mark spans 8
    // pixels: the odd leftover goes to the mark.
    const int dx = (m.right - m.left - t) / 2, dy = (m.bottom - m.top - t) / 2;
    m.left += dx;
    m.right -= dx;
    m.top += dy;
    m.bottom -= dy;
    pRT->FillSolidRect(&m, 0xFF0000FF); // red
}

} // namespace SOUI
