/*
 * Implements the arrow button's attributes and painting. ApplyAttribute sets the six colour fields
 * through a table of member pointers, or sets the orientation. RouteMessage passes paint to
 * DrawControl through RoutePaintToDrawControl and everything else to the toolkit button.
 * DrawControl gets the five corners from ArrowPoints and fills and outlines them through a GDI+
 * canvas on the render target, choosing the colour pair from the state word on every paint.
 */
#include "buttons/SArrowButton.h"

#include "common/ColorAttribute.h"
#include "common/GdipCanvas.h"
#include "common/PaintMessage.h"
#include "SAttrParse.h"

namespace SOUI {

SArrowButton::SArrowButton()
    : m_crNormalBorder(0xFF000000), m_crNormalBk(0xFFFFFFFF), m_crHoverBorder(0xFFB17F3C), m_crHoverBk(0xFFFDE6BE),
      m_crDownPushBorder(0xFF8B622C), m_crDownPushBk(0xFFF6E5C4), m_nOrientation(Up)
{
}

HRESULT SArrowButton::ApplyAttribute(const SStringW& strName, const SStringW& strValue, BOOL bLoading)
{
    struct ColourAttr
    {
        const wchar_t* name;
        // A pointer to member lets one loop write any of the six colour fields of this object.
        COLORREF SArrowButton::*field;
    };
    static const ColourAttr colours[] = {
        {L"normalBorderColor", &SArrowButton::m_crNormalBorder},
        {L"normalBkColor", &SArrowButton::m_crNormalBk},
        {L"hoverBorderColor", &SArrowButton::m_crHoverBorder},
        {L"hoverBkColor", &SArrowButton::m_crHoverBk},
        {L"downPushBorderColor", &SArrowButton::m_crDownPushBorder},
        {L"downPushBkColor", &SArrowButton::m_crDownPushBk},
    };
    for (const ColourAttr& c : colours)
    {
        // Matching ignores letter case. Whatever ApplyColorAttribute returns is passed through
        // CompleteAttribute.
        if (_wcsicmp(strName, c.name) == 0)
            return CompleteAttribute(strName, strValue, bLoading, ApplyColorAttribute(strValue, this->*c.field, S_FALSE));
    }
    if (_wcsicmp(strName, L"orientation") == 0)
    {
        // The names are compared exactly; anything else is refused and the arrow keeps pointing.
        static const wchar_t* const names[] = {L"up", L"down", L"left", L"right"};
        // The names are listed in enum order, so the index is the orientation: "left" is index 2,
        // which is Left.
        for (int i = 0; i < 4; ++i)
            if (wcscmp(strValue, names[i]) == 0)
            {
                m_nOrientation = i;
                return CompleteAttribute(strName, strValue, bLoading, S_OK);
            }
        // A refused value returns without CompleteAttribute.
        return E_FAIL;
    }
    return SButton::ApplyAttribute(strName, strValue, bLoading);
}

BOOL SArrowButton::RouteMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (RoutePaintToDrawControl(this, uMsg, wParam, pResult)) return TRUE;
    return SButton::RouteMessage(uMsg, wParam, lParam, pResult);
}

void SArrowButton::ArrowPoints(const RECT& rcClient, int nOrientation, POINT pts[5])
{
    // For a 26 by 26 client rectangle at the origin this gives l = t = 3, r = b = 23 and w = h =
    // 20.
    const int l = rcClient.left + 3, t = rcClient.top + 3, r = rcClient.right - 3, b = rcClient.bottom - 3;
    const int w = r - l, h = b - t;
    switch (nOrientation)
    {
    case Down:
        // With that 20 by 20 box, the tip is at (13, 23), the shoulders are at y = 3 + 5 = 8, and
        // the flat end runs along the top.
        pts[0] = {l + w / 2, b}, pts[1] = {r, t + h / 4}, pts[2] = {r, t}, pts[3] = {l, t}, pts[4] = {l, t + h / 4};
        break;
    case Left:
        pts[0] = {l, t + h / 2}, pts[1] = {l + 3 * w / 4, b}, pts[2] = {r, b}, pts[3] = {r, t}, pts[4] = {l + 3 * w / 4, t};
        break;
    case Right:
        pts[0] = {r, t + h / 2}, pts[1] = {l + w / 4, t}, pts[2] = {l, t}, pts[3] = {l, b}, pts[4] = {l + w / 4, b};
        break;
    default:
        // Up, and any orientation number outside 0 to 3, land here: the tip is at (13, 3), the
        // shoulders are at y = 3 + 15 = 18, and the base is on the bottom edge.
        pts[0] = {l + w / 2, t}, pts[1] = {l, t + 3 * h / 4}, pts[2] = {l, b}, pts[3] = {r, b}, pts[4] = {r, t + 3 * h / 4};
        break;
    }
}

void SArrowButton::DrawControl(IRenderTarget* pRT)
{
    POINT corners[5];
    ArrowPoints(GetClientRect(), m_nOrientation, corners);
    Gdiplus::PointF pts[5];
    for (int i = 0; i < 5; ++i) pts[i] = Gdiplus::PointF((float)corners[i].x, (float)corners[i].y);

    // The state word as a number: 0 normal, hover alone the hover pair, anything else pushed.
    const DWORD state = GetState();
    // A state word that is disabled alone, or hover together with pushed, is neither 0 nor exactly
    // WndState_Hover, so it takes the pushed pair.
    const COLORREF border = state == 0 ? m_crNormalBorder : state == WndState_Hover ? m_crHoverBorder : m_crDownPushBorder;
    const COLORREF fill = state == 0 ? m_crNormalBk : state == WndState_Hover ? m_crHoverBk : m_crDownPushBk;

    GdipCanvas canvas(pRT, Gdiplus::SmoothingModeAntiAlias);
    Gdiplus::Pen pen(GdipOpaqueColor(border), 2.0f); // world units
    Gdiplus::SolidBrush brush(GdipOpaqueColor(fill));
    // The fill comes before the outline, so the 2-unit pen covers the fill's edge.
    canvas->FillPolygon(&brush, pts, 5, Gdiplus::FillModeAlternate);
    canvas->DrawPolygon(&pen, pts, 5);
}

} // namespace SOUI
