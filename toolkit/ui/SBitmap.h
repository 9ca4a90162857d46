#pragma once
// A 32-bit premultiplied image (BGRA in memory) that GDI+ draws from. Images from resources are
// decoded by GDI+ (PNG, BMP, JPEG, GIF, ICO).
#include "IObjRef.h"

#include <windows.h>

#include <vector>

namespace Gdiplus { class Bitmap; }

namespace SOUI {

class SBitmap : public TObjRefImpl<IObjRef>
{
public:
    // Decodes an encoded image; null when GDI+ cannot read it.
    static SBitmap* FromMemory(const void* data, size_t size);
    // A cleared (transparent) image of the given size.
    static SBitmap* Create(int cx, int cy);

    int Width() const { return m_cx; }
    int Height() const { return m_cy; }
    SIZE Size() const { return SIZE{m_cx, m_cy}; }
    // Premultiplied BGRA pixels, rows top to bottom.
    DWORD* Bits() { return m_pixels.data(); }
    const DWORD* Bits() const { return m_pixels.data(); }
    DWORD PixelAt(int x, int y) const;
    Gdiplus::Bitmap* GdipBitmap() const { return m_pGdip; }

private:
    SBitmap(int cx, int cy);
    ~SBitmap() override;

    int m_cx, m_cy;
    std::vector<DWORD> m_pixels;
    Gdiplus::Bitmap* m_pGdip;
};

} // namespace SOUI
