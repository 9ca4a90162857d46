#pragma once
// What the minimise and menu caption buttons share: their two attributes ("borderSize", the bar
// thickness at scale 100, and "hoverColor") and the bar painting. The bars take the hover colour
// while the pointer is over the button, else the background colour ("colorBkgnd"); clicks,
// commands and tips are the toolkit button's.
#include "IRenderTarget.h"
#include "SButton.h"

#include <windows.h>

namespace SOUI {

struct CaptionBarStyle
{
    int nBorderSize = 2;           // thickness of a bar in pixels at scale 100
    COLORREF crHover = 0xFF00FF3A; // bar colour while the pointer is over the button
};

// Takes "borderSize" and "hoverColor" (names in any letter case). Returns true with the result
// code in *pCode when the name is one of them, false when it belongs to the base class.
bool ApplyCaptionBarAttribute(CaptionBarStyle& style, const SStringW& name, const SStringW& value, HRESULT* pCode);

// Fills `count` bars (1: the lowest bar alone, 3: three bars) across the client rectangle:
// thickness t = borderSize scaled, gap g = (height - 3t) / 3; bar k spans
// [top + g + k(g + t), top + g + k(g + t) + t), the single bar [bottom - g, bottom - g + t).
void DrawCaptionBars(IRenderTarget* pRT, const RECT& rcClient, int nScale, const CaptionBarStyle& style,
                     COLORREF crGlyph, int count);

// A caption button drawn as nBars bars; the classes on it declare their own type names.
template <int nBars> class SCaptionBarButton : public SButton
{
public:
    HRESULT ApplyAttribute(const SStringW& strName, const SStringW& strValue, BOOL bLoading) override
    {
        HRESULT hr;
        if (!ApplyCaptionBarAttribute(m_bars, strName, strValue, &hr))
            return SButton::ApplyAttribute(strName, strValue, bLoading);
        return CompleteAttribute(strName, strValue, bLoading, hr);
    }
    BOOL RouteMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        if (uMsg != WM_PAINT) return SButton::RouteMessage(uMsg, wParam, lParam, pResult);
        SetMsgHandled(TRUE);
        const COLORREF glyph = (GetState() & WndState_Hover) ? m_bars.crHover : GetStyle().m_crBkgnd;
        DrawCaptionBars(reinterpret_cast<IRenderTarget*>(wParam), GetClientRect(), GetScale(), m_bars, glyph, nBars);
        if (pResult) *pResult = 0;
        return TRUE;
    }
    int GetBorderSize() const { return m_bars.nBorderSize; }
    COLORREF GetHoverColor() const { return m_bars.crHover; }

private:
    CaptionBarStyle m_bars;
};

} // namespace SOUI
