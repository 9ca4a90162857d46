/*
 * Adds scroll bars to a window. SetScrollRange decides whether each bar shows and shrinks the
 * client rect to make room for it. GetSbPartRect computes every arrow, page region and thumb from
 * the scroll info and the bar sizes. Painting, hit testing and mouse handling all use that one
 * geometry. Position changes go through SetScrollPos, which clamps the value and raises
 * EventScroll via OnScroll.
 */
#include "SPanel.h"
#include "SAttrParse.h"
#include "SSkin.h"
#include "SUiDef.h"

#include <algorithm>

namespace SOUI {

SPanel::SPanel()
    : m_strSbSkin(L"_skin.sys.scrollbar"), m_nDragPart(-1), m_bDragVert(TRUE), m_ptDrag{0, 0}, m_nDragPos(0),
      m_nHoverPart(-1), m_bHoverVert(TRUE)
{
    // Registering the event lets OnScroll's FireEvent reach subscribers.
    m_evtSet.RegisterEvent<EventScroll>();
}

HRESULT SPanel::ApplyAttribute(const SStringW& n, const SStringW& v, BOOL bLoading)
{
    if (n.CompareNoCase(L"sbSkin") == 0)
    {
        ISkinObj* skin = GetSkinByName(v);
        // An unknown skin name, or a skin that is not a scrollbar, fails and keeps the previous
        // skin.
        if (!skin || !skin->IsOfType(L"scrollbar")) return E_FAIL;
        m_strSbSkin = v;
        return CompleteAttribute(n, v, bLoading, HRET_FLAG_LAYOUT);
    }
    if (n.CompareNoCase(L"sbWid") == 0)
    {
        m_sbWid = SLayoutSize::Parse(v);
        return CompleteAttribute(n, v, bLoading, HRET_FLAG_LAYOUT);
    }
    if (n.CompareNoCase(L"sbArrowSize") == 0)
    {
        m_sbArrowSize = SLayoutSize::Parse(v);
        // The arrow length does not change the client area, so no layout flag is passed, unlike
        // with sbWid.
        return CompleteAttribute(n, v, bLoading, S_OK);
    }
    return SWindow::ApplyAttribute(n, v, bLoading);
}

SSkinScrollbar* SPanel::GetSbSkin() const
{
    return sobj_cast<SSkinScrollbar>(static_cast<IObject*>(GetSkinByName(m_strSbSkin)));
}

int SPanel::GetSbWidth() const
{
    // An explicit sbWid wins. Otherwise the skin's thickness is scaled, and without a skin the
    // width is 0.
    if (m_sbWid.IsSpecified()) return m_sbWid.ToPixel(GetScale());
    SSkinScrollbar* skin = GetSbSkin();
    return skin ? ScaleToPixel(skin->GetBarThickness(), GetScale()) : 0;
}

int SPanel::GetSbArrowSize() const
{
    if (m_sbArrowSize.IsSpecified()) return m_sbArrowSize.ToPixel(GetScale());
    SSkinScrollbar* skin = GetSbSkin();
    // Without an explicit size, arrows are as long as the bar is wide when the skin draws arrows,
    // and are omitted otherwise.
    return (skin && skin->HasArrowParts()) ? GetSbWidth() : 0;
}

void SPanel::ApplyScale(int nScale)
{
    SWindow::ApplyScale(nScale);
}

void SPanel::GetClientRect(RECT* prc) const
{
    SWindow::GetClientRect(prc);
    int w = GetSbWidth();
    // The clamp keeps the rect from inverting when the window is narrower than the bar.
    if (m_siVer.bShow) prc->right = std::max(prc->left, prc->right - w);
    if (m_siHoz.bShow) prc->bottom = std::max(prc->top, prc->bottom - w);
}

void SPanel::SetScrollRange(BOOL bVertical, int nMin, int nMax, int nPage)
{
    SScrollInfo& si = bVertical ? m_siVer : m_siHoz;
    BOOL wasShown = si.bShow;
    si.nMin = nMin;
    si.nMax = std::max(nMin, nMax);
    si.nPage = std::max(0, nPage);
    // The bar shows only when the range exceeds a positive page. With min 0 and page 300, a max of
    // 1000 shows it and a max of 300 hides it.
    si.bShow = (si.nMax - si.nMin) > si.nPage && si.nPage > 0;
    int maxPos = std::max(si.nMin, si.nMax - si.nPage);
    // The position stays within [nMin, nMax-nPage]. With the numbers above, a position of 900
    // becomes 700.
    si.nPos = std::max(si.nMin, std::min(si.nPos, maxPos));
    // A bar appearing or vanishing changes the client rect, so the children are placed again.
    if (wasShown != si.bShow) UpdateChildrenPosition();
    Invalidate();
}

BOOL SPanel::SetScrollPos(BOOL bVertical, int nPos, BOOL bRedraw)
{
    SScrollInfo& si = bVertical ? m_siVer : m_siHoz;
    int maxPos = std::max(si.nMin, si.nMax - si.nPage);
    nPos = std::max(si.nMin, std::min(nPos, maxPos));
    // When the clamped value matches the current one, no event fires.
    if (nPos == si.nPos) return FALSE;
    si.nPos = nPos;
    OnScroll(bVertical, SB_THUMBPOSITION, nPos);
    if (bRedraw) Invalidate();
    return TRUE;
}

void SPanel::OnScroll(BOOL bVertical, int nCode, int nPos)
{
    EventScroll evt(this);
    evt.nSbCode = nCode;
    evt.nPos = nPos;
    evt.bVertical = !!bVertical;
    FireEvent(&evt);
}

RECT SPanel::GetSbPartRect(BOOL bVert, int nPart) const
{
    const SScrollInfo& si = bVert ? m_siVer : m_siHoz;
    RECT wnd;
    SWindow::GetClientRect(&wnd);
    int w = GetSbWidth(), arrow = GetSbArrowSize();
    RECT bar = bVert ? RECT{wnd.right - w, wnd.top, wnd.right, wnd.bottom - (m_siHoz.bShow ? w : 0)}
                     : RECT{wnd.left, wnd.bottom - w, wnd.right - (m_siVer.bShow ? w : 0), wnd.bottom};
    int len = bVert ? bar.bottom - bar.top : bar.right - bar.left;
    int start = bVert ? bar.top : bar.left;
    int track = std::max(0, len - 2 * arrow);
    int range = std::max(1, si.nMax - si.nMin);
    // The thumb is proportional to page/range but never smaller than the scaled minimum, nor
    // larger than the track. A vertical bar 200 long with 16-pixel arrows has a 168 track, and
    // page 250 of range 1000 gives a 42-pixel thumb.
    int thumb = std::max(std::min(track, ScaleToPixel(16, GetScale())), (int)((long long)track * si.nPage / range));
    // The max(1, …) guards in this geometry prevent division by zero when the range or the movable
    // span is empty.
    int movable = std::max(1, si.nMax - si.nMin - si.nPage);
    // Continuing the example, position 375 of a movable span of 750 places the thumb
    // (168-42)*375/750 = 63 pixels past the top arrow.
    int tpos = start + arrow + (int)((long long)(track - thumb) * (si.nPos - si.nMin) / movable);
    auto seg = [&](int a, int b) { return bVert ? RECT{bar.left, a, bar.right, b} : RECT{a, bar.top, b, bar.bottom}; };
    switch (nPart)
    {
    case SB_PART_LINEUP: return seg(start, start + arrow);
    case SB_PART_LINEDOWN: return seg(start + len - arrow, start + len);
    case SB_PART_PAGEUP: return seg(start + arrow, tpos);
    case SB_PART_PAGEDOWN: return seg(tpos + thumb, start + len - arrow);
    case SB_PART_THUMB: return seg(tpos, tpos + thumb);
    case SB_PART_CORNER: return RECT{wnd.right - w, wnd.bottom - w, wnd.right, wnd.bottom};
    }
    // An unknown part yields the whole bar.
    return bar;
}

// The vertical bar is tested before the horizontal one, and the thumb before the page regions.
// When nothing is hit, the result is -1 and *pbVertical is left untouched.
int SPanel::HitTestSb(POINT pt, BOOL* pbVertical) const
{
    static const int parts[] = {SB_PART_THUMB, SB_PART_LINEUP, SB_PART_LINEDOWN, SB_PART_PAGEUP, SB_PART_PAGEDOWN};
    for (int v = 1; v >= 0; --v)
    {
        if (!(v ? m_siVer : m_siHoz).bShow) continue;
        for (int p : parts)
        {
            RECT rc = GetSbPartRect(v, p);
            if (PtInRect(&rc, pt))
            {
                *pbVertical = v;
                return p;
            }
        }
    }
    return -1;
}

void SPanel::OnNcPaint(IRenderTarget* pRT)
{
    SWindow::OnNcPaint(pRT);
    SSkinScrollbar* skin = GetSbSkin();
    if (!skin) return;
    static const int parts[] = {SB_PART_LINEUP, SB_PART_LINEDOWN, SB_PART_PAGEUP, SB_PART_PAGEDOWN, SB_PART_THUMB};
    for (int v = 1; v >= 0; --v)
    {
        if (!(v ? m_siVer : m_siHoz).bShow) continue;
        for (int p : parts)
        {
            RECT rc = GetSbPartRect(v, p);
            // Parts that collapse to nothing are skipped, such as arrows of size 0 or a page
            // region when the thumb touches its end.
            if (rc.right <= rc.left || rc.bottom <= rc.top) continue;
            // States: 3 is disabled, 2 is pressed, 1 is hovered, 0 is normal. Pressed takes
            // precedence over hover.
            int state = IsDisabled(TRUE) ? 3 : (m_nDragPart == p && m_bDragVert == v ? 2 : (m_nHoverPart == p && m_bHoverVert == v ? 1 : 0));
            skin->DrawScrollbarPart(pRT, p, state, v, &rc);
        }
    }
    if (m_siVer.bShow && m_siHoz.bShow)
    {
        RECT rc = GetSbPartRect(TRUE, SB_PART_CORNER);
        skin->DrawScrollbarPart(pRT, SB_PART_CORNER, 0, TRUE, &rc);
    }
}

void SPanel::OnLButtonDown(UINT nFlags, POINT pt)
{
    BOOL vert = TRUE;
    int part = HitTestSb(pt, &vert);
    if (part < 0)
    {
        SWindow::OnLButtonDown(nFlags, pt);
        return;
    }
    // Capturing the mouse makes the later moves and the release arrive even outside the bar.
    SetCapture();
    m_nDragPart = part;
    m_bDragVert = vert;
    m_ptDrag = pt;
    m_nDragPos = GetScrollPos(vert);
    const SScrollInfo& si = vert ? m_siVer : m_siHoz;
    int line = GetScrollLineSize(vert);
    switch (part)
    {
    case SB_PART_LINEUP: SetScrollPos(vert, si.nPos - line); break;
    case SB_PART_LINEDOWN: SetScrollPos(vert, si.nPos + line); break;
    case SB_PART_PAGEUP: SetScrollPos(vert, si.nPos - si.nPage); break;
    case SB_PART_PAGEDOWN: SetScrollPos(vert, si.nPos + si.nPage); break;
    }
    Invalidate();
}

void SPanel::OnLButtonUp(UINT nFlags, POINT pt)
{
    if (m_nDragPart < 0)
    {
        SWindow::OnLButtonUp(nFlags, pt);
        return;
    }
    m_nDragPart = -1;
    ReleaseCapture();
    Invalidate();
}

void SPanel::OnMouseMove(UINT nFlags, POINT pt)
{
    if (m_nDragPart == SB_PART_THUMB)
    {
        const SScrollInfo& si = m_bDragVert ? m_siVer : m_siHoz;
        RECT up = GetSbPartRect(m_bDragVert, SB_PART_PAGEUP), down = GetSbPartRect(m_bDragVert, SB_PART_PAGEDOWN);
        RECT th = GetSbPartRect(m_bDragVert, SB_PART_THUMB);
        int track = m_bDragVert ? (down.bottom - up.top) - (th.bottom - th.top) : (down.right - up.left) - (th.right - th.left);
        int d = m_bDragVert ? pt.y - m_ptDrag.y : pt.x - m_ptDrag.x;
        if (track > 0)
            SetScrollPos(m_bDragVert, m_nDragPos + (int)((long long)d * (si.nMax - si.nMin - si.nPage) / track));
        return;
    }
    BOOL vert = TRUE;
    int part = HitTestSb(pt, &vert);
    // The panel is repainted only when the hovered part changes.
    if (part != m_nHoverPart || vert != m_bHoverVert)
    {
        m_nHoverPart = part;
        m_bHoverVert = vert;
        Invalidate();
    }
}

void SPanel::OnMouseLeave()
{
    if (m_nHoverPart >= 0) Invalidate();
    m_nHoverPart = -1;
    SWindow::OnMouseLeave();
}

BOOL SPanel::OnMouseWheel(UINT, short zDelta, POINT)
{
    // The wheel scrolls the vertical bar when it shows, and the horizontal bar only when it is the
    // one showing.
    BOOL vert = m_siVer.bShow || !m_siHoz.bShow;
    const SScrollInfo& si = vert ? m_siVer : m_siHoz;
    if (!si.bShow) return FALSE;
    int lines = zDelta / WHEEL_DELTA;
    // Deltas smaller than one notch still move one step in their direction.
    if (!lines) lines = zDelta > 0 ? 1 : -1;
    // One notch moves three lines, which is 60 pixels with a 20-pixel line.
    SetScrollPos(vert, si.nPos - lines * GetScrollLineSize(vert) * 3);
    return TRUE;
}

} // namespace SOUI
