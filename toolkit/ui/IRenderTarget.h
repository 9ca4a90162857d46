#pragma once
// The drawing surface that windows paint on: a 32-bit premultiplied bitmap drawn with GDI+.
// Coordinates are pixels of the host window's client area. Colours are toolkit colours
// (red in the low byte, alpha in the high byte); a colour with alpha 0 draws nothing.
#include "IObjRef.h"
#include "SRenderObj.h"

#include <windows.h>

namespace SOUI {

class SBitmap;

// How a bitmap part is made to fill a larger area.
enum ExpandMode
{
    EM_STRETCH = 0,
    EM_TILE = 1,
};

struct IRenderTarget : IObjRef
{
    virtual SIZE GetSize() const = 0;
    virtual BOOL Resize(SIZE sz) = 0;

    // --- objects ---
    virtual HRESULT CreatePen(int style, COLORREF cr, int width, IPen** ppPen) = 0;
    virtual HRESULT CreateSolidColorBrush(COLORREF cr, IBrush** ppBrush) = 0;
    // Selects a pen, brush or font; the render target keeps it alive while it is selected. The
    // previous object of that type is handed out with a reference when ppOld is given.
    virtual HRESULT SelectObject(IRenderObj* pObj, IRenderObj** ppOld = nullptr) = 0;
    virtual IRenderObj* GetCurrentObject(int objType) = 0;
    virtual COLORREF SetTextColor(COLORREF cr) = 0;
    virtual COLORREF GetTextColor() const = 0;

    // --- shapes ---
    virtual HRESULT FillSolidRect(const RECT* pRect, COLORREF cr) = 0;
    virtual HRESULT FillRectangle(const RECT* pRect) = 0; // current brush
    virtual HRESULT DrawRectangle(const RECT* pRect) = 0; // current pen, inside the rectangle
    virtual HRESULT FillRoundRect(const RECT* pRect, POINT ptRadius) = 0;
    virtual HRESULT DrawRoundRect(const RECT* pRect, POINT ptRadius) = 0;
    virtual HRESULT FillEllipse(const RECT* pRect) = 0;
    virtual HRESULT DrawEllipse(const RECT* pRect) = 0;
    virtual HRESULT DrawLines(const POINT* pts, size_t nCount) = 0; // current pen
    // Replaces the pixels of the rectangle with the colour (alpha included), without blending.
    virtual HRESULT ClearRect(const RECT* pRect, COLORREF cr) = 0;

    // --- text (current font and text colour; DT_* formats) ---
    virtual HRESULT DrawText(LPCWSTR text, int len, RECT* pRect, UINT format) = 0;
    virtual HRESULT MeasureText(LPCWSTR text, int len, SIZE* psz) = 0;

    // --- bitmaps ---
    virtual HRESULT DrawBitmap(const RECT* pRcDest, SBitmap* pBmp, int xSrc, int ySrc, BYTE alpha = 0xFF) = 0;
    virtual HRESULT DrawBitmapEx(const RECT* pRcDest, SBitmap* pBmp, const RECT* pRcSrc, UINT expandMode,
                                 BYTE alpha = 0xFF) = 0;
    // Nine-patch: the margins keep their size (pRcDstMargin when given, e.g. scaled), the edges and
    // middle fill the rest.
    virtual HRESULT DrawBitmap9Patch(const RECT* pRcDest, SBitmap* pBmp, const RECT* pRcSrc,
                                     const RECT* pRcSrcMargin, UINT expandMode, BYTE alpha = 0xFF,
                                     const RECT* pRcDstMargin = nullptr) = 0;
    // Copies (blends, premultiplied) another render target's pixels.
    virtual HRESULT AlphaBlendFrom(const RECT* pRcDest, IRenderTarget* pSrc, int xSrc, int ySrc, BYTE alpha = 0xFF) = 0;

    // --- clipping ---
    virtual HRESULT PushClipRect(const RECT* pRect, UINT mode = RGN_AND) = 0;
    virtual HRESULT PushClipRegion(HRGN hRgn, UINT mode = RGN_AND) = 0;
    virtual HRESULT PopClip() = 0;
    virtual HRESULT GetClipBox(RECT* pRect) = 0;

    // --- GDI access ---
    // Lends a memory DC on the same pixels, with the current clip and font selected. Draw with
    // GDI or GDI+ on it, then give it back with ReleaseDC before the next toolkit call; what was
    // drawn through it becomes opaque.
    virtual HDC GetDC(UINT uFlag = 0) = 0;
    virtual void ReleaseDC(HDC hdc) = 0;

    // The memory DC holding the pixels, for presenting them to a window (no alpha repair).
    virtual HDC GetPresentDC() = 0;

    // The pixels, premultiplied BGRA, top-down rows (for presenting and for tests).
    virtual const DWORD* GetBits() const = 0;
    virtual DWORD GetPixel(int x, int y) const = 0;
};

// A new render target of the given size (a reference for the caller).
IRenderTarget* CreateRenderTarget(int cx, int cy);

} // namespace SOUI
