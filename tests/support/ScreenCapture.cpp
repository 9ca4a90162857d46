/*
 * Copies a screen rectangle into a top-down 32-bit DIB section and returns its pixels, and the
 * bitmap too when asked. ReadScreenUntil repeats that capture every 50 ms until the caller's
 * predicate accepts the pixels, a capture fails or the time bound passes, deleting the previous
 * read's bitmap before each new one.
 */
#include "ScreenCapture.h"

bool CaptureScreenRect(const RECT& rc, std::vector<DWORD>& pixels, HBITMAP* pBitmap)
{
    pixels.clear();
    if (pBitmap) *pBitmap = nullptr;
    const int cx = rc.right - rc.left, cy = rc.bottom - rc.top;
    // An empty or inverted rectangle fails before any DC is taken, leaving pixels empty and
    // *pBitmap null.
    if (cx <= 0 || cy <= 0) return false;
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = cx;
    // A negative height makes the DIB top-down, so pixels[0] is the pixel at rc.left, rc.top.
    bi.bmiHeader.biHeight = -cy;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bmp = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    BOOL ok = FALSE;
    if (bmp && bits) {
        HGDIOBJ old = SelectObject(mem, bmp);
        ok = BitBlt(mem, 0, 0, cx, cy, screen, rc.left, rc.top, SRCCOPY | CAPTUREBLT);
        // The blit must be finished before bits is read.
        GdiFlush();
        // A 100 x 50 rectangle gives 5000 values; they are copied even when BitBlt failed, and the
        // return value then reports false.
        pixels.assign(static_cast<DWORD*>(bits), static_cast<DWORD*>(bits) + size_t(cx) * cy);
        SelectObject(mem, old);
    }
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    // The bitmap is handed over even when the blit failed; without pBitmap it is deleted here.
    if (pBitmap && bmp)
        *pBitmap = bmp;
    else if (bmp)
        DeleteObject(bmp);
    return ok != FALSE;
}

ScreenRead ReadScreenUntil(const RECT& rc, const std::function<bool(const std::vector<DWORD>&)>& shown, DWORD boundMs,
                           std::vector<DWORD>& pixels, HBITMAP* pBitmap)
{
    ScreenRead r;
    if (pBitmap) *pBitmap = nullptr;
    const DWORD since = GetTickCount();
    for (;;) {
        // *pBitmap was nulled above, so the first pass deletes nothing and only the last read's
        // bitmap survives.
        if (pBitmap && *pBitmap) DeleteObject(*pBitmap);
        r.captured = CaptureScreenRect(rc, pixels, pBitmap);
        ++r.reads;
        r.shown = r.captured && shown(pixels);
        // Unsigned subtraction keeps the elapsed time right across a wrap of GetTickCount; a
        // failed capture ends the loop at once.
        if (!r.captured || r.shown || GetTickCount() - since >= boundMs) return r;
        Sleep(50);
    }
}
