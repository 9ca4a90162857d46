/*
 * Paints a framed box with a border strip of the scaled border size, using its hover look when the
 * hover bit is set, then the text trimmed on the right by that strip.
 */
#include "checks/SCheckButtonEx.h"

#include "common/PaintCheckBox.h"
#include "common/ScaleToPixels.h"

namespace SOUI {

SCheckButtonEx::SCheckButtonEx()
{
    m_nBorderSize = 2;
}

void SCheckButtonEx::DrawControl(IRenderTarget* pRT)
{
    const RECT rc = GetClientRect();
    const int b = ScaleToPixels(m_nBorderSize, GetScale());
    PaintFramedBox(pRT, rc, b, (GetState() & WndState_Hover) != 0);

    RECT text = {rc.left, rc.top, rc.right - b, rc.bottom};
    DrawWindowText(pRT, nullptr, &text);
}

} // namespace SOUI
