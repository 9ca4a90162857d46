/*
 * Reads the circle size, routes painting to DrawControl and draws the ring, the dot and the text.
 * Every other message goes to the radio box.
 */
#include "checks/SRadioEx.h"

#include "common/GdipCanvas.h"
#include "common/PaintMessage.h"
#include "common/ScaleToPixels.h"

#include <cwchar>

namespace SOUI {

SRadioEx::SRadioEx() : m_szCircle{12, 12} {}

HRESULT SRadioEx::ApplyAttribute(const SStringW& strName, const SStringW& strValue, BOOL bLoading)
{
    if (strName.CompareNoCase(L"circleSize") != 0) return SRadioBox::ApplyAttribute(strName, strValue, bLoading);
    // Scanned as "%d,%d": a number that is missing or unreadable keeps its value.
    int cx = m_szCircle.cx, cy = m_szCircle.cy;
    swscanf(strValue.c_str(), L"%d,%d", &cx, &cy);
    m_szCircle.cx = cx;
    m_szCircle.cy = cy;
    return CompleteAttribute(strName, strValue, bLoading, S_FALSE);
}

BOOL SRadioEx::RouteMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (RoutePaintToDrawControl(this, uMsg, wParam, pResult)) return TRUE;
    return SRadioBox::RouteMessage(uMsg, wParam, lParam, pResult);
}

DWORD SRadioEx::GetRingColor() const
{
    const DWORD grey = 0xFFB7B7B7, lightBlue = 0xFF6BBDEE;
    const DWORD st = GetState();
    // Order matters: disabled wins over pushed, and pushed wins over hover, so a ring that is
    // pressed while hovered is grey.
    if (st & WndState_Disable) return lightBlue;
    if (st & WndState_PushDown) return grey;
    return (st & WndState_Hover) ? lightBlue : grey;
}

void SRadioEx::DrawControl(IRenderTarget* pRT)
{
    const RECT rc = GetClientRect();
    const int scale = GetScale();
    const int w = ScaleToPixels(m_szCircle.cx, scale), h = ScaleToPixels(m_szCircle.cy, scale);
    // The ring sits at the client's left edge and is centred vertically: a 12-pixel circle in a
    // 20-pixel-high client gets y = rc.top + 4.
    const int x = rc.left, y = rc.top + (rc.bottom - rc.top - h) / 2;
    {
        // The inner block destroys the canvas, which hands the device context back, before
        // DrawWindowText uses the render target again.
        GdipCanvas canvas(pRT, Gdiplus::SmoothingModeHighQuality);
        Gdiplus::Pen ring{Gdiplus::Color(static_cast<Gdiplus::ARGB>(GetRingColor())), ScaleToFloat(1, scale)};
        canvas->DrawArc(&ring, x, y, w, h, 0.0f, 360.0f);
        if (IsChecked())
        {
            const int d = ScaleToPixels(3, scale);
            Gdiplus::SolidBrush dot{Gdiplus::Color(0xFF000000)};
            // The dot is inset d on every side, so a 12-pixel circle with d of 3 gets a 6-pixel
            // dot.
            canvas->FillEllipse(&dot, x + d, y + d, w - 2 * d, h - 2 * d);
        }
    }
    DrawWindowText(pRT);
    if (IsFocused() && m_bDrawFocusRect && m_bFocusable) PaintFocusMark(pRT);
}

} // namespace SOUI
