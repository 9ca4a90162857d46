/*
 * Paints the slider as two filled wedges and a base line with GDI+, then draws the thumb skin
 * through the render target. ComputePartRect lays the parts out linearly from the thumb skin's
 * size and the unscaled bkSize. DrawControl and Slider's hit testing and dragging both use that
 * layout.
 */
#include "sliders/STriangleSlider.h"

#include "SAttrParse.h"

#include <gdiplus.h>

namespace SOUI {

namespace {

const Gdiplus::ARGB kBaseLine = 0xff757475;

// A right triangle along the bottom edge of a part, from its left end to x, rising to the part's
// top at x.
void FillWedge(Gdiplus::Graphics& g, const RECT& rc, float x, COLORREF cr)
{
    // The points are the bottom row at the left end, the bottom row at x, and one pixel above the
    // top at x, so the wedge grows from no height at the left to full height at x.
    const Gdiplus::PointF pts[3] = {Gdiplus::PointF((float)rc.left, (float)(rc.bottom - 1)),
                                    Gdiplus::PointF(x, (float)(rc.bottom - 1)), Gdiplus::PointF(x, (float)(rc.top - 1))};
    Gdiplus::SolidBrush brush{Gdiplus::Color(ColorToArgb(cr))};
    g.FillPolygon(&brush, pts, 3, Gdiplus::FillModeAlternate);
}

} // namespace

STriangleSlider::STriangleSlider() : m_crBkColor(0xFF000000), m_crPosColor(0xFF0000FF), m_nBkSize(6) {}

HRESULT STriangleSlider::ApplyAttribute(const SStringW& strName, const SStringW& strValue, BOOL bLoading)
{
    HRESULT hr = S_FALSE;
    if (strName.CompareNoCase(L"bkColor") == 0 || strName.CompareNoCase(L"posColor") == 0)
    {
        // Both colour names share one branch; the name picks the field. An empty value leaves the
        // field as it was and reports E_FAIL.
        COLORREF& field = strName.CompareNoCase(L"bkColor") == 0 ? m_crBkColor : m_crPosColor;
        if (strValue.IsEmpty()) hr = E_FAIL;
        else field = SAttrParse::Color(strValue);
    }
    else if (strName.CompareNoCase(L"bkSize") == 0) m_nBkSize = SAttrParse::Int(strValue);
    else return Slider::ApplyAttribute(strName, strValue, bLoading);
    return CompleteAttribute(strName, strValue, bLoading, hr);
}

BOOL STriangleSlider::RouteMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (uMsg != WM_PAINT) return Slider::RouteMessage(uMsg, wParam, lParam, pResult);
    SetMsgHandled(TRUE);
    DrawControl(reinterpret_cast<IRenderTarget*>(wParam));
    if (pResult) *pResult = 0;
    return TRUE;
}

RECT& STriangleSlider::ComputePartRect(RECT& rc, int nPart)
{
    ISkinObj* thumbSkin = ShownSkins().thumb;
    // Without a thumb skin the track gets a zero thumb length and thickness.
    const SIZE thumb = thumbSkin ? thumbSkin->GetSkinSize() : SIZE{0, 0};
    const SliderTrack track = m_bVertical ? SliderTrack{thumb.cy, thumb.cx, m_nBkSize}
                                          : SliderTrack{thumb.cx, thumb.cy, m_nBkSize};
    rc = SliderPartRect(GetClientRect(), m_bVertical, nPart, track, Range());
    return rc;
}

void STriangleSlider::DrawControl(IRenderTarget* pRT)
{
    if (!pRT) return;
    ISkinObj* thumbSkin = ShownSkins().thumb;
    const DWORD state = DrawState();
    const RECT client = GetClientRect();
    RECT railBack, selection, thumb;
    ComputePartRect(railBack, PART_RAILBACK);
    ComputePartRect(selection, PART_SELECTION);
    ComputePartRect(thumb, PART_THUMB);
    const int thumbWidth = thumbSkin ? (int)(thumb.right - thumb.left) : 0;

    HDC hdc = pRT->GetDC(0);
    {
        Gdiplus::Graphics g(hdc);
        g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
        FillWedge(g, railBack, (float)(railBack.right - 1), m_crBkColor);
        // The selection wedge reaches past the selection's right edge by half the thumb width,
        // e.g. 7 for a 15-pixel thumb (integer division), and by nothing without a thumb skin.
        FillWedge(g, selection, (float)(selection.right + thumbWidth / 2), m_crPosColor);
        // The one-pixel base line runs under the rail back and is one pixel shorter than the
        // client; a client one pixel wide or less gets none, since its width would not be
        // positive.
        if (client.right - client.left > 1)
        {
            Gdiplus::SolidBrush line{Gdiplus::Color(kBaseLine)};
            g.FillRectangle(&line, (INT)client.left, (INT)railBack.bottom, (INT)(client.right - client.left - 1), 1);
        }
    }
    pRT->ReleaseDC(hdc);
    // The thumb and the focus mark go through the render target, after the lent DC is back.
    DrawSkinPart(pRT, thumbSkin, thumb, state);
    if (IsFocused() && m_bDrawFocusRect) PaintFocusMark(pRT);
}

} // namespace SOUI
