/*
 * Implements the extended button. ApplyAttribute reads the edge colour lists, the arrow colours
 * and the arrow offsets. WM_PAINT goes to DrawControl. DrawControl fills the face, draws the
 * optional arrow, then the left, top, right and bottom edges, then the text and the focus mark.
 * Each colour list is indexed by the state word; the right/bottom list is bounds-checked here,
 * while the others go through ColorForState with black passed as the fallback.
 */
#include "buttons/SButtonEx.h"

#include "common/FillArrow.h"
#include "SAttrParse.h"
#include "common/ScaleToPixels.h"

namespace SOUI {

SButtonEx::SButtonEx()
    : m_nBorderSize(2), m_vecBkgndColors{0xFF5F5F5F, 0xFFEEBD6B, 0xFFCD7B00, 0xFF5F5F5F},
      m_vecTopBorderColors{0xFFB7B7B7, 0xFFB7B7B7, 0xFFF4C561, 0xFFB7B7B7}, m_bShowArrow(0),
      m_crArrowBkgnd(0xFFFFFFFF), m_crArrowDisableBkgnd(0xFF7E8080), m_nOffsetRight(5), m_nOffsetBottom(5)
{
}

HRESULT SButtonEx::ApplyAttribute(const SStringW& strName, const SStringW& strValue, BOOL bLoading)
{
    // S_FALSE stays the result code for every name except an arrow colour given an empty value.
    HRESULT hr = S_FALSE;
    if (_wcsicmp(strName, L"borderSize") == 0)
        m_nBorderSize = SAttrParse::Int(strValue);
    else if (_wcsicmp(strName, L"bkgndColor") == 0)
        ParseColorList(strValue, m_vecBkgndColors);
    else if (_wcsicmp(strName, L"leftBorderColor") == 0)
        ParseColorList(strValue, m_vecLeftBorderColors);
    else if (_wcsicmp(strName, L"topBorderColor") == 0)
        ParseColorList(strValue, m_vecTopBorderColors);
    else if (_wcsicmp(strName, L"rightbottomBorderColor") == 0)
        ParseColorList(strValue, m_vecRightBottomBorderColors);
    else if (_wcsicmp(strName, L"showArrow") == 0)
        m_bShowArrow = SAttrParse::Bool(strValue) ? 1 : 0;
    else if (_wcsicmp(strName, L"arrowBkgnd") == 0 || _wcsicmp(strName, L"arrowDisableBkgnd") == 0) {
        // The reference selects the one field that both arrow-colour names share the code for.
        COLORREF& field = _wcsicmp(strName, L"arrowBkgnd") == 0 ? m_crArrowBkgnd : m_crArrowDisableBkgnd;
        // An empty value is refused with E_FAIL and the colour is left unchanged.
        if (strValue.IsEmpty())
            hr = E_FAIL;
        else
            field = SAttrParse::Color(strValue);
    } else if (_wcsicmp(strName, L"offsetRight") == 0)
        m_nOffsetRight = SAttrParse::Int(strValue);
    else if (_wcsicmp(strName, L"offsetBottom") == 0)
        m_nOffsetBottom = SAttrParse::Int(strValue);
    else
        return SButton::ApplyAttribute(strName, strValue, bLoading);
    return CompleteAttribute(strName, strValue, bLoading, hr);
}

BOOL SButtonEx::RouteMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (uMsg != WM_PAINT) return SButton::RouteMessage(uMsg, wParam, lParam, pResult);
    SetMsgHandled(TRUE);
    DrawControl(reinterpret_cast<IRenderTarget*>(wParam));
    if (pResult) *pResult = 0;
    return TRUE;
}

void SButtonEx::DrawControl(IRenderTarget* pRT)
{
    const RECT rc = GetClientRect();
    const int scale = GetScale();
    const DWORD state = GetState();
    const int b = ScaleToPixels(m_nBorderSize, scale);
    const COLORREF black = 0xFF000000;

    // The face stops b pixels short of the right and bottom sides, leaving room for those edges.
    const RECT face = {rc.left, rc.top, rc.right - b, rc.bottom - b};
    pRT->FillSolidRect(&face, ColorForState(m_vecBkgndColors, state, black));
    // The arrow is drawn before the edges, so any edge overlapping it paints over it.
    if (m_bShowArrow) DrawArrow(pRT, rc.right - b, rc.bottom - b, scale);
    if (!m_vecLeftBorderColors.empty()) {
        // The left edge starts one pixel above the top edge's lower side and ends one pixel above
        // the client bottom.
        const RECT left = {rc.left, rc.top + b - 1, rc.left + b, rc.bottom - 1};
        pRT->FillSolidRect(&left, ColorForState(m_vecLeftBorderColors, state, black));
    }
    const RECT top = {rc.left, rc.top, rc.right - b, rc.top + b};
    pRT->FillSolidRect(&top, ColorForState(m_vecTopBorderColors, state, black));
    // The state word is used as an index directly. With a four-entry list, any state word of 4 or
    // more falls back to opaque black.
    const COLORREF edge = state < m_vecRightBottomBorderColors.size() ? m_vecRightBottomBorderColors[state] : black;
    // Both strips end one pixel inside the client rectangle. With right = 100 and b = 2, the right
    // strip covers columns 97 and 98, overlapping the face's last column 97, and column 99 is left
    // unpainted.
    const RECT right = {rc.right - b - 1, rc.top + b - 1, rc.right - 1, rc.bottom - 1};
    pRT->FillSolidRect(&right, edge);
    const RECT bottom = {rc.left, rc.bottom - b - 1, rc.right - b, rc.bottom - 1};
    pRT->FillSolidRect(&bottom, edge);

    DrawWindowText(pRT);
    // The focus mark is painted only when the window is both focused and focusable.
    if (IsFocused() && IsFocusable()) PaintFocusMark(pRT);
}

void SButtonEx::DrawArrow(IRenderTarget* pRT, int right, int bottom, int scale)
{
    // At scale 100 the arrow is 6 by 4 units (5.5 and 3.5, each plus 0.5). At scale 200 it is 11.5
    // by 7.5.
    const float w = scale * 5.5f / 100.0f + 0.5f;
    const float h = scale * 3.5f / 100.0f + 0.5f;
    const float x0 = static_cast<float>(ScaleToPixels(m_nOffsetRight, scale));
    const float y0 = static_cast<float>(ScaleToPixels(m_nOffsetBottom, scale));
    const float r = static_cast<float>(right), d = static_cast<float>(bottom);
    // The arrow points down: its flat top edge is w wide, and its tip sits at mid-width, offset
    // from the face's lower right corner by x0 and y0.
    const Gdiplus::PointF pts[3] = {Gdiplus::PointF(r - w - x0, d - h - y0), Gdiplus::PointF(r - x0, d - h - y0),
                                    Gdiplus::PointF(r - w * 0.5f - x0, d - y0)};
    // The window's own setting: a button disabled only through its parent keeps the arrow colour.
    const COLORREF cr = IsOwnDisabled() ? m_crArrowDisableBkgnd : m_crArrowBkgnd;
    GdipCanvas canvas(pRT, Gdiplus::SmoothingModeHighQuality);
    FillArrow(canvas, pts, cr);
}

} // namespace SOUI
