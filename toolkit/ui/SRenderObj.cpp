/*
 * Measures text for SFont outside of painting on a per-thread memory DC. Each call selects the
 * font into that DC, queries GDI and selects the previous object back.
 */
#include "SRenderObj.h"

namespace SOUI {

namespace {
// One memory DC per thread for measuring text outside of painting.
HDC MeasureDC()
{
    // The DC is created on a thread's first use and deleted when that thread exits.
    static thread_local struct Holder
    {
        HDC hdc = CreateCompatibleDC(nullptr);
        ~Holder()
        {
            if (hdc) DeleteDC(hdc);
        }
    } holder;
    return holder.hdc;
}
} // namespace

SFont::SFont(const LOGFONTW& lf) : m_lf(lf), m_hFont(CreateFontIndirectW(&lf)) {}

SFont::~SFont()
{
    if (m_hFont) DeleteObject(m_hFont);
}

int SFont::TextHeight() const
{
    HDC hdc = MeasureDC();
    HGDIOBJ old = SelectObject(hdc, m_hFont);
    TEXTMETRICW tm = {};
    GetTextMetricsW(hdc, &tm);
    SelectObject(hdc, old);
    return tm.tmHeight;
}

SIZE SFont::MeasureText(LPCWSTR text, int len, UINT format, int maxWidth) const
{
    SIZE sz = {0, 0};
    HDC hdc = MeasureDC();
    HGDIOBJ old = SelectObject(hdc, m_hFont);
    // A negative length means the text is NUL-terminated, and null text measures as empty.
    if (len < 0) len = text ? lstrlenW(text) : 0;
    RECT rc = {0, 0, (format & DT_WORDBREAK) && maxWidth > 0 ? maxWidth : 0x7fff, 0};
    // Empty text still reports one line's height with zero width.
    if (len == 0)
    {
        TEXTMETRICW tm = {};
        GetTextMetricsW(hdc, &tm);
        sz.cy = tm.tmHeight;
    }
    else
    {
        // Alignment and ellipsis flags are stripped so they do not shape the calculated rectangle.
        // Only layout flags such as word breaking remain.
        DrawTextW(hdc, text, len, &rc, (format & ~(DT_CENTER | DT_RIGHT | DT_VCENTER | DT_BOTTOM | DT_END_ELLIPSIS |
                                                    DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS)) |
                                           DT_CALCRECT);
        sz.cx = rc.right - rc.left;
        sz.cy = rc.bottom - rc.top;
    }
    SelectObject(hdc, old);
    return sz;
}

} // namespace SOUI
