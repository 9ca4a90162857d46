/*
 * Lays out, paints and toggles check boxes and radio boxes. The box skin sits vertically centred
 * at the client area's left, and the text area starts a scaled 4-pixel gap right of it. A
 * pushed-then-released click or Space calls the virtual Toggle. A radio box's Toggle only checks
 * it, and its state-change hook then unchecks same-group radio siblings.
 */
#include "SCheckBox.h"
#include "SAttrParse.h"

namespace SOUI {

SCheckBox::SCheckBox()
{
    m_bFocusable = TRUE;
    m_strSkin = L"_skin.sys.checkbox";
    m_strFocusSkin = L"_skin.sys.focuscheckbox";
}

void SCheckBox::OnContainerChanged(SHostWnd*, SHostWnd* pNew)
{
    // Skins are refreshed only when the box joins a host; leaving one (null pNew) does nothing.
    if (pNew) RefreshSkins();
}

RECT SCheckBox::GetBoxRect() const
{
    RECT rc = GetClientRect();
    SIZE sz = m_pBgSkin ? m_pBgSkin->GetSkinSize() : SIZE{0, 0};
    // Example: client 20 high and skin 16 high gives top = rc.top + 2; with no skin the rectangle
    // is empty at the left edge.
    int top = rc.top + ((rc.bottom - rc.top) - sz.cy) / 2;
    return RECT{rc.left, top, rc.left + sz.cx, top + sz.cy};
}

void SCheckBox::GetTextArea(RECT* prc) const
{
    SWindow::GetTextArea(prc);
    RECT box = GetBoxRect();
    // An empty box leaves the base text area unchanged, with no gap.
    if (box.right > box.left) prc->left = box.right + ScaleToPixel(4, GetScale());
}

void SCheckBox::OnPaint(IRenderTarget* pRT)
{
    RECT box = GetBoxRect();
    if (m_pBgSkin) m_pBgSkin->DrawByState(pRT, &box, GetDrawState());
    DrawWindowText(pRT);
    if (IsFocused() && m_bDrawFocusRect) PaintFocusMark(pRT);
}

void SCheckBox::PaintFocusMark(IRenderTarget* pRT)
{
    if (!m_pFocusSkin) return;
    RECT rc;
    GetTextArea(&rc);
    m_pFocusSkin->DrawByIndex(pRT, &rc, 0);
}

void SCheckBox::MeasureContentSize(SIZE* psz, int nWidthLimit)
{
    SIZE box = m_pBgSkin ? m_pBgSkin->GetSkinSize() : SIZE{0, 0};
    SIZE text = {0, 0};
    SWindow::MeasureContentSize(&text, nWidthLimit);
    // The gap counts only when there is text: box 16x16 and text 40x14 with a 4-pixel gap give
    // 60x16.
    int gap = text.cx ? ScaleToPixel(4, GetScale()) : 0;
    psz->cx = box.cx + gap + text.cx;
    psz->cy = std::max(box.cy, text.cy);
}

void SCheckBox::Toggle()
{
    ModifyState(IsChecked() ? 0 : WndState_Check, IsChecked() ? WndState_Check : 0);
}

void SCheckBox::OnLButtonUp(UINT nFlags, POINT pt)
{
    // A click needs the press to have started on the box and the release to fall inside it; Toggle
    // runs before the base handler processes the release.
    bool click = (GetState() & WndState_PushDown) && PtInRect(&m_rcWindow, pt);
    if (click) Toggle();
    SWindow::OnLButtonUp(nFlags, pt);
}

void SCheckBox::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (nChar == VK_SPACE)
    {
        Toggle();
        FireCommand();
        return;
    }
    // Keys other than Space stay unhandled so they pass on.
    SetMsgHandled(FALSE);
}

// --- radio ---

SRadioBox::SRadioBox()
{
    m_strSkin = L"_skin.sys.radio";
    m_strFocusSkin = L"_skin.sys.focusradio";
}

HRESULT SRadioBox::ApplyAttribute(const SStringW& strName, const SStringW& strValue, BOOL bLoading)
{
    if (strName.CompareNoCase(L"group") == 0)
    {
        m_strGroup = strValue;
        return CompleteAttribute(strName, strValue, bLoading, S_FALSE);
    }
    if (strName.CompareNoCase(L"checked") == 0)
    {
        // A radio box is unchecked only by "0" exactly; any other value checks it.
        BOOL bCheck = strValue != L"0";
        ModifyState(bCheck ? WndState_Check : 0, bCheck ? 0 : WndState_Check, !bLoading);
        return CompleteAttribute(strName, strValue, bLoading, S_OK);
    }
    return SCheckBox::ApplyAttribute(strName, strValue, bLoading);
}

void SRadioBox::SetCheck(BOOL bCheck)
{
    ModifyState(bCheck ? WndState_Check : 0, bCheck ? 0 : WndState_Check);
}

BOOL SRadioBox::OnWindowStateChange(DWORD dwOldState, DWORD dwNewState)
{
    // Only an unchecked-to-checked change runs this; siblings unchecked here re-enter it without
    // matching, so it does not recurse.
    if (!(dwOldState & WndState_Check) && (dwNewState & WndState_Check) && GetParent())
    {
        // Checking one radio box unchecks the others of its group.
        SWindow* parent = GetParent();
        for (size_t i = 0; i < parent->GetChildrenCount(); ++i)
        {
            SWindow* w = parent->GetChild(i);
            if (w == this || !w->IsOfType(L"radio")) continue;
            SRadioBox* r = static_cast<SRadioBox*>(w);
            if (r->m_strGroup == m_strGroup && r->IsChecked()) r->SetCheck(FALSE);
        }
    }
    return SCheckBox::OnWindowStateChange(dwOldState, dwNewState);
}

} // namespace SOUI
