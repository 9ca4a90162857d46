/*
 * Paints the mute button in three layers: a black fill, then a hover frame or grey right and
 * bottom edges, then a GDI+ speaker in the colour that GetSpeakerColor gives.
 */
#include "checks/SMuteCheckButton.h"

#include "common/GdipCanvas.h"
#include "common/ScaleToPixels.h"

namespace SOUI {

SMuteCheckButton::SMuteCheckButton()
{
    m_nBorderSize = 2;
}

COLORREF SMuteCheckButton::GetSpeakerColor() const
{
    // Disabled outranks checked, so a disabled checked button is grey.
    if (IsOwnDisabled()) return 0xFF808080; // grey
    return IsChecked() ? 0xFF0000FF : 0xFFFFFFFF; // red, white
}

void SMuteCheckButton::DrawControl(IRenderTarget* pRT)
{
    const RECT rc = GetClientRect();
    const int scale = GetScale();
    const int b = ScaleToPixels(m_nBorderSize, scale);
    const COLORREF grey = 0xFF808080;

    pRT->FillSolidRect(&rc, 0xFF000000);
    if (GetState() & WndState_Hover)
    {
        SAutoRefPtr<IPen> pen;
        pRT->CreatePen(PS_SOLID, 0xFFEEBD6B, b, &pen);
        SAutoRefPtr<IRenderObj> old;
        // The pen is selected only for DrawRectangle, and the object it replaced is selected again
        // afterwards.
        pRT->SelectObject(pen, &old);
        pRT->DrawRectangle(&rc);
        if (old) pRT->SelectObject(old);
    }
    else
    {
        const RECT right = {rc.right - b, rc.top, rc.right, rc.bottom};
        const RECT bottom = {rc.left, rc.bottom - b, rc.right, rc.bottom};
        pRT->FillSolidRect(&right, grey);
        pRT->FillSolidRect(&bottom, grey);
    }

    // The speaker: a body and a cone as one polygon, and two arcs of sound. Its sizes follow the
    // scale without rounding to whole pixels.
    auto f = [scale](float k) { return ScaleToFloat(k, scale); };
    // The body's y values come from the client's top and bottom, so the speaker stretches with the
    // control's height while its x values stay fixed from the left edge.
    const float L = static_cast<float>(rc.left), T = static_cast<float>(rc.top), B = static_cast<float>(rc.bottom);
    const Gdiplus::PointF body[6] = {
        Gdiplus::PointF(L + f(12), T + f(6)),   Gdiplus::PointF(L + f(18), T + f(6)),
        Gdiplus::PointF(L + f(21), T + f(3.5f)), Gdiplus::PointF(L + f(21), B - f(5)),
        Gdiplus::PointF(L + f(18), B - f(7)),   Gdiplus::PointF(L + f(12), B - f(7))};
    const Gdiplus::Color speaker = GdipColor(GetSpeakerColor()); // red and blue exchanged

    GdipCanvas canvas(pRT, Gdiplus::SmoothingModeAntiAlias);
    {
        // The brush lives in its own block so that it is deleted before the canvas, as GdipCanvas
        // requires.
        Gdiplus::SolidBrush brush(speaker);
        canvas->FillPolygon(&brush, body, 6, Gdiplus::FillModeAlternate);
    }
    const float arcs[2][3] = {{f(19), f(6), f(6)}, {f(21), f(5), f(8)}}; // left, top, size
    for (const auto& a : arcs)
    {
        Gdiplus::Pen pen(speaker, f(1.5f));
        // Each arc starts 75 degrees above the horizontal and sweeps 155 degrees clockwise to 80
        // degrees below it, so both arcs open toward the right of the speaker.
        canvas->DrawArc(&pen, L + a[0], T + a[1], a[2], a[2], -75.0f, 155.0f);
    }
}

} // namespace SOUI
