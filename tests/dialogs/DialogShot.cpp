/*
 * Builds an off-screen picture the size of the union of the dialog's and any shown tip's screen
 * rectangles, fills it with the backdrop and blends each window's own render target in at its
 * offset. One entry point saves that picture and the other reads one pixel of it.
 */
#include "DialogShot.h"

#include "ShotFile.h"
#include "tips/TipWnd.h"

using namespace SOUI;

namespace {

const COLORREF kBackdrop = 0xFFD8D8D8;

RECT ScreenRect(HWND hWnd)
{
    RECT rc = {};
    ::GetWindowRect(hWnd, &rc);
    return rc;
}

void Compose(IRenderTarget* canvas, const RECT& bounds, SHostWnd& host)
{
    host.UpdateHost();
    RECT at = ScreenRect(host.m_hWnd);
    // Converts screen coordinates to picture coordinates: with bounds.left at 100 and the window
    // at 130, the window is drawn at x 30.
    OffsetRect(&at, -bounds.left, -bounds.top);
    canvas->AlphaBlendFrom(&at, host.GetRenderTarget(), 0, 0);
}

// The dialog and the tip over the backdrop; *pBounds: the picture's place on the screen.
SAutoRefPtr<IRenderTarget> Picture(SHostWnd& dlg, RECT* pBounds)
{
    const bool tip = g_pTipWnd && g_pTipWnd->m_hWnd;
    RECT bounds = ScreenRect(dlg.m_hWnd);
    if (tip) {
        const RECT rcTip = ScreenRect(g_pTipWnd->m_hWnd);
        UnionRect(&bounds, &bounds, &rcTip);
    }
    SAutoRefPtr<IRenderTarget> canvas;
    canvas.Attach(CreateRenderTarget(bounds.right - bounds.left, bounds.bottom - bounds.top));
    const RECT all = {0, 0, bounds.right - bounds.left, bounds.bottom - bounds.top};
    canvas->FillSolidRect(&all, kBackdrop);
    Compose(canvas, bounds, dlg);
    if (tip) Compose(canvas, bounds, *g_pTipWnd);
    *pBounds = bounds;
    return canvas;
}

} // namespace

std::wstring SaveDialogShot(SHostWnd& dlg, const std::wstring& name)
{
    RECT bounds;
    SAutoRefPtr<IRenderTarget> canvas = Picture(dlg, &bounds);
    return ShotFile::Save(canvas, name);
}

DWORD ShotColourAt(SHostWnd& dlg, int x, int y)
{
    RECT bounds;
    SAutoRefPtr<IRenderTarget> canvas = Picture(dlg, &bounds);
    const RECT wnd = ScreenRect(dlg.m_hWnd);
    // Maps (x, y), measured from the dialog window's top-left, into the picture, which starts
    // further left or up when the tip sticks out; the mask keeps only the low 24 bits.
    return canvas->GetPixel(wnd.left - bounds.left + x, wnd.top - bounds.top + y) & 0xFFFFFF;
}
