#include "PaintCheckBox.h"

#include "SUiDefs.h"
#include "ScaleToPixels.h"

namespace SOUI {

void PaintCheckBox(IRenderTarget* pRT, RECT b, DWORD dwState, int scale, int borderSize, int markSize)
{
    const COLORREF black = 0xFF000000, grey = 0xFF808080, lightBlue = 0xFFEEBD6B, red = 0xFF0000FF;
    const BOOL hover = (dwState & WndState_Hover) != 0;
    const int bw = ScaleToPixels(borderSize, scale);
    if (!hover)
    {
        b.left += ScaleToPixels(1, scale);
        b.top += ScaleToPixels(1, scale);
    }
    const COLORREF a = hover ? lightBlue : black; // left and top edges
    const COLORREF c = hover ? lightBlue : grey;  // right and bottom edges
    pRT->FillSolidRect(&b, black);
    const RECT left = {b.left, b.top, b.left + bw, b.bottom};
    const RECT top = {b.left, b.top, b.right, b.top + bw};
    const RECT right = {b.right - bw, b.top, b.right, b.bottom};
    const RECT bottom = {b.left, b.bottom - bw, b.right, b.bottom};
    pRT->FillSolidRect(&left, a);
    pRT->FillSolidRect(&top, a);
    pRT->FillSolidRect(&right, c);
    pRT->FillSolidRect(&bottom, c);
    if (!(dwState & WndState_Check)) return;

    // The mark: a square of the scaled size centred in the inside of the box (one pixel wider or
    // taller where the room left over is odd).
    RECT m = hover ? RECT{b.left + 1, b.top + 1, b.right - 1, b.bottom - 1}
                   : RECT{b.left, b.top, b.right - bw + 1, b.bottom - bw + 1};
    const int t = ScaleToPixels(markSize, scale);
    const int dx = (m.right - m.left - t) / 2, dy = (m.bottom - m.top - t) / 2;
    m.left += dx;
    m.right -= dx;
    m.top += dy;
    m.bottom -= dy;
    pRT->FillSolidRect(&m, red);
}

} // namespace SOUI
