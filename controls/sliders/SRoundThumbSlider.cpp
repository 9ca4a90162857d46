/*
 * Paints the slider with flat GDI+ fills instead of skins. ComputePartRect sizes the thumb from
 * the client's thickness and the rail from the scaled bkSize. DrawControl fills the rail back, the
 * selection and a round thumb, in that order, on a DC borrowed from the render target. Input, hit
 * testing and the tooltip stay with Slider, which reads the same ComputePartRect.
 */
#include "sliders/SRoundThumbSlider.h"

#include "SAttrParse.h"
#include "common/ScaleToPixels.h"

#include <gdiplus.h>

namespace SOUI {

namespace {

// GDI+ colours (0xAARRGGBB).
const Gdiplus::ARGB kRail = 0xff332c2b;
const Gdiplus::ARGB kSelection = 0xff00ff00;
const Gdiplus::ARGB kSelectionDimmed = 0xff008000;
const Gdiplus::ARGB kThumb = 0xffffffff;
const Gdiplus::ARGB kThumbHover = 0xff6bbdee;
const Gdiplus::ARGB kThumbPushed = 0xff007bcd;
const Gdiplus::ARGB kThumbDimmed = 0xff5f5d5d;

// Skips an empty part; otherwise fills the rectangle, or the ellipse inscribed in it, with the
// colour.
void FillPart(Gdiplus::Graphics& g, const RECT& rc, Gdiplus::ARGB color, bool bEllipse)
{
    if (IsRectEmpty(&rc)) return;
    Gdiplus::SolidBrush brush{Gdiplus::Color(color)};
    if (bEllipse) g.FillEllipse(&brush, (INT)rc.left, (INT)rc.top, (INT)(rc.right - rc.left), (INT)(rc.bottom - rc.top));
    else g.FillRectangle(&brush, (INT)rc.left, (INT)rc.top, (INT)(rc.right - rc.left), (INT)(rc.bottom - rc.top));
}

} // namespace

SRoundThumbSlider::SRoundThumbSlider() : m_nBkSize(3), m_bShowDisable(FALSE) {}

HRESULT SRoundThumbSlider::ApplyAttribute(const SStringW& strName, const SStringW& strValue, BOOL bLoading)
{
    if (strName.CompareNoCase(L"bkSize") == 0) m_nBkSize = SAttrParse::Int(strValue);
    else if (strName.CompareNoCase(L"showDisable") == 0) m_bShowDisable = SAttrParse::Bool(strValue) ? TRUE : FALSE;
    else return Slider::ApplyAttribute(strName, strValue, bLoading);
    return CompleteAttribute(strName, strValue, bLoading, S_FALSE);
}

BOOL SRoundThumbSlider::RouteMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // Slider's own paint step calls Slider::DrawControl, which is not virtual, so paint is caught
    // here to reach this painter; every other message goes to Slider.
    if (uMsg != WM_PAINT) return Slider::RouteMessage(uMsg, wParam, lParam, pResult);
    SetMsgHandled(TRUE);
    DrawControl(reinterpret_cast<IRenderTarget*>(wParam));
    if (pResult) *pResult = 0;
    return TRUE;
}

RECT& SRoundThumbSlider::ComputePartRect(RECT& rc, int nPart)
{
    const RECT client = GetClientRect();
    const int scale = GetScale();
    const long long rail = ScaleToPixels(m_nBkSize, scale);
    SliderTrack track;
    if (m_bVertical)
    {
        // The thumb is square: its length and its thickness both equal the client width less two
        // scaled pixels, e.g. a 20-pixel-wide client at scale 100 gives an 18-pixel thumb.
        const long long thumb = (long long)client.right - client.left - ScaleToPixels(2, scale);
        track = SliderTrack{thumb, thumb, rail};
    }
    else
    {
        const long long thumb = (long long)client.bottom - client.top;
        track = SliderTrack{thumb, thumb, rail};
    }
    rc = SliderPartRect(client, m_bVertical, nPart, track, Range());
    return rc;
}

void SRoundThumbSlider::DrawControl(IRenderTarget* pRT)
{
    if (!pRT) return;
    const DWORD state = DrawState();
    Gdiplus::ARGB thumbColor = kThumb;
    // The dimmed look wins over every state; pushed covers dragging, checked and focused, as
    // DrawState reports them.
    if (m_bShowDisable) thumbColor = kThumbDimmed;
    else if (state == WndState_PushDown) thumbColor = kThumbPushed;
    else if (state == WndState_Hover) thumbColor = kThumbHover;
    RECT railBack, selection, thumb;
    ComputePartRect(railBack, PART_RAILBACK);
    ComputePartRect(selection, PART_SELECTION);
    ComputePartRect(thumb, PART_THUMB);

    HDC hdc = pRT->GetDC(0);
    {
        // Scoped, so the GDI+ object is gone before the DC goes back to the render target.
        Gdiplus::Graphics g(hdc);
        g.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
        FillPart(g, railBack, kRail, false);
        FillPart(g, selection, m_bShowDisable ? kSelectionDimmed : kSelection, false);
        FillPart(g, thumb, thumbColor, true);
    }
    pRT->ReleaseDC(hdc);
}

} // namespace SOUI
