/*
 * Keeps the process-wide scale in g_dpiScale and derives scales from the desktop DC or from a
 * WM_DPICHANGED wParam, rounding them down to fixed steps. EnableDpiAwareness sets the awareness
 * before it reads the desktop, because a process that is not DPI-aware is told 96 dpi whatever the
 * display uses.
 */
#include "DpiScale.h"

#include "SystemLibrary.h"

int CDpiScale::UpdateFromDesktop()
{
    m_nScale = GetDesktopScale();
    return m_nScale;
}

CDpiScale* CDpiScale::GetInstance()
{
    return &g_dpiScale;
}

int GetDesktopScale()
{
    HWND hDesktop = GetDesktopWindow();
    HDC hdc = GetDC(hDesktop);
    if (!hdc) return 100;
    const int dpi = GetDeviceCaps(hdc, LOGPIXELSX);
    ReleaseDC(hDesktop, hdc);
    return dpi > 0 ? dpi * 100 / 96 : 100;
}

int StepDpiScale(int percent)
{
    // Checked from largest down, so the first step not above percent wins: 140 gives 125, 124
    // gives 100, and 320 gives 300.
    static const int kSteps[] = {300, 250, 200, 150, 125};
    for (int step : kSteps)
        if (percent >= step) return step;
    return 100;
}

int ScaleFromDpiChanged(WPARAM wParam)
{
    // HIWORD holds the new Y-axis DPI; 144 dpi gives 144 * 100 / 96 = 150.
    return StepDpiScale(static_cast<int>(HIWORD(wParam)) * 100 / 96);
}

void EnableDpiAwareness()
{
    typedef HRESULT(WINAPI * SetProcessDpiAwarenessFn)(int);
    typedef BOOL(WINAPI * SetProcessDPIAwareFn)();

    if (HMODULE hShcore = LoadSystemLibrary(L"shcore.dll")) {
        auto setAwareness = reinterpret_cast<SetProcessDpiAwarenessFn>(
            reinterpret_cast<void*>(GetProcAddress(hShcore, "SetProcessDpiAwareness")));
        // The result is ignored, so a process whose awareness was already set keeps its earlier
        // setting.
        if (setAwareness) setAwareness(2 /* PROCESS_PER_MONITOR_DPI_AWARE */);
        FreeLibrary(hShcore);
    } else if (HMODULE hUser32 = GetModuleHandleW(L"user32.dll")) {
        // User32 is already mapped into every GUI process; no load is needed to look it up.
        auto setAware = reinterpret_cast<SetProcessDPIAwareFn>(
            reinterpret_cast<void*>(GetProcAddress(hUser32, "SetProcessDPIAware")));
        if (setAware) setAware();
    }
    g_dpiScale.m_nScale = GetDesktopScale();
}
