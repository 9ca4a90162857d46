/*
 * Draws the scale by handing its client rectangle, scale, mark count, top margin and layout type
 * to ScaleMarks, and filling each rectangle that comes back with opaque white. Painting reaches
 * DrawControl through the message routing, and attributes other than its own go to the window.
 */
#include "scale/SScale.h"

#include "common/BoundedIntAttribute.h"
#include "common/ColorAttribute.h"
#include "common/GdipCanvas.h"
#include "common/PaintMessage.h"
#include "SAttrParse.h"
#include "scale/ScaleMarks.h"

#include <climits>

namespace SOUI {

// Nine marks against the right edge, with an 8-pixel top margin at scale 100, until attributes say
// otherwise.
SScale::SScale() : m_nScaleNum(9), m_crScaleColor(0xFFFFFFFF), m_nShowType(0), m_fScaleOffsetTop(8.0f) {}

HRESULT SScale::ApplyAttribute(const SStringW& strName, const SStringW& strValue, BOOL bLoading)
{
    // Each of the four is the scale's own: it answers success, and a change after loading repaints.
    HRESULT hr = S_OK;
    if (_wcsicmp(strName, L"scaleNum") == 0)
        hr = ApplyBoundedIntAttribute(strValue, m_nScaleNum, INT_MIN, kMaxMarks, S_OK); // paint runs a fill per mark
    else if (_wcsicmp(strName, L"scaleColor") == 0)
        hr = ApplyColorAttribute(strValue, m_crScaleColor, S_OK);
    else if (_wcsicmp(strName, L"showType") == 0)
        m_nShowType = SAttrParse::Int(strValue);
    else if (_wcsicmp(strName, L"scaleOffsetTop") == 0)
        SAttrParse::Float(strValue, &m_fScaleOffsetTop);
    else
        return SWindow::ApplyAttribute(strName, strValue, bLoading);
    return CompleteAttribute(strName, strValue, bLoading, hr);
}

BOOL SScale::RouteMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // When the paint helper takes the message, the base routing is skipped.
    if (RoutePaintToDrawControl(this, uMsg, wParam, pResult)) return TRUE;
    return SWindow::RouteMessage(uMsg, wParam, lParam, pResult);
}

void SScale::DrawControl(IRenderTarget* pRT)
{
    GdipCanvas canvas(pRT, Gdiplus::SmoothingModeAntiAlias);
    Gdiplus::SolidBrush white{Gdiplus::Color(static_cast<Gdiplus::ARGB>(0xFFFFFFFF))};
    // The canvas and brush live through the whole call, so each mark is filled as ScaleMarks
    // yields it.
    ScaleMarks(GetClientRect(), GetScale(), m_nScaleNum, m_fScaleOffsetTop, m_nShowType,
               [&](const Gdiplus::RectF& mark) { canvas->FillRectangle(&white, mark); });
}

} // namespace SOUI
