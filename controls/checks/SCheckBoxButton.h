#pragma once
// Check-box button ("checkboxbtn"): a check button drawn as a bevelled box over the whole control
// with a red square mark when checked, and its text on top.
#include "checks/SCheckButton.h"

namespace SOUI {

class SCheckBoxButton : public SCheckButton
{
    SOUI_CLASS_NAME(SCheckBoxButton, SCheckButton, L"checkboxbtn")
public:
    SCheckBoxButton();
    void DrawControl(IRenderTarget* pRT) override;
};

} // namespace SOUI
