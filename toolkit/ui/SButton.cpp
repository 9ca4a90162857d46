/*
 * Adds keyboard accelerators and keyboard activation to buttons, and a window that paints one
 * frame of its skin. ParseAccel turns an "accel" attribute into a key and modifier pair. Space
 * fires the command on release, Enter on press, and other keys pass on unhandled.
 */
#include "SButton.h"
#include "SAttrParse.h"

namespace SOUI {

// Example: "Ctrl+Shift+F5" gives MOD_CONTROL|MOD_SHIFT and VK_F1+5-1=VK_F5, packed as
// MAKELONG(key, modifiers). Unknown modifiers are skipped, and an unknown key gives 0.
static DWORD ParseAccel(SStringW s)
{
    s.MakeLower();
    DWORD mods = 0;
    std::vector<SStringW> parts = SplitString(s, L'+');
    if (parts.empty()) return 0;
    // Every part except the last is a modifier.
    for (size_t i = 0; i + 1 < parts.size(); ++i)
    {
        if (parts[i] == L"ctrl") mods |= MOD_CONTROL;
        else if (parts[i] == L"shift") mods |= MOD_SHIFT;
        else if (parts[i] == L"alt") mods |= MOD_ALT;
    }
    SStringW key = parts.back();
    UINT vk = 0;
    if (key.GetLength() == 1 && ((key[0] >= L'a' && key[0] <= L'z') || (key[0] >= L'0' && key[0] <= L'9')))
        vk = (UINT)towupper(key[0]);
    else if (key.GetLength() >= 2 && key[0] == L'f') vk = VK_F1 + SAttrParse::Int(key.Mid(1)) - 1;
    else if (key == L"enter" || key == L"return") vk = VK_RETURN;
    else if (key == L"esc" || key == L"escape") vk = VK_ESCAPE;
    else if (key == L"space") vk = VK_SPACE;
    else if (key == L"tab") vk = VK_TAB;
    else if (key == L"del" || key == L"delete") vk = VK_DELETE;
    return vk ? MAKELONG(vk, mods) : 0;
}

SButton::SButton() : m_dwAccel(0)
{
    m_bFocusable = TRUE;
    m_style.m_nAlign = DT_CENTER;
}

HRESULT SButton::ApplyAttribute(const SStringW& strName, const SStringW& strValue, BOOL bLoading)
{
    if (strName.CompareNoCase(L"accel") == 0)
    {
        m_dwAccel = ParseAccel(strValue);
        return CompleteAttribute(strName, strValue, bLoading, S_FALSE);
    }
    return SWindow::ApplyAttribute(strName, strValue, bLoading);
}

void SButton::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // Space only presses the button down, and OnKeyUp fires it. Enter presses, releases and fires
    // at once.
    if (nChar == VK_SPACE || nChar == VK_RETURN)
    {
        ModifyState(WndState_PushDown, 0);
        if (nChar == VK_RETURN)
        {
            ModifyState(0, WndState_PushDown);
            FireCommand();
        }
        return;
    }
    SetMsgHandled(FALSE);
}

void SButton::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // Checking the pushed state means a Space release without a matching press does not fire.
    if (nChar == VK_SPACE && (GetState() & WndState_PushDown))
    {
        ModifyState(0, WndState_PushDown);
        FireCommand();
        return;
    }
    SetMsgHandled(FALSE);
}

void SButton::Click()
{
    // The redraw is requested before the command fires.
    Invalidate();
    FireCommand();
}

HRESULT SImageWnd::ApplyAttribute(const SStringW& strName, const SStringW& strValue, BOOL bLoading)
{
    if (strName.CompareNoCase(L"iconIndex") == 0)
    {
        m_iIcon = SAttrParse::Int(strValue);
        return CompleteAttribute(strName, strValue, bLoading, S_OK);
    }
    return SWindow::ApplyAttribute(strName, strValue, bLoading);
}

void SImageWnd::OnPaint(IRenderTarget* pRT)
{
    RECT rc = GetClientRect();
    // iconIndex picks the skin frame. Without a skin, the plain background is drawn.
    if (m_pBgSkin) m_pBgSkin->DrawByIndex(pRT, &rc, m_iIcon);
    else DrawBackground(pRT, &rc);
}

void SImageWnd::MeasureContentSize(SIZE* psz, int)
{
    *psz = m_pBgSkin ? m_pBgSkin->GetSkinSize() : SIZE{0, 0};
}

} // namespace SOUI
