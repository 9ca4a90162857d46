/*
 * Implements the render target over a top-down 32-bit DIB section that is selected into a memory
 * DC and wrapped, without copying, by a premultiplied GDI+ bitmap. GDI and GDI+ therefore write
 * the same pixels, and every switch from GDI+ to GDI or to direct pixel access flushes GDI+ first.
 * Pens, brushes and fonts live in three slots filled by SelectObject. Clipping is a stack of
 * regions whose top is applied to both the Graphics and the DC, and whose bounding box lets
 * drawing that cannot show be skipped. Text goes through GDI on a lent DC, after which GiveBack
 * restores the alpha that GDI does not write.
 */
#include "IRenderTarget.h"
#include "SAttrParse.h"
#include "SBitmap.h"

#include <objidl.h>
#include <gdiplus.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace SOUI {

namespace {

// Alpha sits in the top byte of the COLORREF, the same byte GetAValue reads; the other three bytes
// map to red, green and blue.
Gdiplus::Color ToGdip(COLORREF cr)
{
    return Gdiplus::Color((BYTE)(cr >> 24), GetRValue(cr), GetGValue(cr), GetBValue(cr));
}

// Null counts as empty, as does any rectangle with zero or negative width or height.
bool IsEmptyRect(const RECT* rc)
{
    return !rc || rc->right <= rc->left || rc->bottom <= rc->top;
}

class SRenderTarget : public TObjRefImpl<IRenderTarget>
{
public:
    // The memory DC must exist before Resize creates the DIB section on it. Text starts out opaque
    // black.
    SRenderTarget(int cx, int cy)
        : m_hdc(CreateCompatibleDC(nullptr)), m_hBmp(nullptr), m_hOldBmp(nullptr), m_pBits(nullptr),
          m_sz{0, 0}, m_pBitmap(nullptr), m_pGraphics(nullptr), m_crText(RGBA(0, 0, 0, 255)), m_hLentDC(nullptr)
    {
        Resize(SIZE{cx, cy});
    }

    // FreeSurface selects the original bitmap back before the DC is deleted, and each clip region
    // still on the stack is freed.
    ~SRenderTarget() override
    {
        FreeSurface();
        for (HRGN h : m_clipStack)
            if (h) DeleteObject(h);
        if (m_hdc) DeleteDC(m_hdc);
    }

    SIZE GetSize() const override { return m_sz; }

