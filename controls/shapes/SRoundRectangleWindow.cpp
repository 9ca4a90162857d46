#include "shapes/SRoundRectangleWindow.h"

#include "common/ColorAttribute.h"
#include "common/GdipCanvas.h"
#include "common/PaintMessage.h"
#include "SAttrParse.h"

namespace SOUI {

SRoundRectangleWindow::SRoundRectangleWindow()
    : m_fRadius(8.0f), m_nBorderSize(1), m_crLine(0xFFFFFFFF), m_crBkgnd(0xFFFFFFFF)
{
}

HRESULT SRoundRectangleWindow::ApplyAttribute(const SStringW& strName, const SStringW& strValue, BOOL bLoading)
{
    HRESULT hr = S_FALSE;
    if (_wcsicmp(strName, L"radius") == 0)
        SAttrParse::Float(strValue, &m_fRadius);
    else if (_wcsicmp(strName, L"borderSize") == 0)
        m_nBorderSize = SAttrParse::Int(strValue);
    else if (_wcsicmp(strName, L"colorLine") == 0)
        hr = ApplyColorAttribute(strValue, m_crLine, S_FALSE);
    else if (_wcsicmp(strName, L"colorBkgnd") == 0) // the panel's face; the window's own background stays unset
        hr = ApplyColorAttribute(strValue, m_crBkgnd, S_FALSE);
    else
        return SWindow::ApplyAttribute(strName, strValue, bLoading);
    return CompleteAttribute(strName, strValue, bLoading, hr);
}

BOOL SRoundRectangleWindow::RouteMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (RoutePaintToDrawControl(this, uMsg, wParam, pResult)) return TRUE;
    return SWindow::RouteMessage(uMsg, wParam, lParam, pResult);
}

void SRoundRectangleWindow::DrawControl(IRenderTarget* pRT)
{
    // The outline runs along the first and the last pixel column and row of the window.
    const RECT& rc = m_rcWindow;
    const float x0 = (float)rc.left, y0 = (float)rc.top;
    const float x1 = (float)(rc.right - rc.left - 1 + rc.left), y1 = (float)(rc.bottom - rc.top - 1 + rc.top);
    const float r = m_fRadius, d = 2 * r;
    {
        GdipCanvas canvas(pRT, Gdiplus::SmoothingModeAntiAlias);
        // Lines and quarter arcs in turn; GDI+ joins each part to the next with a straight line.
        // Without a radius there are no arcs to add (GDI+ refuses an empty ellipse anyway).
        Gdiplus::GraphicsPath path(Gdiplus::FillModeAlternate);
        const bool arcs = d > 0;
        path.AddLine(x0 + r, y0, x1 - d, y0);
        if (arcs) path.AddArc(x1 - d, y0, d, d, 270, 90);
        path.AddLine(x1, y0 + r, x1, y1 - d);
        if (arcs) path.AddArc(x1 - d, y1 - d, d, d, 0, 90);
        path.AddLine(x1 - d, y1, x0 + r, y1);
        if (arcs) path.AddArc(x0, y1 - d, d, d, 90, 90);
        path.AddLine(x0, y1 - d, x0, y0 + r);
        if (arcs) path.AddArc(x0, y0, d, d, 180, 90);
        path.CloseFigure();
        Gdiplus::Pen pen(GdipColor(m_crLine), (float)m_nBorderSize);
        canvas->DrawPath(&pen, &path);
        Gdiplus::SolidBrush brush(GdipColor(m_crBkgnd));
        canvas->FillPath(&brush, &path);
    }
    // Then what any window paints over its face: its text, and the focus mark when focused.
    DrawWindowText(pRT);
    if (IsFocused() && m_bDrawFocusRect && m_bFocusable) PaintFocusMark(pRT);
}

} // namespace SOUI
