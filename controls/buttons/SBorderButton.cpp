/*
 * Implements the border button. ApplyAttribute parses the two colour lists and the border width,
 * and hands unknown names to SButton. A WM_PAINT is answered by DrawControl. DrawControl paints
 * the border colour over the whole client rectangle, then the fill over a rectangle inset by the
 * scaled width, then the window text.
 */
#include "buttons/SBorderButton.h"

#include "SAttrParse.h"
#include "common/ScaleToPixels.h"

namespace SOUI {

SBorderButton::SBorderButton()
    : m_vecBkgndColors{0xFFDDDDDD, 0xFFFDE6BE, 0xFFFDE6BE, 0xFFFDE6BE}, m_vecBorderColors{0xFFFF901E},
      m_nBorderSize(1)
{
}

HRESULT SBorderButton::ApplyAttribute(const SStringW& strName, const SStringW& strValue, BOOL bLoading)
{
    if (_wcsicmp(strName, L"bkgndColor") == 0)
        ParseColorList(strValue, m_vecBkgndColors);
    else if (_wcsicmp(strName, L"borderColor") == 0)
        ParseColorList(strValue, m_vecBorderColors);
    else if (_wcsicmp(strName, L"borderSize") == 0)
        m_nBorderSize = SAttrParse::Int(strValue);
    else
        return SButton::ApplyAttribute(strName, strValue, bLoading);
    // All three attributes finish with S_FALSE, whatever the parse produced.
    return CompleteAttribute(strName, strValue, bLoading, S_FALSE);
}

BOOL SBorderButton::RouteMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (uMsg != WM_PAINT) return SButton::RouteMessage(uMsg, wParam, lParam, pResult);
    SetMsgHandled(TRUE);
    DrawControl(reinterpret_cast<IRenderTarget*>(wParam));
    if (pResult) *pResult = 0;
    return TRUE;
}

void SBorderButton::DrawControl(IRenderTarget* pRT)
{
    RECT rc = GetClientRect();
    const DWORD state = GetState();
    const int w = ScaleToPixels(m_nBorderSize, GetScale());
    // Filling everything with the border colour and then covering the inside leaves a ring w
    // pixels wide. With w = 1, an 80 by 24 client rectangle gets a 78 by 22 fill.
    pRT->FillSolidRect(&rc, ColorForState(m_vecBorderColors, state, CR_INVALID));
    RECT inner = rc;
    InflateRect(&inner, -w, -w);
    pRT->FillSolidRect(&inner, ColorForState(m_vecBkgndColors, state, CR_INVALID));
    RECT text = rc;
    // Only the right side of the text rectangle moves in by w.
    text.right -= w;
    DrawWindowText(pRT, nullptr, &text);
}

} // namespace SOUI