    // Sizes below 1 are raised to 1. An unchanged size keeps the surface and its pixels. Any other
    // size rebuilds it cleared to transparent black, losing the old contents, and the clip on the
    // stack is applied again to the new Graphics. On failure the call returns FALSE and no bitmap
    // or Graphics exists.
    BOOL Resize(SIZE sz) override
    {
        if (sz.cx < 1) sz.cx = 1;
        if (sz.cy < 1) sz.cy = 1;
        if (m_hBmp && sz.cx == m_sz.cx && sz.cy == m_sz.cy) return TRUE;
        FreeSurface();
        BITMAPINFO bmi = {};
        bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bmi.bmiHeader.biWidth = sz.cx;
        bmi.bmiHeader.biHeight = -sz.cy; // top-down
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 32;
        bmi.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        m_hBmp = CreateDIBSection(m_hdc, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (!m_hBmp) return FALSE;
        m_pBits = static_cast<DWORD*>(bits);
        m_sz = sz;
        memset(m_pBits, 0, size_t(sz.cx) * sz.cy * 4);
        m_hOldBmp = (HBITMAP)::SelectObject(m_hdc, m_hBmp);
        // The GDI+ bitmap shares the DIB's memory, with a stride of cx * 4 bytes, so both APIs see
        // one set of pixels.
        m_pBitmap = new Gdiplus::Bitmap(sz.cx, sz.cy, sz.cx * 4, PixelFormat32bppPARGB, reinterpret_cast<BYTE*>(m_pBits));
        m_pGraphics = new Gdiplus::Graphics(m_pBitmap);
        m_pGraphics->SetPageUnit(Gdiplus::UnitPixel);
        ApplyClip();
        return TRUE;
    }

    // --- objects ---
    HRESULT CreatePen(int style, COLORREF cr, int width, IPen** ppPen) override
    {
        // E_INVALIDARG is returned when there is no out pointer; otherwise the new pen goes to the
        // caller.
        if (!ppPen) return E_INVALIDARG;
        *ppPen = new SPen(style, cr, width);
        return S_OK;
    }
    HRESULT CreateSolidColorBrush(COLORREF cr, IBrush** ppBrush) override
    {
        if (!ppBrush) return E_INVALIDARG;
        *ppBrush = new SBrush(cr);
        return S_OK;
    }
    // The slot is chosen by the object's ObjectType, and an unknown type fails. The previous
    // object is handed out with an extra reference for the caller, while the slot's smart pointer
    // keeps the new one alive.
    HRESULT SelectObject(IRenderObj* pObj, IRenderObj** ppOld) override
    {
        if (!pObj) return E_INVALIDARG;
        SAutoRefPtr<IRenderObj>* slot = Slot(pObj->ObjectType());
        if (!slot) return E_INVALIDARG;
        if (ppOld)
        {
            *ppOld = *slot;
            if (*ppOld) (*ppOld)->AddRef();
        }
        *slot = pObj;
        return S_OK;
    }
    // The object is returned without adding a reference, or null for an unknown type or an empty
    // slot.
    IRenderObj* GetCurrentObject(int objType) override
    {
        SAutoRefPtr<IRenderObj>* slot = Slot(objType);
        return slot ? slot->get() : nullptr;
    }
    COLORREF SetTextColor(COLORREF cr) override
    {
        COLORREF old = m_crText;
        m_crText = cr;
        return old;
    }
    COLORREF GetTextColor() const override { return m_crText; }

    // --- shapes ---
    HRESULT FillSolidRect(const RECT* pRect, COLORREF cr) override
    {
        // An unsmoothed fill covers exactly its pixels: the part inside the clip box is the same.
        RECT rc;
        // Nothing is drawn for an empty rectangle, a fully transparent colour, or a rectangle
        // outside the clip box. The Graphics clip still trims the fill to non-rectangular regions.
        if (IsEmptyRect(pRect) || GetAValue(cr) == 0 || !IntersectRect(&rc, pRect, &m_rcClip)) return S_OK;
        Gdiplus::SolidBrush br(ToGdip(cr));
        m_pGraphics->SetSmoothingMode(Gdiplus::SmoothingModeNone);
        m_pGraphics->FillRectangle(&br, (INT)rc.left, (INT)rc.top, (INT)(rc.right - rc.left), (INT)(rc.bottom - rc.top));
        return S_OK;
    }
    HRESULT FillRectangle(const RECT* pRect) override
    {
        SBrush* br = CurBrush();
        // E_FAIL is returned when no brush is selected.
        return br ? FillSolidRect(pRect, br->GetColor()) : E_FAIL;
    }
    HRESULT DrawRectangle(const RECT* pRect) override
    {
        SPen* pen = CurPen();
        if (!pen || IsEmptyRect(pRect)) return S_OK;
        int w = std::max(1, pen->GetWidth());
        if (pen->GetStyle() == PS_SOLID || pen->GetStyle() == PS_INSIDEFRAME)
        {
            // Solid frames are four exact fills inside the rectangle.
            COLORREF cr = pen->GetColor();
            RECT r = *pRect;
            // Example: rectangle 0,0,10,10 with w = 2 gives top 0..2 and bottom 8..10 across the
            // full width, and left 0..2 and right 8..10 between y 2 and 8. The bands never
            // overlap, so a translucent colour is not doubled at the corners. The min/max calls
            // keep them inside when w exceeds half the size.
            RECT top = {r.left, r.top, r.right, std::min(r.bottom, r.top + w)};
            RECT bottom = {r.left, std::max(r.top, r.bottom - w), r.right, r.bottom};
            RECT left = {r.left, top.bottom, std::min(r.right, r.left + w), bottom.top};
            RECT right = {std::max(r.left, r.right - w), top.bottom, r.right, bottom.top};
            FillSolidRect(&top, cr);
            FillSolidRect(&bottom, cr);
            FillSolidRect(&left, cr);
            FillSolidRect(&right, cr);
            return S_OK;
        }
        if (!Touches(*pRect, 1)) return S_OK;
        std::unique_ptr<Gdiplus::Pen> gp(MakePen(pen));
        if (!gp) return S_OK;
        m_pGraphics->SetSmoothingMode(Gdiplus::SmoothingModeNone);
        float half = w / 2.0f;
        // The offsets place a stroke of width w inside pRect. With w = 1 on 0..10 the outline runs
        // from 0 with a width of 9.
        m_pGraphics->DrawRectangle(gp.get(), pRect->left + half - 0.5f, pRect->top + half - 0.5f,
                                   (pRect->right - pRect->left) - (float)w, (pRect->bottom - pRect->top) - (float)w);
        return S_OK;
    }
    // Each radius is limited to half the width or height. A radius of 0 or less yields a plain
    // rectangle; otherwise four quarter arcs run clockwise from the top-left corner.
    static void RoundRectPath(Gdiplus::GraphicsPath& path, float l, float t, float r, float b, float rx, float ry)
    {
        rx = std::min(rx, (r - l) / 2);
        ry = std::min(ry, (b - t) / 2);
        if (rx <= 0 || ry <= 0)
        {
            path.AddRectangle(Gdiplus::RectF(l, t, r - l, b - t));
            return;
        }
        path.AddArc(l, t, 2 * rx, 2 * ry, 180, 90);
        path.AddArc(r - 2 * rx, t, 2 * rx, 2 * ry, 270, 90);
        path.AddArc(r - 2 * rx, b - 2 * ry, 2 * rx, 2 * ry, 0, 90);
        path.AddArc(l, b - 2 * ry, 2 * rx, 2 * ry, 90, 90);
        path.CloseFigure();
    }
    // pt gives the corner radii in x and y. The edges are antialiased.
    HRESULT FillRoundRect(const RECT* pRect, POINT pt) override
    {
        SBrush* br = CurBrush();
        if (!br || IsEmptyRect(pRect) || GetAValue(br->GetColor()) == 0 || !Touches(*pRect, 1)) return S_OK;
        Gdiplus::GraphicsPath path;
        RoundRectPath(path, (float)pRect->left, (float)pRect->top, (float)pRect->right, (float)pRect->bottom, (float)pt.x,
                      (float)pt.y);
        Gdiplus::SolidBrush gb(ToGdip(br->GetColor()));
        m_pGraphics->SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
        m_pGraphics->FillPath(&gb, &path);
        return S_OK;
    }
    HRESULT DrawRoundRect(const RECT* pRect, POINT pt) override
    {
        SPen* pen = CurPen();
        if (!pen || IsEmptyRect(pRect) || !Touches(*pRect, 1)) return S_OK;
        std::unique_ptr<Gdiplus::Pen> gp(MakePen(pen));
        if (!gp) return S_OK;
        float half = std::max(1, pen->GetWidth()) / 2.0f;
        Gdiplus::GraphicsPath path;
        // The path is inset by half the pen width so the stroke stays inside pRect.
        RoundRectPath(path, pRect->left + half, pRect->top + half, pRect->right - half, pRect->bottom - half, (float)pt.x,
                      (float)pt.y);
        m_pGraphics->SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
        m_pGraphics->DrawPath(gp.get(), &path);
        return S_OK;
    }
    HRESULT FillEllipse(const RECT* pRect) override
    {
        SBrush* br = CurBrush();
        // Fully transparent brushes and ellipses that cannot reach the clip are skipped.
        if (!br || IsEmptyRect(pRect) || GetAValue(br->GetColor()) == 0 || !Touches(*pRect, 1)) return S_OK;
        Gdiplus::SolidBrush gb(ToGdip(br->GetColor()));
        m_pGraphics->SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
        m_pGraphics->FillEllipse(&gb, (float)pRect->left, (float)pRect->top, (float)(pRect->right - pRect->left),
                                 (float)(pRect->bottom - pRect->top));
        return S_OK;
    }
    HRESULT DrawEllipse(const RECT* pRect) override
    {
        SPen* pen = CurPen();
        if (!pen || IsEmptyRect(pRect) || !Touches(*pRect, 1)) return S_OK;
        std::unique_ptr<Gdiplus::Pen> gp(MakePen(pen));
        if (!gp) return S_OK;
        float half = std::max(1, pen->GetWidth()) / 2.0f;
        m_pGraphics->SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
        // The ellipse is inset by half the pen width on every side so the stroke stays inside
        // pRect.
        m_pGraphics->DrawEllipse(gp.get(), pRect->left + half, pRect->top + half, (pRect->right - pRect->left) - 2 * half,
                                 (pRect->bottom - pRect->top) - 2 * half);
        return S_OK;
    }
    HRESULT DrawLines(const POINT* pts, size_t nCount) override
    {
        SPen* pen = CurPen();
        // Fewer than two points draw nothing.
        if (!pen || !pts || nCount < 2) return S_OK;
        std::unique_ptr<Gdiplus::Pen> gp(MakePen(pen));
        if (!gp) return S_OK;
        std::vector<Gdiplus::PointF> p(nCount);
        bool straight = true;
        RECT bounds = {pts[0].x, pts[0].y, pts[0].x, pts[0].y};
        for (size_t i = 0; i < nCount; ++i)
        {
            p[i] = Gdiplus::PointF((float)pts[i].x, (float)pts[i].y);
            // A segment counts as straight when it keeps either its x or its y.
            if (i && pts[i].x != pts[i - 1].x && pts[i].y != pts[i - 1].y) straight = false;
            bounds.left = std::min(bounds.left, pts[i].x);
            bounds.top = std::min(bounds.top, pts[i].y);
            // The +1 makes the exclusive bounds cover the last point's pixel.
            bounds.right = std::max(bounds.right, pts[i].x + 1);
            bounds.bottom = std::max(bounds.bottom, pts[i].y + 1);
        }
        // Mitred joins reach up to the miter limit (10) times half the pen's width from a point.
        if (!Touches(bounds, 5 * std::max(1, pen->GetWidth()) + 2)) return S_OK;
        // Axis-aligned lines stay crisp; slanted ones are smoothed.
        m_pGraphics->SetSmoothingMode(straight ? Gdiplus::SmoothingModeNone : Gdiplus::SmoothingModeAntiAlias);
        m_pGraphics->DrawLines(gp.get(), p.data(), (INT)nCount);
        return S_OK;
    }
    // Pixels are replaced rather than blended, so a transparent colour clears them. GDI+ is
    // flushed first so pending drawing cannot land on top afterwards.
    HRESULT ClearRect(const RECT* pRect, COLORREF cr) override
    {
        RECT rc;
        RECT all = {0, 0, m_sz.cx, m_sz.cy};
        if (!pRect || !IntersectRect(&rc, pRect, &all)) return S_OK;
        if (!IntersectRect(&rc, &rc, &m_rcClip)) return S_OK;
        m_pGraphics->Flush(Gdiplus::FlushIntentionSync);
        BYTE a = GetAValue(cr);
        // The colour is premultiplied: alpha 128 with red 255 stores red 255 * 128 / 255 = 128.
        DWORD px = ((DWORD)a << 24) | ((DWORD)(GetRValue(cr) * a / 255) << 16) | ((DWORD)(GetGValue(cr) * a / 255) << 8) |
                   (DWORD)(GetBValue(cr) * a / 255);
        // Only the pixels inside the actual clip region are written, rectangle by rectangle.
        for (const RECT& part : ClipRects(rc))
            for (int y = part.top; y < part.bottom; ++y)
                std::fill_n(&m_pBits[size_t(y) * m_sz.cx + part.left], part.right - part.left, px);
        return S_OK;
    }

    // --- text ---
    HRESULT DrawText(LPCWSTR text, int len, RECT* pRect, UINT format) override
    {
        if (!text || !pRect) return E_INVALIDARG;
        if (len < 0) len = lstrlenW(text);
        // Measuring uses the selected font and the width of pRect as the wrapping limit. Only
        // right and bottom are changed, and E_FAIL is returned when no font is selected.
        if (format & DT_CALCRECT)
        {
            SFont* font = CurFont();
            if (!font) return E_FAIL;
            int maxW = pRect->right - pRect->left;
            SIZE sz = font->MeasureText(text, len, format, maxW);
            pRect->right = pRect->left + sz.cx;
            pRect->bottom = pRect->top + sz.cy;
            return S_OK;
        }
        if (len == 0 || GetAValue(m_crText) == 0 || IsEmptyRect(pRect)) return S_OK;
        RECT box;
        RECT clip;
        GetClipBox(&clip);
        // Text may be drawn a little outside its rectangle (overhang); repair a margin too.
        RECT grown = {pRect->left - 4, pRect->top - 4, pRect->right + 4, pRect->bottom + 4};
        if (!IntersectRect(&box, &grown, &clip)) return S_OK;
        // GDI draws with the opaque colour, and GiveBack then applies the text colour's alpha to
        // the changed pixels.
        HDC hdc = Lend(box);
        ::SetTextColor(hdc, RGB(GetRValue(m_crText), GetGValue(m_crText), GetBValue(m_crText)));
        ::DrawTextW(hdc, text, len, pRect, format);
        GiveBack(GetAValue(m_crText));
        return S_OK;
    }
    // Single-line measurement with the selected font; E_FAIL is returned when there is no font or
    // no output pointer.
    HRESULT MeasureText(LPCWSTR text, int len, SIZE* psz) override
    {
        SFont* font = CurFont();
        if (!font || !psz) return E_FAIL;
        *psz = font->MeasureText(text, len, DT_SINGLELINE);
        return S_OK;
    }

    // --- bitmaps ---
    void DrawPart(SBitmap* pBmp, const RECT& dst, const RECT& src, UINT mode, BYTE alpha)
    {
        int dw = dst.right - dst.left, dh = dst.bottom - dst.top;
        int sw = src.right - src.left, sh = src.bottom - src.top;
        if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0 || !Touches(dst)) return;
        Gdiplus::ImageAttributes attr;
        if (alpha != 0xFF)
        {
            Gdiplus::ColorMatrix cm = {{{1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}, {0, 0, 1, 0, 0}, {0, 0, 0, alpha / 255.0f, 0}, {0, 0, 0, 0, 1}}};
            attr.SetColorMatrix(&cm);
        }
        if (mode == EM_TILE && (dw != sw || dh != sh))
        {
            Gdiplus::TextureBrush tb(pBmp->GdipBitmap(), Gdiplus::WrapModeTile,
                                     Gdiplus::Rect(src.left, src.top, sw, sh));
            tb.TranslateTransform((float)dst.left, (float)dst.top);
            m_pGraphics->SetSmoothingMode(Gdiplus::SmoothingModeNone);
            m_pGraphics->FillRectangle(&tb, (INT)dst.left, (INT)dst.top, dw, dh);
            return;
        }
        // With the flipped wrap mode, samples taken at the edges mirror the image instead of
        // reading transparent pixels.
        attr.SetWrapMode(Gdiplus::WrapModeTileFlipXY);
        // Drawn unscaled: the image's pixels from (x, y) to the rectangle "to".
        Gdiplus::Bitmap* image = pBmp->GdipBitmap();
        RECT to = dst;
        int x = src.left, y = src.top;
        std::unique_ptr<Gdiplus::Bitmap> stretched;
        if (dw != sw || dh != sh)
        {
            IntersectRect(&to, &dst, &m_rcClip);
            stretched = Stretched(pBmp, src, dst, to);
            if (!stretched) return;
            image = stretched.get();
            x = y = 0;
        }
        const int w = to.right - to.left, h = to.bottom - to.top;
        // Nearest-neighbour sampling with a half-pixel offset makes each destination pixel take
        // exactly one source pixel.
        m_pGraphics->SetInterpolationMode(Gdiplus::InterpolationModeNearestNeighbor);
        m_pGraphics->SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
        m_pGraphics->DrawImage(image, Gdiplus::Rect(to.left, to.top, w, h), x, y, w, h, Gdiplus::UnitPixel, &attr);
        m_pGraphics->SetPixelOffsetMode(Gdiplus::PixelOffsetModeDefault);
    }
    // The part visible of a part of an image stretched to dst, as a picture of its own; null when
    // the part lies outside the image. Wine's GDI+ maps every destination pixel back into the
    // source in single precision and leaves the pixel empty when its point falls outside the
    // source part; the first column and row map exactly onto the part's edge, so there rounding
    // alone decided whether they were drawn: about every other stretch lost its first column or
    // row, and the 32-bit and the 64-bit build lost different ones. Drawn from a bitmap that starts
    // at the part into one that starts at the visible part, the first column and row map onto 0
    // exactly, or lie a whole pixel inside; the picture is then drawn unscaled, which is exact.
    static std::unique_ptr<Gdiplus::Bitmap> Stretched(SBitmap* pBmp, const RECT& src, const RECT& dst,
                                                      const RECT& visible)
    {
        const RECT img = {0, 0, pBmp->Width(), pBmp->Height()};
        RECT part;
        if (!IntersectRect(&part, &src, &img)) return nullptr;
        // The bitmap views the image's own pixels starting at the part, with the full image width
        // as its stride.
        Gdiplus::Bitmap from(part.right - part.left, part.bottom - part.top, pBmp->Width() * 4, PixelFormat32bppPARGB,
                             reinterpret_cast<BYTE*>(pBmp->Bits() + part.top * pBmp->Width() + part.left));
        std::unique_ptr<Gdiplus::Bitmap> to(
            new Gdiplus::Bitmap(visible.right - visible.left, visible.bottom - visible.top, PixelFormat32bppPARGB));
        if (from.GetLastStatus() != Gdiplus::Ok || to->GetLastStatus() != Gdiplus::Ok) return nullptr;
        Gdiplus::ImageAttributes wrap;
        wrap.SetWrapMode(Gdiplus::WrapModeTileFlipXY);
        {
            Gdiplus::Graphics g(to.get());
            // Source-copy writes the scaled pixels as they are, rather than blending them onto the
            // new bitmap.
            g.SetCompositingMode(Gdiplus::CompositingModeSourceCopy);
            g.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBilinear);
            g.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
            // Shifting dst by -visible puts the visible part at 0,0 of the result.
            g.DrawImage(&from,
                        Gdiplus::Rect(dst.left - visible.left, dst.top - visible.top, dst.right - dst.left,
                                      dst.bottom - dst.top),
                        0, 0, part.right - part.left, part.bottom - part.top, Gdiplus::UnitPixel, &wrap);
        }
        // The Graphics in the block above is destroyed before the bitmap is returned.
        return to;
    }
    HRESULT DrawBitmap(const RECT* pRcDest, SBitmap* pBmp, int xSrc, int ySrc, BYTE alpha) override
    {
        if (!pBmp || IsEmptyRect(pRcDest)) return E_INVALIDARG;
        // The source is as large as the destination, starting at xSrc,ySrc. It is cut to the
        // image, and the destination shrinks to match, so this path never scales. Example: a 50x50
        // image drawn into a 100-wide area from xSrc 10 copies the columns 10..50 into the first
        // 40 pixels.
        RECT src = {xSrc, ySrc, xSrc + (pRcDest->right - pRcDest->left), ySrc + (pRcDest->bottom - pRcDest->top)};
        RECT img = {0, 0, pBmp->Width(), pBmp->Height()};
        IntersectRect(&src, &src, &img);
        RECT dst = {pRcDest->left, pRcDest->top, pRcDest->left + (src.right - src.left), pRcDest->top + (src.bottom - src.top)};
        DrawPart(pBmp, dst, src, EM_STRETCH, alpha);
        return S_OK;
    }
    HRESULT DrawBitmapEx(const RECT* pRcDest, SBitmap* pBmp, const RECT* pRcSrc, UINT expandMode, BYTE alpha) override
    {
        if (!pBmp || IsEmptyRect(pRcDest) || !pRcSrc) return E_INVALIDARG;
        DrawPart(pBmp, *pRcDest, *pRcSrc, expandMode, alpha);
        return S_OK;
    }
    // pM holds the source margins and pDstM the destination margins, which default to pM.
    HRESULT DrawBitmap9Patch(const RECT* pRcDest, SBitmap* pBmp, const RECT* pRcSrc, const RECT* pM, UINT expandMode,
                             BYTE alpha, const RECT* pDstM) override
    {
        if (!pBmp || IsEmptyRect(pRcDest) || !pRcSrc || !pM) return E_INVALIDARG;
        const RECT& d = *pRcDest;
        const RECT& s = *pRcSrc;
        // Margins larger than the destination shrink in proportion.
        const RECT& dm = pDstM ? *pDstM : *pM;
        int ml = dm.left, mr = dm.right, mt = dm.top, mb = dm.bottom;
        int dw = d.right - d.left, dh = d.bottom - d.top;
        if (ml + mr > dw && ml + mr > 0)
        {
            // Example: margins of 10 and 10 on a 15 px width give ml = 10 * 15 / 20 = 7 and mr =
            // 8.
            ml = ml * dw / (ml + mr);
            mr = dw - ml;
        }
        if (mt + mb > dh && mt + mb > 0)
        {
            mt = mt * dh / (mt + mb);
            mb = dh - mt;
        }
        int xs[4] = {s.left, s.left + pM->left, s.right - pM->right, s.right};
        int ys[4] = {s.top, s.top + pM->top, s.bottom - pM->bottom, s.bottom};
        int xd[4] = {d.left, d.left + ml, d.right - mr, d.right};
        int yd[4] = {d.top, d.top + mt, d.bottom - mb, d.bottom};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
            {
                RECT rs = {xs[c], ys[r], xs[c + 1], ys[r + 1]};
                RECT rd = {xd[c], yd[r], xd[c + 1], yd[r + 1]};
                // The corners are always stretched. The edges and the centre, where row or column
                // is 1, use expandMode.
                DrawPart(pBmp, rd, rs, (r == 1 || c == 1) ? expandMode : (UINT)EM_STRETCH, alpha);
            }
        return S_OK;
    }
    HRESULT AlphaBlendFrom(const RECT* pRcDest, IRenderTarget* pSrc, int xSrc, int ySrc, BYTE alpha) override
    {
        if (!pSrc || IsEmptyRect(pRcDest)) return E_INVALIDARG;
        if (!Touches(*pRcDest)) return S_OK;
        // This target's GDI+ work is flushed before GDI reads or writes its pixels. GetPresentDC
        // flushes the source likewise. The copy is unscaled and per-pixel alpha is combined with
        // the constant alpha. GdiFlush finishes the blend before GDI+ touches the bits again.
        m_pGraphics->Flush(Gdiplus::FlushIntentionSync);
        HDC src = pSrc->GetPresentDC();
        BLENDFUNCTION bf = {AC_SRC_OVER, 0, alpha, AC_SRC_ALPHA};
        GdiAlphaBlend(m_hdc, pRcDest->left, pRcDest->top, pRcDest->right - pRcDest->left, pRcDest->bottom - pRcDest->top,
                      src, xSrc, ySrc, pRcDest->right - pRcDest->left, pRcDest->bottom - pRcDest->top, bf);
        GdiFlush();
        return S_OK;
    }

