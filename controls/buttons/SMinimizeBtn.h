#pragma once
// Caption minimise button ("minbtn"): one bar in the lower part of the button, where the menu
// button's lowest bar lies.
#include "buttons/CaptionBars.h"

namespace SOUI {

class SMinimizeBtn : public SCaptionBarButton<1>
{
    SOUI_CLASS_NAME(SMinimizeBtn, SButton, L"minbtn")
};

} // namespace SOUI
