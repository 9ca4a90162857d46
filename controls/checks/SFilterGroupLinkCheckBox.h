#pragma once
// Filter group-link check box ("filterGropLinkCheck", so spelled): a box of "boxSize" centred in
// the control, with black link lines that leave it upward and downward at mid-width and run along
// the control's top and bottom edges to its left edge.
#include "checks/SGroupLinkCheckBase.h"

namespace SOUI {

class SFilterGroupLinkCheckBox : public SGroupLinkCheckBase
{
    SOUI_CLASS_NAME(SFilterGroupLinkCheckBox, SGroupLinkCheckBase, L"filterGropLinkCheck")
public:
    void DrawControl(IRenderTarget* pRT) override;
};

} // namespace SOUI
