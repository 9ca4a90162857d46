#pragma once
// Triangle button ("trianglebtn"): a push button drawn as a triangle pointing down across its
// whole client rectangle, green while the pointer rests on it and nothing else applies, white
// otherwise. No text; pressing, clicks and keys are the toolkit button's.
#include "SButton.h"

namespace SOUI {

class STriangleButton : public SButton
{
    SOUI_CLASS_NAME(STriangleButton, SButton, L"trianglebtn")
public:
    BOOL RouteMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    static const DWORD kHoverArgb = 0xFF3AFF00; // GDI+ order
    static const DWORD kIdleArgb = 0xFFFFFFFF;
};

} // namespace SOUI
