#pragma once
// Input button ("inputbtn"): a button drawn as its background skin by state with a fixed icon on
// top: a small white play triangle followed by three light-grey fader bars, each with a grey
// round knob. No text or focus mark; clicks and keys are the toolkit button's.
#include "SButton.h"

#include <windows.h>
#include <gdiplus.h>

namespace SOUI {

class SInputButton : public SButton
{
    SOUI_CLASS_NAME(SInputButton, SButton, L"inputbtn")
public:
    BOOL RouteMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void DrawControl(IRenderTarget* pRT);

    // The skin image for a state word: disabled 0, else pushed or checked 2, else hover 1, else 0.
    static int SkinIndex(DWORD dwState);

    // The icon's shapes in render-target coordinates for a client rectangle at a scale.
    struct Icon
    {
        Gdiplus::PointF triangle[3];
        Gdiplus::RectF bars[3];
        Gdiplus::RectF knobs[3];
    };
    static Icon Layout(const RECT& rcClient, int nScale);

    static const DWORD kTriangleArgb = 0xFFFFFFFF; // GDI+ order
    static const DWORD kBarArgb = 0xFFD1D2D4;
    static const DWORD kKnobArgb = 0xFF939598;
};

} // namespace SOUI
