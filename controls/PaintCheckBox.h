#pragma once
// The drawn check box of the check-box button and the group-link check boxes: a black box with a
// bevelled edge (black and grey, light blue while hovered) and a red square mark when checked.
#include "IRenderTarget.h"

#include <windows.h>

namespace SOUI {

// Paints the box into rcBox (moved one scaled pixel right and down when not hovered) by the
// hover and checked bits of the state; the edges are borderSize wide and the mark markSize, both
// in layout pixels at scale 100.
void PaintCheckBox(IRenderTarget* pRT, RECT rcBox, DWORD dwState, int scale, int borderSize, int markSize);

} // namespace SOUI
