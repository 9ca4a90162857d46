#pragma once
// A drawing aid for smooth edges with plain GDI: draw a figure at N times its size into the
// supersampled memory device context, then DownSample averages every N x N block of it (a box
// filter) into the target-size memory device context, from which the result is copied.
#include <windows.h>

#include <cstddef>

namespace SOUI {

class CSuperSampleDC
{
public:
    CSuperSampleDC();
    ~CSuperSampleDC();
    CSuperSampleDC(const CSuperSampleDC&) = delete;
    CSuperSampleDC& operator=(const CSuperSampleDC&) = delete;

    // Makes both device contexts, bitmaps and pixel copies for the target rectangle at the
    // factor, releasing what an earlier Create made. FALSE, with nothing usable, when the
    // rectangle is empty, the factor is below 1, the sizes do not fit, or GDI or memory fails.
    BOOL Create(int nFactor, const RECT& rcTarget);
    // Averages the supersampled picture into the target bitmap: target pixel (x, y) takes the
    // mean of the blue, green and red bytes of supersampled pixels Nx..Nx+N-1, Ny..Ny+N-1
    // (truncated); its fourth byte keeps its value. Returns the bytes written back, 0 when the
    // surface is not ready or GDI fails.
    int DownSample();
    // Frees everything; Create may follow.
    void Release();

    BOOL IsReady() const { return m_hSuperDC && m_hSuperBitmap && m_hDC && m_hBitmap; }
    HDC GetSuperDC() const { return m_hSuperDC; }   // draw here, N times the size
    HDC GetTargetDC() const { return m_hDC; }       // the result, target size
    HBITMAP GetSuperBitmap() const { return m_hSuperBitmap; }
    HBITMAP GetTargetBitmap() const { return m_hBitmap; }
    const RECT& GetTargetRect() const { return m_rcTarget; }
    int GetFactor() const { return m_nFactor; }

    // A top-down 32-bit DIB section of the size (null when it cannot be made); *ppBits receives
    // its pixel memory when given.
    static HBITMAP CreateDib32(HDC hdcRef, int nWidth, int nHeight, void** ppBits);

private:
    RECT m_rcTarget;
    HGDIOBJ m_hOldBitmap;
    HBITMAP m_hBitmap;
    HDC m_hDC;
    HDC m_hSuperDC;
    HBITMAP m_hSuperBitmap;
    HGDIOBJ m_hOldSuperBitmap;
    size_t m_nWidth;
    size_t m_nHeight;
    size_t m_nSuperWidth;
    size_t m_nSuperHeight;
    int m_nFactor;
    unsigned char* m_pSuperBits; // copy of the supersampled pixels
    unsigned char* m_pBits;      // copy of the target pixels
};

} // namespace SOUI
