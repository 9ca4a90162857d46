/*
 * Makes the equaliser handle work: attributes fill its fields, a floating layout turns its
 * fractions into a rectangle, and painting draws the label band and the circle. A button-down that
 * leaves this window holding the capture starts a drag. Each move then fires EventThumbMoving with
 * proposed edges. The owner places the handle with SetThumbPos, which rewrites the fractions and
 * the x correction that later drag events report through.
 */
#include "eq/SMoveThumb.h"

#include "eq/EqGraphLayout.h"
#include "common/GdipCanvas.h"
#include "SAttrParse.h"
#include "SHostWnd.h"
#include "common/ScaleToPixels.h"


namespace SOUI {

SMoveThumb::SMoveThumb()
    : m_fXFloat(0.0f), m_fYFloat(0.0f), m_bCanXMove(1), m_bCanYMove(1), m_bCanOutsize(0), m_crCenter(0xFFFFFFFF),
      m_szThumb{10, 10}, m_bTextShowInTop(1), m_bSolid(0), m_rcParent{0, 0, 0, 0}, m_bDragging(FALSE),
      m_nGrabOffsetX(0), m_nHalfHeight(0), m_dXCorrection(0.0), m_nBand(-1)
{
    // Floating, so layout places it through OnFloatLayout; the registration lets the FireEvent in
    // OnMouseMove reach subscribers.
    m_bFloat = TRUE;
    m_evtSet.RegisterEvent<EventThumbMoving>();
}

HRESULT SMoveThumb::ApplyAttribute(const SStringW& strName, const SStringW& strValue, BOOL bLoading)
{
    if (_wcsicmp(strName, L"xFloat") == 0) SAttrParse::Float(strValue, &m_fXFloat);
    else if (_wcsicmp(strName, L"yFloat") == 0) SAttrParse::Float(strValue, &m_fYFloat);
    else if (_wcsicmp(strName, L"canXMove") == 0) m_bCanXMove = SAttrParse::Int(strValue);
    else if (_wcsicmp(strName, L"canYMove") == 0) m_bCanYMove = SAttrParse::Int(strValue);
    else if (_wcsicmp(strName, L"canOutsize") == 0) m_bCanOutsize = SAttrParse::Int(strValue);
    else if (_wcsicmp(strName, L"textShowInTop") == 0) m_bTextShowInTop = SAttrParse::Int(strValue);
    else if (_wcsicmp(strName, L"centerColor") == 0)
    {
        if (!strValue.IsEmpty()) m_crCenter = SAttrParse::Color(strValue);
    }
    else if (_wcsicmp(strName, L"moveThumbSize") == 0) SAttrParse::Pair(strValue, (int*)&m_szThumb.cx, (int*)&m_szThumb.cy);
    else if (_wcsicmp(strName, L"solid") == 0) m_bSolid = SAttrParse::Bool(strValue) ? 1 : 0;
    // The window sees every attribute too, the handle's own included, and answers for it.
    return SWindow::ApplyAttribute(strName, strValue, bLoading);
}

BOOL SMoveThumb::RouteMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (uMsg == WM_CAPTURECHANGED) m_bDragging = FALSE; // a drag cannot outlive the capture
    return SWindow::RouteMessage(uMsg, wParam, lParam, pResult);
}

void SMoveThumb::DrawControl(IRenderTarget* pRT)
{
    const RECT c = GetClientRect();
    const int scale = GetScale();
    const int w = ScaleToPixels(m_szThumb.cx, scale);
    const int h = ScaleToPixels(m_szThumb.cy, scale);
    // Height left for the label: a 40-pixel client with a 10-pixel circle leaves 30, above the
    // circle or below it.
    const int band = c.bottom - c.top - h;
    RECT rcLabel = m_bTextShowInTop ? RECT{c.left, c.top, c.right, c.top + band} : RECT{c.left, c.top + h, c.right, c.bottom};
    DrawWindowText(pRT, nullptr, &rcLabel);

    const int x = c.left + (c.right - c.left - w) / 2;
    // In that example, with the label on top, the circle's top is 33 pixels down: 3 scaled pixels
    // below the bottom-aligned spot.
    const int y = m_bTextShowInTop ? c.bottom - h + ScaleToPixels(3, scale) : c.top;
    GdipCanvas canvas(pRT, Gdiplus::SmoothingModeAntiAlias);
    if (m_bSolid)
    {
        Gdiplus::SolidBrush brush(GdipColor(m_crCenter));
        canvas->FillEllipse(&brush, x, y, w, h);
    }
    else
    {
        // Ring width 2.5 at scale 100, 3.5 at 150.
        Gdiplus::Pen pen(GdipColor(m_crCenter), 2.0f * scale / 100.0f + 0.5f);
        canvas->DrawArc(&pen, x, y, w, h, 0.0f, 360.0f);
    }
}

