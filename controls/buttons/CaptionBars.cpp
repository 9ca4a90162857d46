/*
 * Reads the caption-bar attributes and draws one or more horizontal bars in the glyph colour.
 */
#include "buttons/CaptionBars.h"

#include "SAttrParse.h"
#include "common/ScaleToPixels.h"

namespace SOUI {

// Names match case-insensitively; an unmatched name returns false and leaves *pCode untouched.
bool ApplyCaptionBarAttribute(CaptionBarStyle& style, const SStringW& name, const SStringW& value, HRESULT* pCode)
{
    if (_wcsicmp(name, L"borderSize") == 0) {
        style.nBorderSize = SAttrParse::Int(value);
        *pCode = S_FALSE;
        return true;
    }
    if (_wcsicmp(name, L"hoverColor") == 0) {
        if (value.IsEmpty()) {
            *pCode = E_FAIL;
        } else {
            style.crHover = SAttrParse::Color(value);
            *pCode = S_FALSE;
        }
        return true;
    }
    return false;
}

void DrawCaptionBars(IRenderTarget* pRT, const RECT& rc, int nScale, const CaptionBarStyle& style, COLORREF crGlyph,
                     int count)
{
    const int t = ScaleToPixels(style.nBorderSize, nScale);
    // The gap between bars: a height of 30 with t = 2 gives (30 - 6) / 3 = 8, so three bars start
    // 8, 18 and 28 below the top.
    const int g = (rc.bottom - rc.top - 3 * t) / 3;
    SAutoRefPtr<IBrush> brush;
    pRT->CreateSolidColorBrush(crGlyph, (IBrush**)&brush);
    pRT->SelectObject(brush);
    // A single bar sits g above the bottom, from bottom - 8 to bottom - 6 in that example.
    if (count == 1) {
        RECT bar = {rc.left, rc.bottom - g, rc.right, rc.bottom - g + t};
        pRT->FillRectangle(&bar);
        return;
    }
    for (int k = 0; k < count; ++k) {
        const int top = rc.top + g + k * (g + t);
        RECT bar = {rc.left, top, rc.right, top + t};
        pRT->FillRectangle(&bar);
    }
}

} // namespace SOUI
