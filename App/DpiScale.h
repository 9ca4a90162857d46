#pragma once
// The process-wide display scale in percent of 96 dpi (96 dpi is 100).
#include <windows.h>

class CDpiScale
{
public:
    constexpr CDpiScale() : m_nScale(100) {}

    // Recomputes the scale from the desktop's LOGPIXELSX and returns it.
    int UpdateFromDesktop();
    int GetScale() const { return m_nScale; }
    void SetScale(const int& nScale) { m_nScale = nScale; }
    static CDpiScale* GetInstance();

    int m_nScale;
};

// Written and read on the UI thread only; 100 until EnableDpiAwareness runs. One of the start-up
// globals (StartupGlobals.cpp).
extern CDpiScale g_dpiScale;

// The desktop's LOGPIXELSX x 100 / 96, truncated (100 when it cannot be read).
int GetDesktopScale();
// Steps a percentage down to 100, 125, 150, 200, 250 or 300 (100 below 125, 300 from 300 on).
int StepDpiScale(int percent);
// The scale of a WM_DPICHANGED message: the stepped HIWORD(wParam) x 100 / 96.
int ScaleFromDpiChanged(WPARAM wParam);
// Makes the process DPI-aware (per monitor through Shcore, else system-aware through User32),
// then sets g_dpiScale from the desktop.
void EnableDpiAwareness();
