#pragma once
// Vertical scroll-bar skin ("vscrollbar"): an image holding only a vertical bar without arrow
// buttons, the states in columns (normal, hover, pushed, disabled; an inactive column after them
// with "hasInactive") and two rows, the thumb above and the rail below. A panel takes it by its
// "sbSkin"; the toolkit draws the bar from the rectangles given here. Horizontal bars, arrows,
// the corner and the gripper have no image.
#include "SSkin.h"

namespace SOUI {

class SSkinVScrollbar : public SSkinScrollbar
{
    SOUI_CLASS_NAME(SSkinVScrollbar, SSkinScrollbar, L"vscrollbar")
public:
    SSkinVScrollbar();
    bool HasArrowParts() const override { return false; }
    // The width of one state column; 0 without an image.
    int GetBarThickness() const override;
    // Thumb (part 5, and any part the toolkit does not name) from the upper row, the rail (parts
    // 2 and 3) from the lower one, in the column of the state. A state without a column of its own
    // in the image (inactive without "hasInactive", or any index outside the columns) reads
    // column 0. Arrows (0, 1), corner (10), gripper (11) and every horizontal part are empty.
    RECT GetPartSourceRect(int nPart, int nState, BOOL bVertical) const override;

protected:
    SSkinImgList* NewCopy() const override { return new SSkinVScrollbar; }
};

} // namespace SOUI
