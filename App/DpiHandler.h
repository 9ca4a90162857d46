#pragma once
// DPI handling of the program's host windows. A host class T takes SDpiHandler<T> as a second
// base and chains HandleWindowMessage into its own map; a new scale reaches the window through
// the virtual ApplyDpiScale, which T may replace.
#include "DpiScale.h"
#include "SUiDefs.h"
#include "SWindow.h"

#include <windows.h>

namespace SOUI {

// The window's DPI as a percentage of 96 dpi, from the interface the running Windows offers
// (ntdll.dll's file version decides): the window's DC before Windows 8.1, GetDpiForMonitor from
// Windows 8.1, GetDpiForWindow from Windows 10 1607; 100 when the interface is missing.
int GetWindowDpiScale(HWND hWnd);
int GetWindowDpiScaleByDC(HWND hWnd);
BOOL GetNtdllVersion(WORD* pMajor, WORD* pMinor, WORD* pBuild, WORD* pRevision);
struct SysVersion
{
    WORD major, minor, build;
};
BOOL IsVersionAtLeast(const SysVersion& v, WORD major, WORD minor, WORD build);

template <class T> class SDpiHandler
{
public:
    virtual ~SDpiHandler() {}

    // Default: sends the scale to the root window and everything below it when it differs from
    // the window's current one, and moves the window to the suggested rectangle.
    virtual void ApplyDpiScale(WORD nScale, const RECT* pRect)
    {
        T* pT = static_cast<T*>(this);
        if (nScale == pT->GetHostScale()) return;
        pT->SDispatchMessage(UM_SETSCALE, nScale, 0);
        if (pRect)
            ::SetWindowPos(pT->m_hWnd, nullptr, pRect->left, pRect->top, pRect->right - pRect->left,
                           pRect->bottom - pRect->top, SWP_NOZORDER | SWP_NOACTIVATE);
    }

    // WM_DPICHANGED: the stepped scale of the new DPI goes to ApplyDpiScale.
    void OnDpiChanged(WORD dpi, const RECT* pRect) { ApplyDpiScale(static_cast<WORD>(StepDpiScale(dpi * 100 / 96)), pRect); }

    // The chained map; it never marks a message handled.
    BOOL HandleWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult, DWORD)
    {
        if (uMsg == WM_DPICHANGED) {
            OnDpiChanged(HIWORD(wParam), reinterpret_cast<const RECT*>(lParam));
            lResult = 0;
        } else if (uMsg == WM_INITDIALOG) {
            const int s = StepDpiScale(GetWindowDpiScale(hWnd));
            RECT r = {};
            ::GetWindowRect(hWnd, &r);
            const int w = (r.right - r.left) * s / 100, h = (r.bottom - r.top) * s / 100;
            RECT rc;
            rc.left = (r.left + r.right) / 2 - w / 2;
            rc.top = (r.top + r.bottom) / 2 - h / 2;
            rc.right = rc.left + w;
            rc.bottom = rc.top + h;
            ApplyDpiScale(static_cast<WORD>(s), &rc);
            lResult = 0;
        }
        return FALSE;
    }
};

} // namespace SOUI