    // --- clipping ---
    HRESULT PushClipRect(const RECT* pRect, UINT mode) override
    {
        if (!pRect) return E_INVALIDARG;
        HRGN h = CreateRectRgnIndirect(pRect);
        HRESULT hr = PushClipRegion(h, mode);
        // PushClipRegion combines the region into a new one, so the temporary region can be freed
        // here.
        DeleteObject(h);
        return hr;
    }
    // The new top of the stack is the current clip combined with hRgn by mode; the caller keeps
    // hRgn. With an empty stack, AND, COPY and OR take hRgn as it is, while other modes combine
    // the whole surface with it. Each push needs a matching PopClip.
    HRESULT PushClipRegion(HRGN hRgn, UINT mode) override
    {
        if (!hRgn) return E_INVALIDARG;
        HRGN cur = CurrentClip();
        HRGN next = CreateRectRgn(0, 0, 0, 0);
        if (cur) CombineRgn(next, cur, hRgn, (int)mode);
        else if (mode == RGN_AND || mode == RGN_COPY || mode == RGN_OR) CombineRgn(next, hRgn, nullptr, RGN_COPY);
        else
        {
            HRGN all = CreateRectRgn(0, 0, m_sz.cx, m_sz.cy);
            CombineRgn(next, all, hRgn, (int)mode);
            DeleteObject(all);
        }
        m_clipStack.push_back(next);
        ApplyClip();
        return S_OK;
    }
    HRESULT PopClip() override
    {
        // Popping an empty stack fails; otherwise the clip below becomes current again.
        if (m_clipStack.empty()) return E_FAIL;
        DeleteObject(m_clipStack.back());
        m_clipStack.pop_back();
        ApplyClip();
        return S_OK;
    }
    HRESULT GetClipBox(RECT* pRect) override
    {
        // This gives the clip's bounding box within the surface, not the exact region.
        if (!pRect) return E_INVALIDARG;
        *pRect = m_rcClip;
        return S_OK;
    }

