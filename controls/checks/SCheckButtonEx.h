#pragma once
// Boxed check button ("checkbtnex"): a black box framed by a strip of the border size (grey at
// the right and bottom, light blue all round while hovered) with the text on top. Checked and
// unchecked differ only in what the per-state texts and text colours change.
#include "checks/SCheckButton.h"

namespace SOUI {

class SCheckButtonEx : public SCheckButton
{
    SOUI_CLASS_NAME(SCheckButtonEx, SCheckButton, L"checkbtnex")
public:
    SCheckButtonEx();
    void DrawControl(IRenderTarget* pRT) override;
};

} // namespace SOUI
