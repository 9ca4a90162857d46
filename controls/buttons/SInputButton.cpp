#include "buttons/SInputButton.h"

#include "common/GdipCanvas.h"
#include "common/PaintMessage.h"
#include "common/ScaleToPixels.h"

namespace SOUI {

BOOL SInputButton::RouteMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (RoutePaintToDrawControl(this, uMsg, wParam, pResult)) return TRUE;
    return SButton::RouteMessage(uMsg, wParam, lParam, pResult);
}

int SInputButton::SkinIndex(DWORD dwState)
{
    if (dwState & WndState_Disable) return 0;
    if (dwState & (WndState_PushDown | WndState_Check)) return 2;
    return (dwState & WndState_Hover) ? 1 : 0;
}

SInputButton::Icon SInputButton::Layout(const RECT& rcClient, int nScale)
{
    const int inset = ScaleToPixels(1, nScale);
    const float L = (float)(rcClient.left + inset), T = (float)(rcClient.top + inset);
    const float H = (float)((rcClient.bottom - inset) - (rcClient.top + inset));
    auto F = [nScale](float v) { return ScaleToFloat(v, nScale); };

    Icon icon;
    const float y0 = T + (H - F(10)) / 2;
    icon.triangle[0] = Gdiplus::PointF(L + F(4), y0);
    icon.triangle[1] = Gdiplus::PointF(L + F(4), y0 + F(10));
    icon.triangle[2] = Gdiplus::PointF(L + F(4) + F(7), y0 + F(10) / 2);

    // Bars 2 px apart beyond a knob's width; the knobs centred on their bars. Knobs 1 and 3 sit
    // 4 and 5 px below the bars' upper end; knob 2 near the lower end, H - 6 px below the top of
    // the icon's rectangle (1 px above where counting from the bar's upper end would put it).
    const float D = (F(6) - F(2)) / 2;
    const float barTop = T + 1, barHeight = H - 2;
    const float knobTops[3] = {T + 1 + 4, T + (H - 6), T + 1 + 5};
    float x = L + F(18);
    for (int i = 0; i < 3; ++i)
    {
        icon.bars[i] = Gdiplus::RectF(x, barTop, F(2), barHeight);
        icon.knobs[i] = Gdiplus::RectF(x - D, knobTops[i], F(6), F(6));
        x += F(6) + 2;
    }
    return icon;
}

void SInputButton::DrawControl(IRenderTarget* pRT)
{
    const RECT rc = GetClientRect();
    if (ISkinObj* skin = GetBkgndSkin()) skin->DrawByIndex(pRT, &rc, SkinIndex(GetState()));

    const Icon icon = Layout(rc, GetScale());
    GdipCanvas canvas(pRT, Gdiplus::SmoothingModeAntiAlias);
    {
        Gdiplus::SolidBrush white{Gdiplus::Color(static_cast<Gdiplus::ARGB>(kTriangleArgb))};
        canvas->FillPolygon(&white, icon.triangle, 3, Gdiplus::FillModeAlternate);
    }
    for (int i = 0; i < 3; ++i)
    {
        Gdiplus::SolidBrush bar{Gdiplus::Color(static_cast<Gdiplus::ARGB>(kBarArgb))};
        Gdiplus::SolidBrush knob{Gdiplus::Color(static_cast<Gdiplus::ARGB>(kKnobArgb))};
        canvas->FillRectangle(&bar, icon.bars[i]);
        canvas->FillEllipse(&knob, icon.knobs[i]);
    }
}

} // namespace SOUI
