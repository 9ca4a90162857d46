/*
 * Fills a three-point polygon on the canvas with a solid brush of the given colour.
 */
#include "common/FillArrow.h"

namespace SOUI {

void FillArrow(GdipCanvas& canvas, const Gdiplus::PointF (&pts)[3], COLORREF cr)
{
    Gdiplus::SolidBrush brush{Gdiplus::Color(static_cast<Gdiplus::ARGB>(cr))};
    canvas->FillPolygon(&brush, pts, 3, Gdiplus::FillModeAlternate);
}

} // namespace SOUI
