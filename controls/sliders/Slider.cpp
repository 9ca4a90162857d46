/*
 * Implements the slider's message routing, layout, painting, value tooltip and input steps.
 * RouteMessage turns each handled message into a step. The steps change the value through SetValue
 * or directly, then repaint and raise EventSliderPos through NotifyPos. Every geometry need goes
 * through the virtual ComputePartRect, which lays the parts out either linearly by the skin sizes
 * or on the frequency axis.
 */
#include "sliders/Slider.h"

#include "SAttrParse.h"
#include "SHostWnd.h"
#include "tips/SSimpleToolTip.h"
#include "common/SkinIndexForState.h"

#include <cwchar>

namespace SOUI {

namespace {

// The slider whose value the shared tooltip shows now, if any; only that slider hides it, so a
// slider that goes away takes its value off the screen without touching another slider's.
const Slider* g_pValueTipShower = nullptr;

SIZE SkinSize(ISkinObj* pSkin)
{
    return pSkin ? pSkin->GetSkinSize() : SIZE{0, 0};
}

} // namespace

Slider::Slider() : m_pToolTip(nullptr), m_bInputEnabled(TRUE), m_bClickChangeValue(FALSE), m_bLogType(FALSE) {}

Slider::~Slider()
{
    // Clearing the record keeps a later slider built at the same address from being taken for the
    // one showing the tip.
    if (g_pValueTipShower == this) g_pValueTipShower = nullptr;
}

HRESULT Slider::ApplyAttribute(const SStringW& strName, const SStringW& strValue, BOOL bLoading)
{
    if (strName.CompareNoCase(L"clickChangeValue") == 0) m_bClickChangeValue = SAttrParse::Bool(strValue) ? TRUE : FALSE;
    else if (strName.CompareNoCase(L"logType") == 0) m_bLogType = SAttrParse::Bool(strValue) ? TRUE : FALSE;
    else return SSliderBar::ApplyAttribute(strName, strValue, bLoading);
    return CompleteAttribute(strName, strValue, bLoading, S_FALSE);
}

BOOL Slider::RouteMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const int x = (short)LOWORD(lParam), y = (short)HIWORD(lParam);
    LRESULT lr = 0;
    // Marked handled up front; the cases that fall back to the toolkit slider bar return its
    // answer instead.
    SetMsgHandled(TRUE);
    switch (uMsg)
    {
    case WM_DESTROY: OnSliderDestroy(); break;
    case WM_PAINT: DrawControl(reinterpret_cast<IRenderTarget*>(wParam)); break;
    case WM_KEYDOWN:
        if (!OnKeyStep(LOWORD(wParam))) return SSliderBar::RouteMessage(uMsg, wParam, lParam, pResult);
        break;
    case WM_MOUSEMOVE: OnPointerMove(x, y); break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: OnButtonDown((UINT)wParam, x, y); break;
    case WM_LBUTTONUP: OnButtonUp((UINT)wParam, x, y); break;
    case WM_MOUSEWHEEL:
        OnWheelStep(GET_WHEEL_DELTA_WPARAM(wParam));
        // A wheel message reports 1; every other handled message reports 0.
        lr = 1;
        break;
    case WM_MOUSELEAVE: OnPointerLeave(); break;
    case WM_CAPTURECHANGED: EndDrag(); break;
    default: return SSliderBar::RouteMessage(uMsg, wParam, lParam, pResult);
    }
    if (pResult) *pResult = lr;
    return TRUE;
}

// --- geometry ---

SliderRange Slider::Range() const
{
    return SliderRange{m_nMinValue, m_nMaxValue, m_nValue, m_bThumbInRail};
}

Slider::PartSkins Slider::ShownSkins()
{
    ResolveSkins();
    auto shown = [this](ISkinObj* pSkin, const SStringW& name, const wchar_t* builtIn) -> ISkinObj* {
        // Keeps the resolved skin, or no skin when the layout named none; only a named skin that
        // did not resolve falls back, e.g. a thumb named after a skin missing from the table draws
        // with kSysThumbSkin.
        return pSkin || name.IsEmpty() ? pSkin : GetSkinByName(builtIn);
    };
    return PartSkins{shown(m_pSkinBg, m_strBkSkin, kSysRailSkin), shown(m_pSkinPos, m_strPosSkin, kSysPosSkin),
                     shown(m_pSkinThumb, m_strThumbSkin, kSysThumbSkin)};
}

