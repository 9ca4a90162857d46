/*
 * Implements the value edit box. Attributes set the no-value look, the border strip and the
 * per-scale insets, and ApplyScale applies the stored inset of a new display scale. RouteMessage
 * paints the face, turns the wheel and the up and down arrows into EventEditValueChanging, and
 * selects all on a double click. Every other message goes to SEdit.
 */
#include "edit/SEdit2.h"

#include "common/BaseReaction.h"
#include "SAttrParse.h"
#include "common/ScaleToPixels.h"

namespace SOUI {

namespace {
// The scales that the pieces of a "scaleInset" value belong to, in order: piece i goes to
// kInsetScales[i].
const int kInsetScales[] = {125, 150, 175, 200, 225, 250, 300, 350};
}

SEdit2::SEdit2() : m_bShowDisableState(FALSE), m_crBorder(0xFF808080), m_nBorderSize(2)
{
    // Registered so that the event set takes subscriptions to the step event and FireEvent can
    // raise it.
    m_evtSet.RegisterEvent<EventEditValueChanging>();
}

HRESULT SEdit2::ApplyAttribute(const SStringW& strName, const SStringW& strValue, BOOL bLoading)
{
    HRESULT hr = S_FALSE;
    if (_wcsicmp(strName, L"showDisableState") == 0)
        m_bShowDisableState = SAttrParse::Bool(strValue) ? TRUE : FALSE;
    else if (_wcsicmp(strName, L"colorBorder") == 0) {
        // An empty value is answered with E_FAIL and keeps the current border colour.
        if (strValue.IsEmpty())
            hr = E_FAIL;
        else
            m_crBorder = SAttrParse::Color(strValue);
    } else if (_wcsicmp(strName, L"borderSize") == 0)
        m_nBorderSize = SAttrParse::Int(strValue);
    else if (_wcsicmp(strName, L"scaleInset") == 0)
        hr = ParseScaleInset(strValue);
    else
        return SEdit::ApplyAttribute(strName, strValue, bLoading);
    return CompleteAttribute(strName, strValue, bLoading, hr);
}

int SEdit2::ParseScaleInset(const SStringW& strValue)
{
    size_t next = 0;
    int start = 0;
    const int len = strValue.GetLength();
    // Example: "4,2;;6,3" stores "4,2" for 125, skips the empty piece, and stores "6,3" for 150,
    // not 175. Because start may equal len, a value ending without ";" still reads its last piece.
    while (start <= len && next < sizeof(kInsetScales) / sizeof(kInsetScales[0])) {
        int end = strValue.Find(L';', start);
        if (end < 0) end = len;
        if (end > start) m_mapScaleInset[kInsetScales[next++]] = strValue.Mid(start, end - start);
        start = end + 1;
    }
    // The result is 0 whatever the pieces hold.
    return 0;
}

void SEdit2::ApplyScale(int nScale)
{
    SEdit::ApplyScale(nScale);
    auto it = m_mapScaleInset.find(nScale);
    // The stored text goes through this class's ApplyAttribute, which hands "inset" on to SEdit. A
    // scale not in the map keeps the current inset.
    if (it != m_mapScaleInset.end()) ApplyAttribute(L"inset", it->second, TRUE);
}

void SEdit2::SetValueEnabled(const bool& bEnabled)
{
    m_bShowDisableState = bEnabled ? FALSE : TRUE;
    Invalidate();
}

void SEdit2::RaiseValueChanging(int nDelta)
{
    EventEditValueChanging evt(this);
    evt.m_nDelta = nDelta;
    FireEvent(&evt);
}

BOOL SEdit2::RouteMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    LRESULT lr = 0;
    BOOL handled = TRUE;
    switch (uMsg) {
    case WM_PAINT:
        DrawControl(reinterpret_cast<IRenderTarget*>(wParam));
        break;
    case WM_ENABLE:
        OnEnableEdit((BOOL)wParam, (UINT)lParam);
        break;
    case WM_MOUSEWHEEL:
        if (m_bShowDisableState) {
            lr = 1; // no value: the wheel neither steps nor scrolls
            break;
        }
        // Only the sign of the wheel delta counts: any positive delta steps +1. The step is raised
        // before the wheel reaches the base handler.
        RaiseValueChanging(GET_WHEEL_DELTA_WPARAM(wParam) > 0 ? 1 : -1);
        handled = WheelToBase(this, wParam, lParam, &lr);
        break;
    case WM_KEYDOWN: {
        // The key edits or moves the caret first; the step request follows.
        handled = KeyDownToBase(this, wParam, lParam);
        const UINT vk = LOWORD(wParam);
        // With the no-value look the key still reached the base above; only the step request is
        // left out.
        if (!m_bShowDisableState && (vk == VK_UP || vk == VK_DOWN)) RaiseValueChanging(vk == VK_UP ? 1 : -1);
        break;
    }
    case WM_LBUTTONDBLCLK:
        SendSwndMessage(EM_SETSEL, 0, -1); // the whole text, however long
        SendSwndMessage(EM_SCROLLCARET);
        break;
    default:
        return SEdit::RouteMessage(uMsg, wParam, lParam, pResult);
    }
    // handled comes from the base helpers for wheel and key messages, and is TRUE for the other
    // cases.
    SetMsgHandled(handled);
    if (pResult) *pResult = lr;
    return handled;
}

void SEdit2::DrawControl(IRenderTarget* pRT)
{
    const int scale = GetScale();
    const int b = ScaleToPixels(m_nBorderSize, scale);
    RECT e;
    SWindow::GetClientRect(&e);
    // The face reaches one pixel past the client rect on every side.
    InflateRect(&e, 1, 1);

    pRT->FillSolidRect(&e, 0xFF000000);
    if (m_bShowDisableState) {
        const int d8 = ScaleToPixels(8, scale), d3 = ScaleToPixels(3, scale);
        // The bar is centred in the height above the bottom strip: a 30-pixel height with b of 2
        // gives v = 14.
        const int v = (e.bottom - e.top - b) / 2;
        const RECT bar = {e.left + d8, e.top + v, e.right - d8, e.top + v + d3};
        pRT->FillSolidRect(&bar, 0xFFFFFFFF);
    }
    // Each strip is b wide and ends one pixel inside the inflated edge, that is, on the client
    // rect's own right or bottom edge.
    const RECT right = {e.right - b - 1, e.top, e.right - 1, e.bottom};
    pRT->FillSolidRect(&right, m_crBorder);
    const RECT bottom = {e.left, e.bottom - b - 1, e.right, e.bottom - 1};
    pRT->FillSolidRect(&bottom, m_crBorder);
    // The text comes last, over the fill; with the no-value look only the bar shows.
    if (!m_bShowDisableState) PaintText(pRT);
}

} // namespace SOUI
