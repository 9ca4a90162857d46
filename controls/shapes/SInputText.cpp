#include "shapes/SInputText.h"

#include "common/PaintMessage.h"
#include "SAttrParse.h"
#include "common/ScaleToPixels.h"

namespace SOUI {

SInputText::SInputText() : m_nTextHeight(14) {}

HRESULT SInputText::ApplyAttribute(const SStringW& strName, const SStringW& strValue, BOOL bLoading)
{
    if (_wcsicmp(strName, L"textHeight") != 0) return SWindow::ApplyAttribute(strName, strValue, bLoading);
    m_nTextHeight = SAttrParse::Int(strValue);
    return CompleteAttribute(strName, strValue, bLoading, S_FALSE);
}

BOOL SInputText::RouteMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (RoutePaintToDrawControl(this, uMsg, wParam, pResult)) return TRUE;
    return SWindow::RouteMessage(uMsg, wParam, lParam, pResult);
}

SInputText::Figure SInputText::Layout(const RECT& rc, int nTextHeight, int nScale)
{
    // In 64 bits: a hostile text height scales to as much as INT_MAX either way.
    const long long L = rc.left, T = rc.top, R = rc.right;
    const long long W = R - L, H = (long long)rc.bottom - T;
    const long long th = ScaleToPixels(nTextHeight, nScale), w2 = ScaleToPixels(2, nScale);
    const long long x0 = L + (W - w2) / 2, m = (H - th) / 2;
    auto box = [](long long l, long long t, long long r, long long b) {
        return RECT{ClampToInt((double)l), ClampToInt((double)t), ClampToInt((double)r), ClampToInt((double)b)};
    };
    Figure f;
    f.topBar = box(x0, T, R, T + w2);
    f.upperStem = box(x0, T, x0 + w2, T + m);
    f.band = box(L, T + m, R, T + m + th);
    f.lowerStem = box(x0, T + m + th, x0 + w2, T + 2 * m + th);
    f.bottomBar = box(x0, T + 2 * m + th - w2, R, T + 2 * m + th);
    return f;
}

void SInputText::DrawControl(IRenderTarget* pRT)
{
    Figure f = Layout(m_rcWindow, m_nTextHeight, GetScale());
    SAutoRefPtr<IBrush> brush;
    pRT->CreateSolidColorBrush(0xFFFFFFFF, (IBrush**)&brush);
    pRT->SelectObject(brush);
    pRT->FillRectangle(&f.topBar);
    pRT->FillRectangle(&f.upperStem);
    DrawWindowText(pRT, nullptr, &f.band);
    pRT->FillRectangle(&f.lowerStem);
    pRT->FillRectangle(&f.bottomBar);
    // Then what any window paints last, the focus mark. Its text is in the band already: a second
    // copy in the text area lands a pixel off the first at some heights and scales (150 with an
    // odd space around the band) and smears the label.
    if (IsFocused() && m_bDrawFocusRect && m_bFocusable) PaintFocusMark(pRT);
}

} // namespace SOUI
