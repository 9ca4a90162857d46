#pragma once
// What the two group-link check boxes share: a box of its own size ("boxSize", width and height
// in layout pixels) and the thickness of the black link lines ("linkBorderSize") that join the
// box to the edges of the control. It has no tag of its own.
#include "checks/SCheckButton.h"

namespace SOUI {

class SGroupLinkCheckBase : public SCheckButton
{
public:
    SGroupLinkCheckBase();
    HRESULT ApplyAttribute(const SStringW& strName, const SStringW& strValue, BOOL bLoading) override;

    SIZE m_szBox;
    int m_nLinkBorderSize;
};

} // namespace SOUI
