#pragma once
// GDI+ drawing on the device context that a render target lends for one painting step. The
// graphics object lives no longer than the loan: declare the canvas first and the brushes, pens
// and paths after it, so that they go first, then the graphics object, and the device context
// goes back to the render target last.
#include "IRenderTarget.h"

#include <windows.h>
#include <gdiplus.h>

namespace SOUI {

class GdipCanvas
{
public:
    GdipCanvas(IRenderTarget* pRT, Gdiplus::SmoothingMode mode);
    GdipCanvas(const GdipCanvas&) = delete;
    GdipCanvas& operator=(const GdipCanvas&) = delete;

    Gdiplus::Graphics& Graphics() { return m_graphics; }
    Gdiplus::Graphics* operator->() { return &m_graphics; }

private:
    struct LentDC
    {
        LentDC(IRenderTarget* pRT) : pRT(pRT), hdc(pRT->GetDC(0)) {}
        ~LentDC() { pRT->ReleaseDC(hdc); }
        IRenderTarget* pRT;
        HDC hdc;
    };
    LentDC m_dc;                  // given back last
    Gdiplus::Graphics m_graphics; // deleted before the device context goes back
};

// A toolkit colour (red in the low byte) in GDI+'s 0xAARRGGBB order, its alpha kept.
Gdiplus::Color GdipColor(COLORREF cr);
// The same made opaque.
Gdiplus::Color GdipOpaqueColor(COLORREF cr);

} // namespace SOUI
