#pragma once
// The small downward arrow of the start button and the check and radio buttons: a filled
// triangle in a colour stored in the toolkit's layout.
#include "common/GdipCanvas.h"

namespace SOUI {

// Fills the triangle on the canvas. The colour's 32 bits go to GDI+ as they are, so GDI+ reads
// the toolkit's red byte as blue: an arrow colour written #0000ff is drawn red.
void FillArrow(GdipCanvas& canvas, const Gdiplus::PointF (&pts)[3], COLORREF cr);

} // namespace SOUI
