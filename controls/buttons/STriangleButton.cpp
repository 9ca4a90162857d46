/*
 * Paints the triangle button directly in RouteMessage. Non-paint messages go to SButton. On
 * WM_PAINT it fills a downward triangle spanning the client rectangle: the top two corners, with
 * the tip at mid-width on the bottom edge.
 */
#include "buttons/STriangleButton.h"

#include "common/GdipCanvas.h"

namespace SOUI {

BOOL STriangleButton::RouteMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (uMsg != WM_PAINT) return SButton::RouteMessage(uMsg, wParam, lParam, pResult);
    SetMsgHandled(TRUE);
    const RECT rc = GetClientRect();
    const Gdiplus::PointF pts[3] = {Gdiplus::PointF((float)rc.left, (float)rc.top),
                                    Gdiplus::PointF((float)rc.right, (float)rc.top),
                                    Gdiplus::PointF((float)(rc.left + (rc.right - rc.left) / 2), (float)rc.bottom)};
    // The state must equal WndState_Hover exactly; hover combined with pushed is white.
    const DWORD argb = GetState() == WndState_Hover ? kHoverArgb : kIdleArgb;
    {
        GdipCanvas canvas(reinterpret_cast<IRenderTarget*>(wParam), Gdiplus::SmoothingModeHighQuality);
        Gdiplus::SolidBrush brush{Gdiplus::Color(static_cast<Gdiplus::ARGB>(argb))};
        canvas->FillPolygon(&brush, pts, 3, Gdiplus::FillModeAlternate);
    }
    if (pResult) *pResult = 0;
    return TRUE;
}

} // namespace SOUI