void SMoveThumb::OnLButtonDown(UINT nFlags, POINT pt)
{
    SWindow::OnLButtonDown(nFlags, pt);
    // The button-down takes the capture; a subscriber of its event may already have taken it away.
    m_bDragging = !m_pContainer || m_pContainer->GetSwndCapture() == this;
    // Keeps the grabbed point under the pointer: grabbed at 126 with the left edge at 120, a move
    // to 150 proposes left 144.
    m_nGrabOffsetX = pt.x - m_rcWindow.left;
    // A vertical proposal puts the top this far above the pointer, centring the circle on it when
    // the label is below.
    m_nHalfHeight = ScaleToPixels(m_szThumb.cy, GetScale()) / 2;
    if (m_pParent) m_pParent->ReorderChild(this);
}

void SMoveThumb::OnLButtonUp(UINT nFlags, POINT pt)
{
    SWindow::OnLButtonUp(nFlags, pt);
    m_bDragging = FALSE;
}

void SMoveThumb::OnMouseMove(UINT nFlags, POINT pt)
{
    if (!m_bDragging) return;
    const RECT r = m_rcWindow;
    EventThumbMoving evt(this);
    evt.m_nBand = m_nBand;
    evt.m_nLeft = r.left;
    evt.m_nTop = r.top;
    if (m_bCanXMove)
    {
        evt.m_nX = pt.x - m_nGrabOffsetX;
        // Put at left 95 for exact x 95.4 (correction -0.4), a proposed left of 105 reports 105.4.
        evt.m_dOffsetX = static_cast<double>(evt.m_nX) - m_dXCorrection;
    }
    else
        evt.m_nX = r.left;
    evt.m_nY = m_bCanYMove ? pt.y - m_nHalfHeight : r.top;
    FireEvent(&evt);
}

void SMoveThumb::OnFloatLayout(const RECT& rcParent)
{
    const SIZE sz = GetDesiredSize(rcParent.right - rcParent.left, rcParent.bottom - rcParent.top);
    m_rcParent = rcParent;
    // A parent 400 wide at left 0 with xFloat 0.25 gives left 100.
    const int left = rcParent.left + EqTruncToPixel(static_cast<float>(rcParent.right - rcParent.left) * m_fXFloat);
    const int top = rcParent.top + EqTruncToPixel(static_cast<float>(rcParent.bottom - rcParent.top) * m_fYFloat);
    RECT rc = {left, top, left + sz.cx, top + sz.cy};
    Move(&rc);
}

void SMoveThumb::SetThumbPos(int x, int y, const double& exactX)
{
    const RECT r = m_rcWindow;
    const int scale = GetScale();
    const int width = r.right - r.left, height = r.bottom - r.top;
    int top;
    if (m_bTextShowInTop)
    {
        const int adj = (scale == 100 || scale == 175 || scale == 200 || scale == 225) ? 1 : 0;
        // A 30-pixel-high handle put at y 200 gets top 170, or 171 at the listed scales.
        top = y + adj - height;
    }
    else
        top = y - ScaleToPixels(m_szThumb.cy, scale) / 2;
    // An odd width leans left: width 21 at x 100 gives left 90.
    const int left = x - width / 2;
    Move(left, top, width, height);
    // Before the first floating layout there is no parent rectangle to take fractions of: the
    // handle keeps the fractions it has until a layout gives it one.
    const RECT& p = m_rcParent;
    if (p.right > p.left && p.bottom > p.top)
    {
        // Left 100 in a parent spanning 0 to 400 gives back xFloat 0.25.
        m_fXFloat = static_cast<float>(left - p.left) / static_cast<float>(p.right - p.left);
        m_fYFloat = static_cast<float>(top - p.top) / static_cast<float>(p.bottom - p.top);
    }
    // Stored so drag events report m_dOffsetX in the owner's unrounded x, not in whole pixels.
    m_dXCorrection = static_cast<double>(left) - exactX;
}

} // namespace SOUI
