#pragma once
// Radio button ("radiobtn"): a radio box that looks like a flat button while it has no state
// skin. With "autoCheck" a press released inside it, or the focus reaching it from the keyboard
// or from code, checks it (and unchecks the checked radio box of its group); nothing the user
// does unchecks it.
#include "checks/TCheckButtonBase.h"

namespace SOUI {

class SRadioButton : public TCheckButtonBase<SRadioBox>
{
    SOUI_CLASS_NAME(SRadioButton, TCheckButtonBase<SRadioBox>, L"radiobtn")
public:
    SRadioButton();
    BOOL RouteMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

protected:
    // The radio box's draw state, 0 to 7.
    DWORD GetColorIndex() const override { return GetDrawState(); }

private:
    BOOL m_bPressing; // a left-button press is being handled
};

} // namespace SOUI
