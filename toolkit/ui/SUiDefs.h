#pragma once
// Messages, state bits and constants shared by the visual half of the toolkit.
#include <windows.h>

namespace SOUI {

// Sent to a window and every window below it.
enum
{
    UM_SETSCALE = WM_USER + 1000,    // 2024: wParam = new scale in percent
    UM_SETLANGUAGE = WM_USER + 1001, // 2025: translate texts again
};

// Window state bits.
enum
{
    WndState_Normal = 0x00,
    WndState_Hover = 0x01,
    WndState_PushDown = 0x02,
    WndState_Check = 0x04,
    WndState_Invisible = 0x08,
    WndState_Disable = 0x10,
};

// Result codes of ApplyAttribute beyond S_OK / S_FALSE / E_FAIL.
enum
{
    HRET_FLAG_LAYOUT = 0x20000,       // the parent must lay out its children again
    HRET_FLAG_LAYOUT_PARAM = 0x40000, // the window's own layout parameters changed
};

// The scale a window has when no host window holds it.
enum { SCALE_DEFAULT = 100 };

// The colour meaning "no colour": white with no alpha.
const COLORREF CR_INVALID = 0x00FFFFFF;

// Scales a size in layout pixels to pixels: floor(value * scale / 100 + 0.5).
int ScaleToPixel(int value, int scale);

// The largest of the scale steps 100, 125, 150, 200, 250 and 300 not above the percentage;
// 100 below 125.
int StepScale(int percent);

} // namespace SOUI