    // --- GDI ---
    HDC GetDC(UINT) override
    {
        RECT box;
        GetClipBox(&box);
        return Lend(box);
    }
    void ReleaseDC(HDC hdc) override
    {
        // Any HDC other than the one lent is ignored.
        if (hdc == m_hLentDC) GiveBack(0xFF);
    }
    HDC GetPresentDC() override
    {
        // Both APIs are flushed so the DC's bitmap holds all drawing done so far.
        m_pGraphics->Flush(Gdiplus::FlushIntentionSync);
        GdiFlush();
        return m_hdc;
    }
    const DWORD* GetBits() const override
    {
        // The pixels are premultiplied, with alpha in the top byte of each DWORD.
        m_pGraphics->Flush(Gdiplus::FlushIntentionSync);
        return m_pBits;
    }
    DWORD GetPixel(int x, int y) const override
    {
        // Points outside the surface read as 0.
        if (x < 0 || y < 0 || x >= m_sz.cx || y >= m_sz.cy) return 0;
        return GetBits()[size_t(y) * m_sz.cx + x];
    }

private:
    SAutoRefPtr<IRenderObj>* Slot(int type)
    {
        switch (type)
        {
        case OT_PEN: return std::addressof(m_pen);
        case OT_BRUSH: return std::addressof(m_brush);
        case OT_FONT: return std::addressof(m_font);
        }
        return nullptr;
    }
    // SelectObject files each object under its own ObjectType, so the pen slot only holds objects
    // reporting OT_PEN, and likewise for the other slots.
    SPen* CurPen() { return static_cast<SPen*>(m_pen.get()); }
    SBrush* CurBrush() { return static_cast<SBrush*>(m_brush.get()); }
    SFont* CurFont() { return static_cast<SFont*>(m_font.get()); }

