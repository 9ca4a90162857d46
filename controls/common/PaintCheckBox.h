#pragma once
// The framed black box of the check buttons and the combo box, and the drawn check box of the
// check-box button and the group-link check boxes: the framed box with a red square mark when
// checked.
#include "IRenderTarget.h"

#include <windows.h>

namespace SOUI {

// A black box framed by strips of width b: black at the left and top and grey at the right and
// bottom, light blue all round while hovered.
void PaintFramedBox(IRenderTarget* pRT, const RECT& rcBox, int b, BOOL bHover);

// Paints the box into rcBox (moved one scaled pixel right and down when not hovered) by the
// hover and checked bits of the state; the edges are borderSize wide and the mark markSize, both
// in layout pixels at scale 100.
void PaintCheckBox(IRenderTarget* pRT, RECT rcBox, DWORD dwState, int scale, int borderSize, int markSize);

} // namespace SOUI
