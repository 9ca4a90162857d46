#pragma once
// Mute button ("mutecheckbtn"): a black box with a frame of the border size and a speaker drawn
// with GDI+: white, red while checked, grey while the button itself is disabled (not when only a
// parent is). No text is drawn.
#include "checks/SCheckButton.h"

namespace SOUI {

class SMuteCheckButton : public SCheckButton
{
    SOUI_CLASS_NAME(SMuteCheckButton, SCheckButton, L"mutecheckbtn")
public:
    SMuteCheckButton();
    void DrawControl(IRenderTarget* pRT) override;

    // The speaker's colour in the toolkit's layout (red in the low byte).
    COLORREF GetSpeakerColor() const;
};

} // namespace SOUI