    // A null pen means the stroke should be skipped, for PS_NULL or a transparent colour.
    // Otherwise the caller owns the new pen. Styles without a matching dash draw solid.
    Gdiplus::Pen* MakePen(SPen* pen)
    {
        int style = pen->GetStyle() & PS_STYLE_MASK;
        if (style == PS_NULL || GetAValue(pen->GetColor()) == 0) return nullptr;
        Gdiplus::Pen* gp = new Gdiplus::Pen(ToGdip(pen->GetColor()), (float)std::max(1, pen->GetWidth()));
        switch (style)
        {
        case PS_DASH: gp->SetDashStyle(Gdiplus::DashStyleDash); break;
        case PS_DOT: gp->SetDashStyle(Gdiplus::DashStyleDot); break;
        case PS_DASHDOT: gp->SetDashStyle(Gdiplus::DashStyleDashDot); break;
        case PS_DASHDOTDOT: gp->SetDashStyle(Gdiplus::DashStyleDashDotDot); break;
        default: break;
        }
        return gp;
    }

    // Null means no clip, so the whole surface is drawable.
    HRGN CurrentClip() const { return m_clipStack.empty() ? nullptr : m_clipStack.back(); }
    // Whether something drawn inside rc, or up to margin pixels outside it (pens, smoothing), can
    // show through the clip. Whatever cannot is skipped: GDI+ would do the whole work and clip
    // the result away.
    bool Touches(const RECT& rc, int margin = 0) const
    {
        RECT grown = {rc.left - margin, rc.top - margin, rc.right + margin, rc.bottom + margin}, hit;
        return IntersectRect(&hit, &grown, &m_rcClip) != FALSE;
    }
    // The parts of rc inside the clip, as rectangles that do not overlap.
    std::vector<RECT> ClipRects(const RECT& rc) const
    {
        std::vector<RECT> parts;
        HRGN cur = CurrentClip();
        if (!cur)
        {
            parts.push_back(rc);
            return parts;
        }
        // The first call asks for the size of the region data. If reading it fails, the list stays
        // empty and nothing is cleared.
        DWORD size = GetRegionData(cur, 0, nullptr);
        std::vector<BYTE> buf(size ? size : sizeof(RGNDATAHEADER));
        RGNDATA* data = reinterpret_cast<RGNDATA*>(buf.data());
        if (!size || GetRegionData(cur, size, data) != size) return parts;
        const RECT* rects = reinterpret_cast<const RECT*>(data->Buffer);
        for (DWORD i = 0; i < data->rdh.nCount; ++i)
        {
            RECT part;
            if (IntersectRect(&part, &rects[i], &rc)) parts.push_back(part);
        }
        return parts;
    }
    // m_rcClip becomes the region's bounding box cut to the surface, or the whole surface when
    // there is no clip. The Graphics is skipped when Resize failed to create one. SelectClipRgn
    // copies the region, so the stack keeps ownership, and null removes the DC's clip.
    void ApplyClip()
    {
        HRGN cur = CurrentClip();
        RECT all = {0, 0, m_sz.cx, m_sz.cy};
        m_rcClip = all;
        if (cur)
        {
            ::GetRgnBox(cur, &m_rcClip);
            IntersectRect(&m_rcClip, &m_rcClip, &all);
        }
        if (m_pGraphics)
        {
            if (cur)
            {
                Gdiplus::Region rgn(cur);
                m_pGraphics->SetClip(&rgn, Gdiplus::CombineModeReplace);
            }
            else
                m_pGraphics->ResetClip();
        }
        SelectClipRgn(m_hdc, cur);
    }

