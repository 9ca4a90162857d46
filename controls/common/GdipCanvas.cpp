/*
 * Member order builds the lent device context before the graphics object that draws on it. The two
 * functions convert toolkit colours to GDI+ colours.
 */
#include "common/GdipCanvas.h"

#include "SAttrParse.h"

namespace SOUI {

GdipCanvas::GdipCanvas(IRenderTarget* pRT, Gdiplus::SmoothingMode mode) : m_dc(pRT), m_graphics(m_dc.hdc)
{
    m_graphics.SetSmoothingMode(mode);
}

Gdiplus::Color GdipColor(COLORREF cr)
{
    return Gdiplus::Color(static_cast<Gdiplus::ARGB>(ColorToArgb(cr)));
}

Gdiplus::Color GdipOpaqueColor(COLORREF cr)
{
    return Gdiplus::Color(static_cast<Gdiplus::ARGB>(ColorToArgb(cr) | 0xFF000000));
}

} // namespace SOUI