SliderTrack Slider::SkinTrack()
{
    const PartSkins skins = ShownSkins();
    const SIZE thumb = SkinSize(skins.thumb), rail = SkinSize(skins.rail);
    // Vertical: the thumb's height is its length along the rail, its width is the thickness, and
    // the rail skin's width is used; a horizontal slider swaps each.
    return m_bVertical ? SliderTrack{thumb.cy, thumb.cx, rail.cx} : SliderTrack{thumb.cx, thumb.cy, rail.cy};
}

RECT Slider::LinearPartRect(int nPart)
{
    return SliderPartRect(GetClientRect(), m_bVertical, nPart, SkinTrack(), Range());
}

void Slider::PullValueIntoRange()
{
    m_nValue = ClampToRange(m_nValue, m_nMinValue, m_nMaxValue);
}

RECT& Slider::ComputePartRect(RECT& rc, int nPart)
{
    if (m_bLogType) return ComputeLogPartRect(rc, nPart);
    rc = LinearPartRect(nPart);
    return rc;
}

RECT& Slider::ComputeLogPartRect(RECT& rc, int nPart)
{
    return FrequencyAxisPartRect(rc, nPart, SHIFT_TO_MAXIMUM);
}

RECT& Slider::FrequencyAxisPartRect(RECT& rc, int nPart, UpperQuarterShift shift)
{
    // Writes m_nValue back without an event, so the axis pixel comes from an in-range value.
    PullValueIntoRange();
    if (!m_bVertical || (nPart != PART_SELECTION && nPart != PART_THUMB))
    {
        rc = LinearPartRect(nPart);
        return rc;
    }
    const RECT client = GetClientRect();
    const long long height = (long long)client.bottom - client.top;
    long long pixel = 0, top = 0;
    // A value the axis cannot place gives an empty rectangle at the client's top-left corner.
    if (!FrequencyAxisPixel(height, m_nValue, &pixel))
    {
        rc = RECT{client.left, client.top, client.left, client.top};
        return rc;
    }
    // Only values in the upper quarter move. With SHIFT_TO_MAXIMUM the shift is the gap between
    // the maximum's pixel and the height, e.g. with height 200 and the maximum at 190, a value at
    // 170 moves to 180 and the maximum to 200. If the maximum has no pixel, nothing moves.
    if (pixel > 3 * height / 4)
    {
        if (shift == SHIFT_TWO_PIXELS) pixel += 2;
        else if (FrequencyAxisPixel(height, m_nMaxValue, &top)) pixel += height - top;
    }
    // The axis is laid out as a range from 0 to the client height.
    const SliderRange axis = {0, height, pixel, m_bThumbInRail};
    rc = SliderPartRect(client, TRUE, nPart, SkinTrack(), axis);
    return rc;
}

RECT Slider::GetPartRect(int nPart) const
{
    RECT rc;
    // const_cast, because computing a part may write the value back into the range and resolve
    // skins.
    return const_cast<Slider*>(this)->ComputePartRect(rc, nPart);
}

int Slider::HitTestPart(POINT pt) const
{
    return const_cast<Slider*>(this)->HitTestPart(pt.x, pt.y);
}

int Slider::HitTestPart(int x, int y)
{
    const POINT pt = {x, y};
    // The thumb is tried first, so it wins where it overlaps the selection or the rail; the rail
    // back is never tested.
    static const int order[] = {PART_THUMB, PART_SELECTION, PART_RAIL};
    for (int part : order)
    {
        RECT rc;
        if (PtInRect(&ComputePartRect(rc, part), pt)) return part;
    }
    return PART_NONE;
}

// --- painting ---

DWORD Slider::DrawState() const
{
    // The order matters: disabled hides a drag, and focus shows as pushed only when the pointer is
    // not on the thumb.
    if (m_dwState & WndState_Disable) return WndState_Disable;
    if (m_bDrag || (m_dwState & WndState_Check)) return WndState_PushDown;
    if (m_uHtPrev == PART_THUMB) return WndState_Hover;
    if (IsFocused()) return WndState_PushDown;
    return WndState_Normal;
}

void Slider::DrawSkinPart(IRenderTarget* pRT, ISkinObj* pSkin, const RECT& rc, DWORD dwState)
{
    if (!pSkin || IsRectEmpty(&rc)) return;
    pSkin->DrawByIndex(pRT, &rc, SkinIndexForState(dwState, pSkin->GetStates()));
}

