/*
 * Keeps an image's premultiplied pixels in a vector and wraps that same memory in a GDI+ Bitmap,
 * so GDI+ draws straight from the buffer. FromMemory decodes encoded bytes through an IStream and
 * has GDI+ write the converted pixels directly into a new SBitmap's buffer.
 */
#include "SBitmap.h"

#include <objidl.h>
#include <shlwapi.h>
#include <gdiplus.h>

namespace SOUI {

// The zero-filled buffer is fully transparent. GDI+ draws from this memory, so m_pixels must keep
// its size and address for the object's lifetime.
SBitmap::SBitmap(int cx, int cy) : m_cx(cx), m_cy(cy), m_pixels(size_t(cx) * size_t(cy), 0), m_pGdip(nullptr)
{
    if (cx > 0 && cy > 0)
        m_pGdip = new Gdiplus::Bitmap(cx, cy, cx * 4, PixelFormat32bppPARGB, reinterpret_cast<BYTE*>(m_pixels.data()));
}

SBitmap::~SBitmap()
{
    delete m_pGdip;
}

SBitmap* SBitmap::Create(int cx, int cy)
{
    if (cx <= 0 || cy <= 0) return nullptr;
    return new SBitmap(cx, cy);
}

SBitmap* SBitmap::FromMemory(const void* data, size_t size)
{
    if (!data || !size) return nullptr;
    IStream* stream = SHCreateMemStream(static_cast<const BYTE*>(data), (UINT)size);
    if (!stream) return nullptr;
    SBitmap* result = nullptr;
    {
        // This is scoped so the decoder is destroyed before the stream is released.
        Gdiplus::Bitmap src(stream);
        if (src.GetLastStatus() == Gdiplus::Ok && src.GetWidth() > 0 && src.GetHeight() > 0)
        {
            int cx = (int)src.GetWidth(), cy = (int)src.GetHeight();
            result = new SBitmap(cx, cy);
            Gdiplus::BitmapData bd = {};
            bd.Width = cx;
            bd.Height = cy;
            bd.Stride = cx * 4;
            bd.PixelFormat = PixelFormat32bppPARGB;
            bd.Scan0 = result->m_pixels.data();
            Gdiplus::Rect rc(0, 0, cx, cy);
            // ImageLockModeUserInputBuf makes GDI+ convert into bd.Scan0, the SBitmap's own
            // buffer, and UnlockBits completes the copy.
            if (src.LockBits(&rc, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeUserInputBuf, PixelFormat32bppPARGB, &bd) ==
                Gdiplus::Ok)
                src.UnlockBits(&bd);
            else
            {
                // The destructor is private, so the failed bitmap is freed by dropping its only
                // reference.
                result->Release();
                result = nullptr;
            }
        }
    }
    stream->Release();
    return result;
}

DWORD SBitmap::PixelAt(int x, int y) const
{
    // Coordinates outside the image read as 0, meaning transparent.
    if (x < 0 || y < 0 || x >= m_cx || y >= m_cy) return 0;
    return m_pixels[size_t(y) * m_cx + x];
}

} // namespace SOUI
