/*
 * Maps vertical scroll-bar parts to cells of one image: one column per state, the upper row for
 * the thumb and the lower for the rail.
 */
#include "edit/SSkinVScrollbar.h"

#include <algorithm>

namespace SOUI {

SSkinVScrollbar::SSkinVScrollbar()
{
    // Four state columns unless an attribute sets another count.
    SetStates(4);
}

int SSkinVScrollbar::GetBarThickness() const
{
    if (!m_pImg) return 0;
    return m_pImg->Width() / std::max(1, m_nStates);
}

RECT SSkinVScrollbar::GetPartSourceRect(int nPart, int nState, BOOL bVertical) const
{
    RECT rc = {0, 0, 0, 0};
    if (!bVertical || !m_pImg) return rc;
    if (nPart == SB_PART_LINEUP || nPart == SB_PART_LINEDOWN || nPart == SB_PART_CORNER || nPart == SB_PART_GRIPPER)
        return rc;
    const int states = std::max(1, m_nStates);
    // Without hasInactive, state 4 reads column 0. With five columns in a 100-pixel-wide image,
    // each column is 20 wide.
    if (nState == 4 && !m_bHasInactive) nState = 0;
    if (nState < 0 || nState >= states) nState = 0;
    const int cw = m_pImg->Width() / states;
    const int rh = m_pImg->Height() / 2;
    rc = RECT{nState * cw, 0, nState * cw + cw, rh};
    if (nPart == SB_PART_PAGEUP || nPart == SB_PART_PAGEDOWN) OffsetRect(&rc, 0, rh);
    return rc;
}

} // namespace SOUI
