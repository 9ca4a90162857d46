#pragma once
// Caption menu button ("menubtn"): three bars.
#include "buttons/CaptionBars.h"

namespace SOUI {

class SMenuBtn : public SCaptionBarButton<3>
{
    SOUI_CLASS_NAME(SMenuBtn, SButton, L"menubtn")
};

} // namespace SOUI
