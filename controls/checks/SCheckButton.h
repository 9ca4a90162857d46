#pragma once
// Check button ("checkbtn"): a check box that looks like a flat button while it has no state
// skin. With "autoCheck" a press released inside it, or the space key, toggles it; the space key
// always raises the command event, and every other key is taken without effect.
#include "checks/TCheckButtonBase.h"

namespace SOUI {

class SCheckButton : public TCheckButtonBase<SCheckBox>
{
    SOUI_CLASS_NAME(SCheckButton, TCheckButtonBase<SCheckBox>, L"checkbtn")
public:
    SCheckButton();
    BOOL RouteMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

protected:
    // The window state flags taken as a number: hover 1, pushed 2, checked 4, disabled 16.
    DWORD GetColorIndex() const override { return GetState(); }
};

} // namespace SOUI