void Slider::DrawControl(IRenderTarget* pRT)
{
    if (!pRT) return;
    const PartSkins skins = ShownSkins();
    const DWORD state = DrawState();
    RECT rc;
    DrawSkinPart(pRT, skins.rail, ComputePartRect(rc, PART_RAILBACK), state);
    // No selection is drawn at the minimum; the thumb goes last, so it lies on top.
    if (m_nValue != m_nMinValue) DrawSkinPart(pRT, skins.pos, ComputePartRect(rc, PART_SELECTION), state);
    DrawSkinPart(pRT, skins.thumb, ComputePartRect(rc, PART_THUMB), state);
    if (IsFocused() && m_bDrawFocusRect) PaintFocusMark(pRT);
}

// --- value tooltip ---

void Slider::ShowValueTip(const RECT& rcThumb)
{
    // Nothing shows without showPercent or once the slider is destroyed; the shared tooltip is
    // taken once and kept until destroy.
    if (!m_bShowPercent || m_bDestroyed) return;
    if (!m_pToolTip)
    {
        m_pToolTip = SSimpleToolTip::GetShared();
        m_pToolTip->Acquire();
    }
    wchar_t text[16];
    swprintf(text, 16, L"%d", m_nValue);
    const long long n = (long long)wcslen(text);
    const RECT& t = rcThumb;
    long long x, y;
    if (m_bVertical)
    {
        // The text is sized at six pixels a character. Vertical: left of the thumb and roughly
        // centred on it, e.g. a three-digit value and a thumb at left 40 give x = 40 - 18 - 15 =
        // 7.
        x = t.left - 6 * n - 15;
        y = t.top + ((long long)t.bottom - t.top) / 2 - 11;
    }
    else
    {
        x = t.left + ((long long)t.right - t.left - 6 * n - 10) / 2;
        y = (long long)t.bottom + 10;
    }
    POINT pt = {(LONG)x, (LONG)y}; // part rectangles stay far inside the 32-bit range
    // The point goes from host client to screen coordinates when the container has a window;
    // otherwise it is used as it is.
    if (m_pContainer && m_pContainer->m_hWnd) ClientToScreen(m_pContainer->m_hWnd, &pt);
    m_pToolTip->ShowTipAt(pt.x, pt.y, text);
    g_pValueTipShower = this;
}

void Slider::HideValueTip()
{
    if (!m_pToolTip || g_pValueTipShower != this) return;
    m_pToolTip->SetTipText(nullptr);
    g_pValueTipShower = nullptr;
}

// --- input ---

void Slider::SetInputEnabled(BOOL bEnabled)
{
    m_bInputEnabled = bEnabled;
    if (!bEnabled) EndDrag();
}

void Slider::SetChecked(BOOL bChecked)
{
    ModifyState(bChecked ? WndState_Check : 0, bChecked ? 0 : WndState_Check);
    Invalidate();
}

void Slider::SetValueFromInput(long long value)
{
    // Clamped in 64 bits before it reaches the int setter, so a step past the range stops at the
    // bound instead of wrapping; EventSliderPos follows even when nothing changed.
    SetValue(ClampToRange(value, m_nMinValue, m_nMaxValue));
    Invalidate();
    NotifyPos();
}

BOOL Slider::OnKeyStep(UINT vk)
{
    if (!m_bInputEnabled) return TRUE; // every key is consumed
    const long long value = m_nValue;
    // A page is a fifth of the span, rounded down: 0 to 100 gives 20. A span under 5 gives 0, so
    // the page keys then leave the value as it is but still raise the event.
    const long long page = ((long long)m_nMaxValue - m_nMinValue) / 5;
    long long next;
    switch (vk)
    {
    case VK_PRIOR: next = value + page; break;
    case VK_NEXT: next = value - page; break;
    case VK_END: next = m_nMinValue; break;
    case VK_HOME: next = m_nMaxValue; break;
    case VK_LEFT:
    case VK_DOWN: next = value - 1; break;
    case VK_UP:
    case VK_RIGHT: next = value + 1; break;
    default: return FALSE;
    }
    SetValueFromInput(next);
    return TRUE;
}

void Slider::OnWheelStep(short zDelta)
{
    if (!m_bInputEnabled) return;
    if (m_bFocusable) SetFocus();
    // Only the wheel's direction counts; any delta moves one step.
    SetValueFromInput((long long)m_nValue + (zDelta < 0 ? -1 : 1));
}

void Slider::BeginDrag(int x, int y)
{
    // The anchor point and value let each drag step measure from where the drag began, not from
    // the last step.
    m_ptDrag = POINT{x, y};
    m_bDrag = TRUE;
    m_nDragValue = m_nValue;
}

