#pragma once
// Common group-link check box ("commonGroupLinkCheckBox"): a box of "boxSize" centred in the
// control, with black link lines that leave it to the left and to the right at mid-height and run
// up the control's left and right edges to its top.
#include "checks/SGroupLinkCheckBase.h"

namespace SOUI {

class SCommonGroupLinkCheckBox : public SGroupLinkCheckBase
{
    SOUI_CLASS_NAME(SCommonGroupLinkCheckBox, SGroupLinkCheckBase, L"commonGroupLinkCheckBox")
public:
    void DrawControl(IRenderTarget* pRT) override;
};

} // namespace SOUI
