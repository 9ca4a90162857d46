/*
 * Implements the close button. ApplyAttribute reads the stroke width and the hover fill, WM_PAINT
 * goes to DrawControl, and other messages go to SButton. DrawControl fills the hover colour only
 * when the hover bit is set, then strokes two diagonals with a pen in the style's background
 * colour at the scaled width.
 */
#include "buttons/SCloseBtn.h"

#include "SAttrParse.h"
#include "common/ScaleToPixels.h"

namespace SOUI {

SCloseBtn::SCloseBtn()
    : m_nBorderSize(2), m_crHoverBkgd(0xFF4242E9)
{
}

HRESULT SCloseBtn::ApplyAttribute(const SStringW& strName, const SStringW& strValue, BOOL bLoading)
{
    HRESULT hr;
    if (_wcsicmp(strName, L"borderSize") == 0) {
        m_nBorderSize = SAttrParse::Int(strValue);
        // The width is taken as parsed and finishes with S_FALSE.
        hr = S_FALSE;
    } else if (_wcsicmp(strName, L"hoverBkgdColor") == 0) {
        // An empty hover colour is refused with E_FAIL and the old colour is kept.
        if (strValue.IsEmpty()) {
            hr = E_FAIL;
        } else {
            m_crHoverBkgd = SAttrParse::Color(strValue);
            hr = S_FALSE;
        }
    } else {
        return SButton::ApplyAttribute(strName, strValue, bLoading);
    }
    return CompleteAttribute(strName, strValue, bLoading, hr);
}

BOOL SCloseBtn::RouteMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (uMsg != WM_PAINT) return SButton::RouteMessage(uMsg, wParam, lParam, pResult);
    SetMsgHandled(TRUE);
    DrawControl(reinterpret_cast<IRenderTarget*>(wParam));
    if (pResult) *pResult = 0;
    return TRUE;
}

void SCloseBtn::DrawControl(IRenderTarget* pRT)
{
    const RECT rc = GetClientRect();
    const int scale = GetScale();
    // Only the hover bit is tested, so hovered and pushed together still gets the fill.
    if (GetState() & WndState_Hover) pRT->FillSolidRect(&rc, m_crHoverBkgd);
    SAutoRefPtr<IPen> pen;
    pRT->CreatePen(PS_SOLID, GetStyle().m_crBkgnd, ScaleToPixels(m_nBorderSize, scale), (IPen**)&pen);
    pRT->SelectObject(pen);
    // The cross is inset by a scaled 3 horizontally and a scaled 4 vertically from the client
    // edges.
    const int a = ScaleToPixels(3, scale);
    const int b = ScaleToPixels(4, scale);
    const POINT down[2] = {{rc.left + a, rc.top + b}, {rc.right - a, rc.bottom - b}};
    const POINT up[2] = {{rc.left + a, rc.bottom - b}, {rc.right - a, rc.top + b}};
    // Each call draws one diagonal: the first from top left to bottom right, the second from
    // bottom left to top right.
    pRT->DrawLines(down, 2);
    pRT->DrawLines(up, 2);
}

} // namespace SOUI
