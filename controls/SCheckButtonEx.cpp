/*
 * Paints the check-button variant as a black box with a bevelled edge and its window text inside.
 */
#include "SCheckButtonEx.h"

#include "ScaleToPixels.h"

namespace SOUI {

SCheckButtonEx::SCheckButtonEx()
{
    // The edge is 2 layout pixels wide unless an attribute changes it.
    m_nBorderSize = 2;
}

void SCheckButtonEx::DrawControl(IRenderTarget* pRT)
{
    const RECT rc = GetClientRect();
    const int b = ScaleToPixels(m_nBorderSize, GetScale());
    const BOOL hover = (GetState() & WndState_Hover) != 0;
    const COLORREF black = 0xFF000000, grey = 0xFF808080, lightBlue = 0xFFEEBD6B;

    // The whole client area is filled black first; the four edges are then painted over it.
    pRT->FillSolidRect(&rc, black);
    const RECT left = {rc.left, rc.top, rc.left + b, rc.bottom};
    const RECT top = {rc.left, rc.top, rc.right, rc.top + b};
    const RECT right = {rc.right - b, rc.top, rc.right, rc.bottom};
    const RECT bottom = {rc.left, rc.bottom - b, rc.right, rc.bottom};
    pRT->FillSolidRect(&left, hover ? lightBlue : black);
    pRT->FillSolidRect(&top, hover ? lightBlue : black);
    pRT->FillSolidRect(&right, hover ? lightBlue : grey);
    pRT->FillSolidRect(&bottom, hover ? lightBlue : grey);

    // Only the right edge is kept out of the text area.
    RECT text = {rc.left, rc.top, rc.right - b, rc.bottom};
    DrawWindowText(pRT, nullptr, &text);
}

} // namespace SOUI