    // Lends the memory DC for GDI drawing inside box; GiveBack repairs the alpha of what changed.
    HDC Lend(const RECT& box)
    {
        // GDI+ is flushed so GDI draws over the current pixels. The snapshot of the box lets
        // GiveBack find which pixels GDI changed. The selected font is put into the DC until
        // GiveBack, and the transparent background mode means only the glyphs change pixels.
        m_pGraphics->Flush(Gdiplus::FlushIntentionSync);
        RECT all = {0, 0, m_sz.cx, m_sz.cy};
        IntersectRect(&m_rcLent, &box, &all);
        int w = m_rcLent.right - m_rcLent.left, h = m_rcLent.bottom - m_rcLent.top;
        m_snapshot.resize(size_t(std::max(0, w)) * std::max(0, h));
        for (int y = 0; y < h; ++y)
            memcpy(&m_snapshot[size_t(y) * w], &m_pBits[size_t(m_rcLent.top + y) * m_sz.cx + m_rcLent.left], size_t(w) * 4);
        if (SFont* font = CurFont()) m_hOldFont = (HFONT)::SelectObject(m_hdc, font->GetHFont());
        else m_hOldFont = nullptr;
        ::SetBkMode(m_hdc, TRANSPARENT);
        m_hLentDC = m_hdc;
        return m_hdc;
    }
    void GiveBack(BYTE alpha)
    {
        // GdiFlush makes GDI finish writing before the pixels are compared.
        GdiFlush();
        if (m_hOldFont) ::SelectObject(m_hdc, m_hOldFont);
        m_hOldFont = nullptr;
        m_hLentDC = nullptr;
        int w = m_rcLent.right - m_rcLent.left, h = m_rcLent.bottom - m_rcLent.top;
        for (int y = 0; y < h; ++y)
        {
            DWORD* row = &m_pBits[size_t(m_rcLent.top + y) * m_sz.cx + m_rcLent.left];
            const DWORD* old = &m_snapshot[size_t(y) * w];
            for (int x = 0; x < w; ++x)
            {
                // Pixels equal to the snapshot keep their colour and alpha.
                if (row[x] == old[x]) continue;
                // GDI leaves the alpha byte at 0; what it drew is opaque.
                DWORD drawn = row[x] | 0xFF000000;
                if (alpha == 0xFF)
                    row[x] = drawn;
                else
                {
                    DWORD out = 0;
                    for (int sh = 0; sh < 32; sh += 8)
                    {
                        int d = (drawn >> sh) & 0xFF, o = (old[x] >> sh) & 0xFF;
                        // Each byte, alpha included, is mixed between the old and the drawn pixel.
                        // With alpha 128, over a transparent pixel a drawn byte of 255 becomes 255
                        // * 128 / 255 = 128, a premultiplied half-transparent result.
                        out |= (DWORD)((o * (255 - alpha) + d * alpha) / 255) << sh;
                    }
                    row[x] = out;
                }
            }
        }
    }

