/*
 * Implements the dot. ApplyAttribute reads the checked colour and a diameter capped at
 * kMaxDotSize. WM_PAINT goes to DrawControl. SetChecked changes the checked flag and invalidates
 * the client rectangle. DrawControl gets the circle's square from DotSquare and fills an
 * anti-aliased ellipse in the checked colour or fixed grey.
 */
#include "buttons/SDot.h"

#include "common/BoundedIntAttribute.h"
#include "common/ColorAttribute.h"
#include "common/GdipCanvas.h"
#include "common/PaintMessage.h"
#include "SAttrParse.h"
#include "common/ScaleToPixels.h"

#include <climits>

namespace SOUI {

SDot::SDot() : m_crBkgndChecked(0xFF0000FF), m_nDotSize(0) {}

HRESULT SDot::ApplyAttribute(const SStringW& strName, const SStringW& strValue, BOOL bLoading)
{
    HRESULT hr = S_FALSE;
    if (_wcsicmp(strName, L"colorBkgndChecked") == 0)
        hr = ApplyColorAttribute(strValue, m_crBkgndChecked, S_FALSE);
    else if (_wcsicmp(strName, L"dotSize") == 0)
        hr = ApplyBoundedIntAttribute(strValue, m_nDotSize, INT_MIN, kMaxDotSize, S_FALSE); // 0 or less: the window's width
    else
        return SButton::ApplyAttribute(strName, strValue, bLoading);
    return CompleteAttribute(strName, strValue, bLoading, hr);
}

BOOL SDot::RouteMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (RoutePaintToDrawControl(this, uMsg, wParam, pResult)) return TRUE;
    return SButton::RouteMessage(uMsg, wParam, lParam, pResult);
}

void SDot::SetChecked(const BOOL& bChecked)
{
    // Both sides are normalised to TRUE or FALSE, so a nonzero value such as 2 counts as equal to
    // a set flag.
    if ((bChecked ? TRUE : FALSE) == IsChecked()) return;
    SetCheck(bChecked);
    RECT rc = GetClientRect();
    InvalidateRect(&rc);
}

void SDot::DotSquare(const RECT& rc, int nDotSize, int nScale, int* pLeft, int* pTop, int* pDiameter)
{
    if (nDotSize <= 0)
    {
        *pLeft = rc.left + 1;
        *pTop = rc.top + 1;
        *pDiameter = rc.right - rc.left - 2;
        return;
    }
    // The sums in 64 bits: a hostile size scales to as much as INT_MAX.
    const long long d = ScaleToPixels(nDotSize, nScale);
    *pLeft = ClampToInt(rc.left + (rc.right - rc.left - d) / 2);
    *pTop = ClampToInt(rc.top + (rc.bottom - rc.top - d) / 2);
    *pDiameter = (int)d;
}

void SDot::DrawControl(IRenderTarget* pRT)
{
    int left, top, d;
    // The square is taken from m_rcWindow, not from the client rectangle that the other buttons
    // use.
    DotSquare(m_rcWindow, m_nDotSize, GetScale(), &left, &top, &d);
    const Gdiplus::Color colour = IsChecked() ? GdipColor(m_crBkgndChecked)
                                              : Gdiplus::Color(static_cast<Gdiplus::ARGB>(kUncheckedArgb));
    GdipCanvas canvas(pRT, Gdiplus::SmoothingModeAntiAlias);
    Gdiplus::SolidBrush brush(colour);
    canvas->FillEllipse(&brush, left, top, d, d);
}

} // namespace SOUI