void Slider::EndDrag()
{
    if (!m_bDrag) return;
    m_bDrag = FALSE;
    Invalidate();
    HideValueTip();
}

void Slider::OnButtonDown(UINT nFlags, int x, int y)
{
    SWindow::OnLButtonDown(nFlags, POINT{x, y});
    if (!m_bInputEnabled) return;
    if (HitTestPart(x, y) == PART_THUMB)
    {
        BeginDrag(x, y);
        Invalidate();
        return;
    }
    if (!m_bClickChangeValue) return;
    RECT rail;
    ComputePartRect(rail, PART_RAIL);
    // The value under the pointer is measured up from the rail's bottom for a vertical slider and
    // right from its left end otherwise, over max - min + 1 values. A point that cannot be placed
    // changes nothing.
    const long long span = (long long)m_nMaxValue - m_nMinValue + 1;
    const long long length = m_bVertical ? (long long)rail.bottom - rail.top : (long long)rail.right - rail.left;
    const long long offset = m_bVertical ? (long long)rail.bottom - y : (long long)x - rail.left;
    int value;
    if (!LinearPointerValue(m_nMinValue, span, offset, length, m_nMinValue, m_nMaxValue, &value)) return;
    SetValue(value);
    Invalidate();
    // The drag is anchored at the new value, so moving on from the press continues from there.
    BeginDrag(x, y);
    NotifyPos();
}

void Slider::OnButtonUp(UINT nFlags, int x, int y)
{
    EndDrag(); // at every release, whether input is on or not
    // With the drag over, this runs the hover step at the release point (when input is on), so the
    // thumb's hover look and tip match where the pointer rests.
    Slider::OnPointerMove(x, y);
    SWindow::OnLButtonUp(nFlags, POINT{x, y});
}

void Slider::OnPointerMove(int x, int y)
{
    if (!m_bInputEnabled) return;
    if (m_bDrag)
    {
        DragTo(x, y, m_bLogType);
        return;
    }
    const int part = HitTestPart(x, y);
    if (part == m_uHtPrev) return;
    // Moves between parts other than the thumb leave m_uHtPrev unchanged, so it tracks only
    // entering and leaving the thumb; only the thumb's rectangle is repainted.
    if (part != PART_THUMB && m_uHtPrev != PART_THUMB) return; // only the thumb counts
    RECT thumb;
    ComputePartRect(thumb, PART_THUMB);
    if (part == PART_THUMB) ShowValueTip(thumb);
    else HideValueTip();
    m_uHtPrev = part;
    InvalidateRect(&thumb);
}

void Slider::DragTo(int x, int y, BOOL bLog)
{
    RECT rail;
    ComputePartRect(rail, PART_RAIL);
    int value;
    bool placed;
    // Logarithmic only for a vertical slider; the delta is measured from the anchor and is
    // positive upward.
    if (bLog && m_bVertical)
        placed = LogDragValue((long long)rail.bottom - rail.top, m_nMinValue, m_nMaxValue, m_nDragValue,
                              (long long)m_ptDrag.y - y, &value);
    else
    {
        // A horizontal slider is laid out linearly whatever its type, and drags the same way, so
        // that the thumb stays under the pointer.
        const long long delta = m_bVertical ? (long long)m_ptDrag.y - y : (long long)x - m_ptDrag.x;
        const long long length = m_bVertical ? (long long)rail.bottom - rail.top : (long long)rail.right - rail.left;
        placed = LinearPointerValue(m_nDragValue, (long long)m_nMaxValue - m_nMinValue + 1, delta, length, m_nMinValue,
                                    m_nMaxValue, &value);
    }
    // Stores m_nValue directly, bypassing SetValue; an unplaced or unchanged value raises nothing.
    if (!placed || value == m_nValue) return;
    m_nValue = value;
    Invalidate();
    NotifyPos();
    RECT thumb;
    ShowValueTip(ComputePartRect(thumb, PART_THUMB));
}

void Slider::OnPointerLeave()
{
    // During a drag the hover part is kept, but the tip is hidden either way.
    if (!m_bDrag && m_uHtPrev == PART_THUMB)
    {
        Invalidate();
        m_uHtPrev = PART_NONE;
    }
    HideValueTip();
}

void Slider::OnSliderDestroy()
{
    // The tip comes off before the reference on the shared tooltip is given back; then the
    // window's own destroy step runs.
    HideValueTip();
    if (m_pToolTip)
    {
        m_pToolTip->ReleaseShared();
        m_pToolTip = nullptr;
    }
    SWindow::OnDestroy();
}

} // namespace SOUI
