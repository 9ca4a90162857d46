#include "shapes/CSuperSampleDC.h"

#include <climits>
#include <new>

namespace SOUI {

namespace {

// Puts the device context's first bitmap back, deletes the context and then the bitmap, and
// clears the three handles; any of them may be missing.
void FreeSurface(HDC& hdc, HBITMAP& hBitmap, HGDIOBJ& hOld)
{
    if (hdc)
    {
        if (hOld) SelectObject(hdc, hOld);
        DeleteDC(hdc);
    }
    if (hBitmap) DeleteObject(hBitmap);
    hdc = nullptr;
    hBitmap = nullptr;
    hOld = nullptr;
}

// a x b when the product fits `limit`, else 0.
size_t CheckedProduct(size_t a, size_t b, size_t limit)
{
    if (a == 0 || b == 0 || a > limit / b) return 0;
    return a * b;
}

} // namespace

CSuperSampleDC::CSuperSampleDC()
    : m_rcTarget{0, 0, 0, 0}, m_hOldBitmap(nullptr), m_hBitmap(nullptr), m_hDC(nullptr), m_hSuperDC(nullptr),
      m_hSuperBitmap(nullptr), m_hOldSuperBitmap(nullptr), m_nWidth(0), m_nHeight(0), m_nSuperWidth(0),
      m_nSuperHeight(0), m_nFactor(4), m_pSuperBits(nullptr), m_pBits(nullptr)
{
}

CSuperSampleDC::~CSuperSampleDC()
{
    Release();
}

HBITMAP CSuperSampleDC::CreateDib32(HDC hdcRef, int nWidth, int nHeight, void** ppBits)
{
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = nWidth;
    bmi.bmiHeader.biHeight = -nHeight; // top-down
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP h = CreateDIBSection(hdcRef, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (ppBits) *ppBits = h ? bits : nullptr;
    return h;
}

BOOL CSuperSampleDC::Create(int nFactor, const RECT& rcTarget)
{
    Release();
    m_rcTarget = rcTarget;
    m_nFactor = nFactor;
    // Sizes are checked before anything is made: W, H > 0, N >= 1, and N W, N H and the byte
    // counts within what GDI and memory can take.
    const long long w = (long long)rcTarget.right - rcTarget.left, h = (long long)rcTarget.bottom - rcTarget.top;
    if (w <= 0 || h <= 0 || nFactor < 1 || w > INT_MAX || h > INT_MAX) return FALSE;
    const size_t W = (size_t)w, H = (size_t)h, N = (size_t)nFactor;
    const size_t NW = CheckedProduct(N, W, INT_MAX), NH = CheckedProduct(N, H, INT_MAX);
    const size_t rowBytes = CheckedProduct(NW, 4, INT_MAX);
    const size_t superBytes = CheckedProduct(rowBytes, NH, INT_MAX);
    if (!NW || !NH || !rowBytes || !superBytes) return FALSE; // the target bytes are fewer
    m_nWidth = W, m_nHeight = H, m_nSuperWidth = NW, m_nSuperHeight = NH;

    HDC screen = GetDC(nullptr);
    m_hDC = CreateCompatibleDC(screen);
    m_hBitmap = CreateDib32(screen, (int)W, (int)H, nullptr);
    if (m_hDC && m_hBitmap)
    {
        m_hOldBitmap = SelectObject(m_hDC, m_hBitmap);
        m_hSuperDC = CreateCompatibleDC(screen);
        m_hSuperBitmap = CreateDib32(screen, (int)NW, (int)NH, nullptr);
        if (m_hSuperDC && m_hSuperBitmap) m_hOldSuperBitmap = SelectObject(m_hSuperDC, m_hSuperBitmap);
    }
    ReleaseDC(nullptr, screen);
    if (IsReady())
    {
        m_pBits = new (std::nothrow) unsigned char[W * H * 4];
        m_pSuperBits = new (std::nothrow) unsigned char[superBytes];
    }
    if (!IsReady() || !m_pBits || !m_pSuperBits)
    {
        Release();
        return FALSE;
    }
    return TRUE;
}

int CSuperSampleDC::DownSample()
{
    if (!IsReady() || !m_pBits || !m_pSuperBits) return 0;
    const size_t W = m_nWidth, H = m_nHeight, N = (size_t)m_nFactor, NW = m_nSuperWidth;
    const size_t targetBytes = W * H * 4, superBytes = NW * m_nSuperHeight * 4;
    GdiFlush(); // what GDI drew must be in the bitmaps before they are read
    if (GetBitmapBits(m_hSuperBitmap, (LONG)superBytes, m_pSuperBits) != (LONG)superBytes) return 0;
    if (GetBitmapBits(m_hBitmap, (LONG)targetBytes, m_pBits) != (LONG)targetBytes) return 0;
    const size_t area = N * N;
    for (size_t y = 0; y < H; ++y)
        for (size_t x = 0; x < W; ++x)
        {
            unsigned long long sum[3] = {0, 0, 0}; // up to 255 N², beyond 32 bits for a large N
            for (size_t sy = y * N; sy < y * N + N; ++sy)
            {
                const unsigned char* p = m_pSuperBits + (sy * NW + x * N) * 4;
                for (size_t sx = 0; sx < N; ++sx, p += 4)
                {
                    sum[0] += p[0];
                    sum[1] += p[1];
                    sum[2] += p[2];
                }
            }
            unsigned char* out = m_pBits + (y * W + x) * 4;
            for (int c = 0; c < 3; ++c) out[c] = (unsigned char)(sum[c] / area); // out[3] stays
        }
    return (int)SetBitmapBits(m_hBitmap, (DWORD)targetBytes, m_pBits);
}

void CSuperSampleDC::Release()
{
    FreeSurface(m_hDC, m_hBitmap, m_hOldBitmap);
    FreeSurface(m_hSuperDC, m_hSuperBitmap, m_hOldSuperBitmap);
    delete[] m_pBits;
    delete[] m_pSuperBits;
    m_pBits = m_pSuperBits = nullptr;
    m_nWidth = m_nHeight = m_nSuperWidth = m_nSuperHeight = 0;
}

} // namespace SOUI
