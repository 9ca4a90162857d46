/*
 * Implements a progress bar and a slider derived from it. The bar keeps a minimum, a maximum and a
 * value clamped between them. Painting draws the background skin over the client area and the
 * position skin over the fraction (value - min) / (max - min). The slider reuses those fields and
 * skins and lays out its rail, selected part and thumb from the same fraction in GetPartRect. It
 * turns mouse, wheel and key input into values through SetValueAndNotify, which clamps, repaints
 * and raises EventSliderPos. Skins are looked up by name when an attribute is set, when the scale
 * changes, and lazily when painting.
 */
#include "SProgress.h"
#include "SAttrParse.h"

#include <algorithm>

namespace SOUI {

// The default range is 0..100 with the value at 0; only the built-in skin names are stored here,
// and the skins themselves are looked up later.
SProgress::SProgress()
    : m_nMinValue(0), m_nMaxValue(100), m_nValue(0), m_bVertical(FALSE), m_bShowPercent(FALSE),
      m_strBkSkin(L"_skin.sys.progress.bkgnd"), m_strPosSkin(L"_skin.sys.progress.pos")
{
    m_style.m_nAlign = DT_CENTER;
}

// Attribute names match without regard to case, and unknown names go to SWindow. The values of
// min, max and value are stored as parsed, with no clamping or ordering. Setting vertical returns
// HRET_FLAG_LAYOUT because MeasureContentSize swaps width and height on that flag.
HRESULT SProgress::ApplyAttribute(const SStringW& n, const SStringW& v, BOOL bLoading)
{
    HRESULT hr = S_OK;
    if (n.CompareNoCase(L"bkgndSkin") == 0)
    {
        m_strBkSkin = v;
        m_pSkinBg = GetSkinByName(v);
    }
    else if (n.CompareNoCase(L"posSkin") == 0)
    {
        m_strPosSkin = v;
        m_pSkinPos = GetSkinByName(v);
    }
    else if (n.CompareNoCase(L"min") == 0) m_nMinValue = SAttrParse::Int(v);
    else if (n.CompareNoCase(L"max") == 0) m_nMaxValue = SAttrParse::Int(v);
    else if (n.CompareNoCase(L"value") == 0) m_nValue = SAttrParse::Int(v);
    // Both flags are integers: any number but 0 sets them, a word that is no number clears them.
    else if (n.CompareNoCase(L"vertical") == 0) m_bVertical = SAttrParse::Int(v), hr = HRET_FLAG_LAYOUT;
    else if (n.CompareNoCase(L"showPercent") == 0) m_bShowPercent = SAttrParse::Int(v);
    else return SWindow::ApplyAttribute(n, v, bLoading);
    return CompleteAttribute(n, v, bLoading, hr);
}

// The skins are looked up again from their stored names whenever the scale changes, before the
// base class applies the scale.
void SProgress::ApplyScale(int nScale)
{
    m_pSkinBg = GetSkinByName(m_strBkSkin);
    m_pSkinPos = GetSkinByName(m_strPosSkin);
    SWindow::ApplyScale(nScale);
}

// The value is clamped into the range, so in 0..100 a request of 150 stores 100. The call returns
// FALSE without repainting when the clamped value equals the current one. No event is raised here.
BOOL SProgress::SetValue(int nValue)
{
    nValue = std::max(m_nMinValue, std::min(m_nMaxValue, nValue));
    if (nValue == m_nValue) return FALSE;
    m_nValue = nValue;
    Invalidate();
    return TRUE;
}

// A reversed pair is swapped, so SetRange(100, 0) gives 0..100. The current value is then clamped
// into the new range.
void SProgress::SetRange(int nMin, int nMax)
{
    if (nMax < nMin) std::swap(nMin, nMax);
    m_nMinValue = nMin;
    m_nMaxValue = nMax;
    m_nValue = std::max(nMin, std::min(nMax, m_nValue));
    Invalidate();
}

// Either out pointer may be null, in which case that end is not written.
void SProgress::GetRange(int* pMin, int* pMax) const
{
    if (pMin) *pMin = m_nMinValue;
    if (pMax) *pMax = m_nMaxValue;
}

// The position bar is drawn only when the range is positive and the value lies above the minimum.
// Example: in the range 0..3 with value 2, f = 0.667, so a 100 px wide bar fills 67 px after
// rounding. A vertical bar grows up from the bottom.
void SProgress::OnPaint(IRenderTarget* pRT)
{
    if (!m_pSkinBg && !m_strBkSkin.IsEmpty()) m_pSkinBg = GetSkinByName(m_strBkSkin);
    if (!m_pSkinPos && !m_strPosSkin.IsEmpty()) m_pSkinPos = GetSkinByName(m_strPosSkin);
    RECT rc = GetClientRect();
    if (m_pSkinBg) m_pSkinBg->DrawByState(pRT, &rc, GetState());
    else DrawBackground(pRT, &rc);
    int range = m_nMaxValue - m_nMinValue;
    if (range > 0 && m_nValue > m_nMinValue && m_pSkinPos)
    {
        RECT pos = rc;
        double f = double(m_nValue - m_nMinValue) / range;
        if (m_bVertical) pos.top = pos.bottom - (int)((rc.bottom - rc.top) * f + 0.5);
        else pos.right = pos.left + (int)((rc.right - rc.left) * f + 0.5);
        m_pSkinPos->DrawByState(pRT, &pos, GetState());
    }
    if (m_bShowPercent)
    {
        // Integer division truncates, so the same 0..3 range with value 2 shows "66%" while the
        // bar rounds to 67 px.
        int pct = range > 0 ? (m_nValue - m_nMinValue) * 100 / range : 0;
        wchar_t buf[16];
        swprintf(buf, 16, L"%d%%", pct);
        DrawWindowText(pRT, buf, &rc, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    }
}

// The size is taken from the background skin, and any dimension that is 0 becomes 100 wide or 16
// high at the current scale. A vertical bar swaps the two.
void SProgress::MeasureContentSize(SIZE* psz, int)
{
    SIZE sz = m_pSkinBg ? m_pSkinBg->GetSkinSize() : SIZE{0, 0};
    if (sz.cy == 0) sz.cy = ScaleToPixel(16, GetScale());
    if (sz.cx == 0) sz.cx = ScaleToPixel(100, GetScale());
    *psz = m_bVertical ? SIZE{sz.cy, sz.cx} : sz;
}

// --- slider ---

const wchar_t SSliderBar::kSysRailSkin[] = L"_skin.sys.slider.rail";
const wchar_t SSliderBar::kSysPosSkin[] = L"_skin.sys.slider.pos";
const wchar_t SSliderBar::kSysThumbSkin[] = L"_skin.sys.sliderthumb";

// The slider is focusable so that OnKeyDown receives keys, and EventSliderPos is registered so
// NotifyPos can fire it. The progress skin names are replaced by the slider ones. m_uHtPrev of -1
// means no part is hovered.
SSliderBar::SSliderBar()
    : m_bDrag(FALSE), m_ptDrag{0, 0}, m_nDragValue(0), m_uHtPrev(-1), m_bThumbInRail(FALSE),
      m_strThumbSkin(kSysThumbSkin)
{
    m_bFocusable = TRUE;
    m_evtSet.RegisterEvent<EventSliderPos>();
    m_strBkSkin = kSysRailSkin;
    m_strPosSkin = kSysPosSkin;
}

HRESULT SSliderBar::ApplyAttribute(const SStringW& n, const SStringW& v, BOOL bLoading)
{
    if (n.CompareNoCase(L"thumbSkin") == 0)
    {
        m_strThumbSkin = v;
        m_pSkinThumb = GetSkinByName(v);
        return CompleteAttribute(n, v, bLoading, S_OK);
    }
    if (n.CompareNoCase(L"thumbInRail") == 0)
    {
        m_bThumbInRail = SAttrParse::Int(v);
        return CompleteAttribute(n, v, bLoading, S_OK);
    }
    return SProgress::ApplyAttribute(n, v, bLoading);
}

void SSliderBar::ApplyScale(int nScale)
{
    m_pSkinThumb = GetSkinByName(m_strThumbSkin);
    SProgress::ApplyScale(nScale);
}

// The default thumb is 10 by 20 at the current scale. Swapping it for vertical sliders keeps the
// thumb's thickness along the track in cx for horizontal sliders and in cy for vertical ones.
SIZE SSliderBar::GetThumbSize() const
{
    SIZE sz = m_pSkinThumb ? m_pSkinThumb->GetSkinSize() : SIZE{ScaleToPixel(10, GetScale()), ScaleToPixel(20, GetScale())};
    return m_bVertical ? SIZE{sz.cy, sz.cx} : sz;
}

// Example: horizontal, client 0..200, thumb 10x20, not in rail, range 0..100 with value 50. Then
// half = 5, l = 5, r = 195 and x = 100, so the thumb spans 95..105 and the rail thickness is
// max(2, 20/4) = 5. With thumbInRail, l = 0 and r = 190, so x = 95 and the thumb's left edge sits
// at x.
RECT SSliderBar::GetPartRect(int nPart) const
{
    RECT rc = GetClientRect();
    SIZE th = GetThumbSize();
    int range = std::max(1, m_nMaxValue - m_nMinValue);
    double f = double(m_nValue - m_nMinValue) / range;
    int railThick = std::max(2, (int)(m_bVertical ? th.cx : th.cy) / 4);
    if (!m_bVertical)
    {
        int half = m_bThumbInRail ? 0 : th.cx / 2;
        int l = rc.left + half, r = rc.right - half;
        if (m_bThumbInRail) r -= th.cx;
        int cy = (rc.top + rc.bottom) / 2;
        int x = l + (int)((r - l) * f + 0.5);
        switch (nPart)
        {
        case SC_THUMB:
        {
            int tl = m_bThumbInRail ? x : x - th.cx / 2;
            return RECT{tl, cy - th.cy / 2, tl + th.cx, cy - th.cy / 2 + th.cy};
        }
        case SC_SELECT: return RECT{l, cy - railThick / 2, x, cy - railThick / 2 + railThick};
        default: return RECT{l, cy - railThick / 2, m_bThumbInRail ? r + th.cx : r, cy - railThick / 2 + railThick};
        }
    }
    int half = m_bThumbInRail ? 0 : th.cy / 2;
    int t = rc.top + half, b = rc.bottom - half;
    if (m_bThumbInRail) b -= th.cy;
    int cx = (rc.left + rc.right) / 2;
    int y = b - (int)((b - t) * f + 0.5); // the minimum is at the bottom
    switch (nPart)
    {
    case SC_THUMB:
    {
        int tt = m_bThumbInRail ? y : y - th.cy / 2;
        return RECT{cx - th.cx / 2, tt, cx - th.cx / 2 + th.cx, tt + th.cy};
    }
    case SC_SELECT: return RECT{cx - railThick / 2, y, cx - railThick / 2 + railThick, m_bThumbInRail ? b + th.cy : b};
    default: return RECT{cx - railThick / 2, t, cx - railThick / 2 + railThick, m_bThumbInRail ? b + th.cy : b};
    }
}

// The thumb is tested first because it overlaps the rail; SC_RAILBACK is never returned.
int SSliderBar::HitTestPart(POINT pt) const
{
    static const int order[] = {SC_THUMB, SC_SELECT, SC_RAIL};
    for (int part : order)
    {
        RECT rc = GetPartRect(part);
        if (PtInRect(&rc, pt)) return part;
    }
    return -1;
}

// The point's fraction along SC_RAIL is clamped to 0..1 and rounded to a value. Example: rail
// 0..200 with x = 50 in the range 0..100 gives 25. Vertical sliders measure from the bottom.
int SSliderBar::ValueFromPoint(POINT pt) const
{
    RECT rail = GetPartRect(SC_RAIL);
    int range = m_nMaxValue - m_nMinValue;
    double f;
    if (!m_bVertical) f = double(pt.x - rail.left) / std::max(1L, rail.right - rail.left);
    else f = double(rail.bottom - pt.y) / std::max(1L, rail.bottom - rail.top);
    f = std::max(0.0, std::min(1.0, f));
    return m_nMinValue + (int)(range * f + 0.5);
}

// Clamps like SetValue, but also fires EventSliderPos. Nothing is fired when the clamped value is
// unchanged.
void SSliderBar::SetValueAndNotify(int nValue)
{
    nValue = std::max(m_nMinValue, std::min(m_nMaxValue, nValue));
    if (nValue == m_nValue) return;
    m_nValue = nValue;
    Invalidate();
    NotifyPos();
}

void SSliderBar::NotifyPos()
{
    EventSliderPos evt(this);
    evt.nPos = m_nValue;
    FireEvent(&evt);
}

void SSliderBar::ResolveSkins()
{
    if (!m_pSkinBg && !m_strBkSkin.IsEmpty()) m_pSkinBg = GetSkinByName(m_strBkSkin);
    if (!m_pSkinPos && !m_strPosSkin.IsEmpty()) m_pSkinPos = GetSkinByName(m_strPosSkin);
    if (!m_pSkinThumb && !m_strThumbSkin.IsEmpty()) m_pSkinThumb = GetSkinByName(m_strThumbSkin);
}

// The rail and bar get only the disabled bit of the state. The thumb otherwise shows pressed while
// dragging, hovered while m_uHtPrev is the thumb, and normal in all other cases.
void SSliderBar::OnPaint(IRenderTarget* pRT)
{
    ResolveSkins();
    RECT rail = GetPartRect(SC_RAILBACK);
    if (m_pSkinBg) m_pSkinBg->DrawByState(pRT, &rail, GetState() & WndState_Disable);
    if (m_nValue != m_nMinValue && m_pSkinPos)
    {
        RECT sel = GetPartRect(SC_SELECT);
        m_pSkinPos->DrawByState(pRT, &sel, GetState() & WndState_Disable);
    }
    if (m_pSkinThumb)
    {
        RECT th = GetPartRect(SC_THUMB);
        DWORD st = GetState() & WndState_Disable;
        if (!st) st = m_bDrag ? WndState_PushDown : (m_uHtPrev == SC_THUMB ? WndState_Hover : 0);
        m_pSkinThumb->DrawByState(pRT, &th, st);
    }
    if (IsFocused() && m_bDrawFocusRect) PaintFocusMark(pRT);
}

// A press on the thumb starts a drag, remembering the point and the value at that moment. A press
// elsewhere on the track jumps straight to the value under the point. The repaint shows the
// pressed thumb.
void SSliderBar::OnLButtonDown(UINT nFlags, POINT pt)
{
    SWindow::OnLButtonDown(nFlags, pt);
    int part = HitTestPart(pt);
    if (part == SC_THUMB)
    {
        m_bDrag = TRUE;
        m_ptDrag = pt;
        m_nDragValue = m_nValue;
    }
    else if (part == SC_RAIL || part == SC_SELECT)
        SetValueAndNotify(ValueFromPoint(pt));
    Invalidate();
}

// Ending the drag drops the pressed look on the next paint.
void SSliderBar::OnLButtonUp(UINT nFlags, POINT pt)
{
    m_bDrag = FALSE;
    SWindow::OnLButtonUp(nFlags, pt);
    Invalidate();
}

// While dragging, the value moves by the distance from the press point scaled to the range, so the
// thumb keeps its offset under the cursor. Example: rail length 200 and range 100, with the mouse
// moved 50 px right, gives the start value + 25. Upward movement counts as positive on vertical
// sliders. The 64-bit product keeps range * d from overflowing.
void SSliderBar::OnMouseMove(UINT nFlags, POINT pt)
{
    if (m_bDrag)
    {
        RECT rail = GetPartRect(SC_RAIL);
        int range = m_nMaxValue - m_nMinValue;
        int len = m_bVertical ? rail.bottom - rail.top : rail.right - rail.left;
        int d = m_bVertical ? m_ptDrag.y - pt.y : pt.x - m_ptDrag.x;
        if (len > 0) SetValueAndNotify(m_nDragValue + (int)((long long)range * d / len));
        return;
    }
    int part = HitTestPart(pt);
    // The slider repaints only when the hover enters or leaves the thumb, since that is the only
    // hover look.
    if ((part == SC_THUMB) != (m_uHtPrev == SC_THUMB))
    {
        m_uHtPrev = part;
        Invalidate();
    }
    m_uHtPrev = part;
}

// A thumb that showed hover is repainted in its normal look.
void SSliderBar::OnMouseLeave()
{
    if (m_uHtPrev == SC_THUMB) Invalidate();
    m_uHtPrev = -1;
    SWindow::OnMouseLeave();
}

// Each notch moves a twentieth of the range, with a minimum of 1; in 0..100 that is 5, upward for
// positive zDelta.
BOOL SSliderBar::OnMouseWheel(UINT, short zDelta, POINT)
{
    int step = std::max(1, (m_nMaxValue - m_nMinValue) / 20);
    SetValueAndNotify(m_nValue + (zDelta > 0 ? step : -step));
    return TRUE;
}

// Arrows step by 1 and Page Up/Page Down by a tenth of the range (10 in 0..100), with Page Up
// increasing. Home and End jump to the ends. Other keys are left unhandled so they pass on.
void SSliderBar::OnKeyDown(UINT nChar, UINT, UINT)
{
    int page = std::max(1, (m_nMaxValue - m_nMinValue) / 10);
    switch (nChar)
    {
    case VK_LEFT:
    case VK_DOWN: SetValueAndNotify(m_nValue - 1); break;
    case VK_RIGHT:
    case VK_UP: SetValueAndNotify(m_nValue + 1); break;
    case VK_PRIOR: SetValueAndNotify(m_nValue + page); break;
    case VK_NEXT: SetValueAndNotify(m_nValue - page); break;
    case VK_HOME: SetValueAndNotify(m_nMinValue); break;
    case VK_END: SetValueAndNotify(m_nMaxValue); break;
    default: SetMsgHandled(FALSE); break;
    }
}

// The natural length along the track is 100 at the current scale, and the thickness across it is
// the thumb's.
void SSliderBar::MeasureContentSize(SIZE* psz, int)
{
    SIZE th = GetThumbSize();
    int len = ScaleToPixel(100, GetScale());
    *psz = m_bVertical ? SIZE{th.cx, len} : SIZE{len, th.cy};
}

} // namespace SOUI