    // The Graphics is deleted before the bitmap it draws on. The DIB is deselected from the DC
    // before deletion, since a selected bitmap cannot be deleted. The DC itself stays.
    void FreeSurface()
    {
        delete m_pGraphics;
        m_pGraphics = nullptr;
        delete m_pBitmap;
        m_pBitmap = nullptr;
        if (m_hBmp)
        {
            ::SelectObject(m_hdc, m_hOldBmp);
            DeleteObject(m_hBmp);
            m_hBmp = nullptr;
        }
        m_pBits = nullptr;
    }

    HDC m_hdc;
    HBITMAP m_hBmp, m_hOldBmp;
    // The DIB's pixel memory, which the GDI+ bitmap also draws into; it is null when no surface
    // exists.
    DWORD* m_pBits;
    SIZE m_sz;
    Gdiplus::Bitmap* m_pBitmap;
    Gdiplus::Graphics* m_pGraphics;
    SAutoRefPtr<IRenderObj> m_pen, m_brush, m_font;
    COLORREF m_crText;
    std::vector<HRGN> m_clipStack;
    // Non-null only while the DC is lent through Lend, up to GiveBack.
    HDC m_hLentDC;
    HFONT m_hOldFont = nullptr;
    RECT m_rcLent = {0, 0, 0, 0};
    RECT m_rcClip = {0, 0, 0, 0}; // the bounding box of the clip, within the surface
    // Copies of the lent box's pixels, row by row with the box's width.
    std::vector<DWORD> m_snapshot;
};

} // namespace

// Sizes below 1 become 1, as in Resize.
IRenderTarget* CreateRenderTarget(int cx, int cy)
{
    return new SRenderTarget(cx, cy);
}

} // namespace SOUI
