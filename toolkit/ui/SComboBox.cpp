#include "SComboBox.h"
#include "SAttrParse.h"
#include "SFontPool.h"
#include "SHostWnd.h"
#include "SUiDef.h"

#include <algorithm>

namespace SOUI {

// The dropped list: a popup host whose root paints the items and takes the clicks.
class SComboDropWnd : public SHostWnd
{
public:
    SComboDropWnd(SComboBase* pOwner) : m_pOwner(pOwner), m_nHover(pOwner->GetCurSel()), m_nTop(0) {}

    void Open(const RECT& rcScreen, int nScale, int nMaxVisible)
    {
        m_nScale = nScale;
        m_nVisible = std::min(std::max(1, m_pOwner->GetCount()), nMaxVisible);
        int h = m_nVisible * ItemHeight() + 2;
        RECT rc = {rcScreen.left, rcScreen.bottom, rcScreen.right, rcScreen.bottom + h};
        MONITORINFO mi = {sizeof(mi)};
        GetMonitorInfoW(MonitorFromRect(&rcScreen, MONITOR_DEFAULTTONEAREST), &mi);
        if (rc.bottom > mi.rcWork.bottom) OffsetRect(&rc, 0, -(h + (rcScreen.bottom - rcScreen.top)));
        HWND owner = m_pOwner->GetContainer() ? m_pOwner->GetContainer()->m_hWnd : nullptr;
        Create(owner, WS_POPUP, WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, rc.left, rc.top, rc.right - rc.left,
               rc.bottom - rc.top);
        if (m_nHover >= m_nVisible) m_nTop = m_nHover - m_nVisible + 1;
        ::ShowWindow(m_hWnd, SW_SHOWNOACTIVATE);
        ::SetCapture(m_hWnd);
        UpdateHost();
    }
    int ItemHeight() const { return m_pOwner->GetFont()->TextHeight() + ScaleToPixel(6, m_nScale); }
    int ItemAt(POINT pt) const
    {
        if (!PtInRect(&m_rcWindow, pt)) return -2; // outside: closes
        int i = m_nTop + (pt.y - 1) / std::max(1, ItemHeight());
        return i < m_pOwner->GetCount() ? i : -1;
    }
    void OnPaint(IRenderTarget* pRT) override
    {
        RECT all = m_rcWindow;
        pRT->FillSolidRect(&all, 0xFF7A7A7A);
        RECT inner = {all.left + 1, all.top + 1, all.right - 1, all.bottom - 1};
        pRT->FillSolidRect(&inner, 0xFFFFFFFF);
        SAutoRefPtr<IRenderObj> oldFont;
        pRT->SelectObject(m_pOwner->GetFont(), &oldFont);
        int h = ItemHeight();
        for (int i = m_nTop; i < m_pOwner->GetCount() && i < m_nTop + m_nVisible; ++i)
        {
            RECT rc = {inner.left, inner.top + (i - m_nTop) * h, inner.right, inner.top + (i - m_nTop + 1) * h};
            if (i == m_nHover) pRT->FillSolidRect(&rc, 0xFFFF9933);
            pRT->SetTextColor(i == m_nHover ? 0xFFFFFFFF : 0xFF000000);
            rc.left += ScaleToPixel(4, m_nScale);
            SStringW t = m_pOwner->GetLBText(i);
            pRT->DrawText(t, t.GetLength(), &rc, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
        }
        if (oldFont) pRT->SelectObject(oldFont);
    }
    void OnMouseMove(UINT, POINT pt) override
    {
        int i = ItemAt(pt);
        if (i >= 0 && i != m_nHover)
        {
            m_nHover = i;
            Invalidate();
        }
    }
    void OnLButtonDown(UINT, POINT pt) override
    {
        if (ItemAt(pt) == -2) m_pOwner->CloseUp(); // a click outside the list
    }
    void OnLButtonUp(UINT, POINT pt) override
    {
        int i = ItemAt(pt);
        if (i >= 0) m_pOwner->OnDropDownSelect(i);
    }
    BOOL OnMouseWheel(UINT, short zDelta, POINT) override
    {
        int maxTop = std::max(0, m_pOwner->GetCount() - m_nVisible);
        m_nTop = std::max(0, std::min(maxTop, m_nTop + (zDelta > 0 ? -1 : 1)));
        Invalidate();
        return TRUE;
    }
    BOOL HandleWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult, DWORD id) override
    {
        if (uMsg == WM_CAPTURECHANGED && (HWND)lParam != hWnd)
        {
            m_pOwner->CloseUp();
            return TRUE;
        }
        if (uMsg == WM_KEYDOWN)
        {
            if (wParam == VK_ESCAPE) m_pOwner->CloseUp();
            else if (wParam == VK_RETURN && m_nHover >= 0) m_pOwner->OnDropDownSelect(m_nHover);
            else if (wParam == VK_DOWN || wParam == VK_UP)
            {
                int n = m_pOwner->GetCount();
                if (n) m_nHover = std::max(0, std::min(n - 1, m_nHover + (wParam == VK_DOWN ? 1 : -1)));
                if (m_nHover < m_nTop) m_nTop = m_nHover;
                if (m_nHover >= m_nTop + m_nVisible) m_nTop = m_nHover - m_nVisible + 1;
                Invalidate();
            }
            return TRUE;
        }
        return SHostWnd::HandleWindowMessage(hWnd, uMsg, wParam, lParam, lResult, id);
    }

    // The list deletes itself after its window's last message, so that it may close itself
    // from inside one of its own messages.
    void AfterWindowDestroyed(HWND hWnd) override
    {
        SHostWnd::AfterWindowDestroyed(hWnd);
        delete this;
    }

    SComboBase* m_pOwner;
    int m_nHover, m_nTop, m_nVisible = 1;
};

SComboBase::SComboBase() : m_nCurSel(-1), m_nDropHeight(8), m_strBtnSkin(L"_skin.sys.dropbtn"), m_pDrop(nullptr)
{
    m_bFocusable = TRUE;
    m_evtSet.RegisterEvent<EventCBSelChange>();
    m_style.m_crBkgnd = 0xFFFFFFFF;
    m_style.m_crBorder = 0xFF7A7A7A;
    m_style.m_margin[0] = m_style.m_margin[1] = m_style.m_margin[2] = m_style.m_margin[3] = SLayoutSize(1.0f);
    m_style.m_padding[0] = SLayoutSize(4.0f, SLayoutSize::dp);
}

SComboBase::~SComboBase()
{
    CloseUp();
}

HRESULT SComboBase::ApplyAttribute(const SStringW& n, const SStringW& v, BOOL bLoading)
{
    if (n.CompareNoCase(L"dropHeight") == 0) m_nDropHeight = std::max(1, SAttrParse::Int(v));
    else if (n.CompareNoCase(L"btnSkin") == 0) m_strBtnSkin = v;
    else if (n.CompareNoCase(L"curSel") == 0) m_nCurSel = SAttrParse::Int(v);
    else return SWindow::ApplyAttribute(n, v, bLoading);
    return CompleteAttribute(n, v, bLoading, S_OK);
}

RECT SComboBase::GetDropBtnRect() const
{
    RECT rc = GetClientRect();
    int w = ScaleToPixel(16, GetScale());
    return RECT{rc.right - w, rc.top, rc.right, rc.bottom};
}

SStringW SComboBase::GetWindowText(BOOL) const
{
    return m_nCurSel >= 0 && m_nCurSel < GetCount() ? GetLBText(m_nCurSel) : SStringW();
}

void SComboBase::OnPaint(IRenderTarget* pRT)
{
    RECT rc = GetClientRect();
    DrawBackground(pRT, &rc);
    RECT btn = GetDropBtnRect();
    if (ISkinObj* skin = GetSkinByName(m_strBtnSkin))
    {
        SIZE sz = skin->GetSkinSize();
        int top = (btn.top + btn.bottom - sz.cy) / 2, left = (btn.left + btn.right - sz.cx) / 2;
        RECT r = {left, top, left + sz.cx, top + sz.cy};
        skin->DrawByState(pRT, &r, GetState() | (m_pDrop ? WndState_PushDown : 0));
    }
    RECT text;
    GetTextArea(&text);
    text.right = btn.left;
    DrawWindowText(pRT, GetWindowText(), &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS | (UINT)m_style.m_nAlign);
    if (IsFocused() && m_bDrawFocusRect) PaintFocusMark(pRT);
}

BOOL SComboBase::SetCurSel(int iSel)
{
    if (iSel < -1 || iSel >= GetCount()) return FALSE;
    if (iSel == m_nCurSel) return TRUE;
    m_nCurSel = iSel;
    Invalidate();
    EventCBSelChange evt(this);
    evt.nCurSel = iSel;
    FireEvent(&evt);
    return TRUE;
}

void SComboBase::DropDown()
{
    if (m_pDrop || !GetContainer() || !GetContainer()->m_hWnd) return;
    RECT rc = GetWindowRect();
    MapWindowPoints(GetContainer()->m_hWnd, nullptr, (POINT*)&rc, 2);
    m_pDrop = new SComboDropWnd(this);
    m_pDrop->Open(rc, GetScale(), m_nDropHeight);
    Invalidate();
}

void SComboBase::CloseUp()
{
    if (!m_pDrop) return;
    SComboDropWnd* drop = m_pDrop;
    m_pDrop = nullptr;
    if (::GetCapture() == drop->m_hWnd) ::ReleaseCapture();
    if (drop->m_hWnd) drop->DestroyWindow(); // deletes it once its last message is done
    else delete drop;
    Invalidate();
    OnDropDownClosed();
}

void SComboBase::OnDropDownSelect(int iItem)
{
    CloseUp();
    SetCurSel(iItem);
}

void SComboBase::OnDropDownClosed() {}

void SComboBase::OnLButtonDown(UINT nFlags, POINT pt)
{
    SetFocus();
    if (m_pDrop) CloseUp();
    else DropDown();
}

void SComboBase::OnKeyDown(UINT nChar, UINT, UINT)
{
    bool alt = GetKeyState(VK_MENU) < 0;
    if (nChar == VK_F4 || (alt && nChar == VK_DOWN)) DropDown();
    else if (nChar == VK_DOWN || nChar == VK_RIGHT) SetCurSel(std::min(GetCount() - 1, m_nCurSel + 1));
    else if (nChar == VK_UP || nChar == VK_LEFT) SetCurSel(std::max(GetCount() ? 0 : -1, m_nCurSel - 1));
    else SetMsgHandled(FALSE);
}

BOOL SComboBase::OnMouseWheel(UINT, short zDelta, POINT)
{
    if (!GetCount()) return FALSE;
    SetCurSel(std::max(0, std::min(GetCount() - 1, m_nCurSel + (zDelta > 0 ? -1 : 1))));
    return TRUE;
}

void SComboBase::OnDestroy()
{
    CloseUp();
    SWindow::OnDestroy();
}

// --- SComboBox ---

BOOL SComboBox::InitFromXml(pugi::xml_node xmlNode)
{
    int sel = -1;
    if (xmlNode)
    {
        for (pugi::xml_attribute a = xmlNode.first_attribute(); a; a = a.next_attribute())
            ApplyAttribute(a.name(), a.value(), TRUE);
        sel = m_nCurSel;
        m_nCurSel = -1;
        for (pugi::xml_node it = xmlNode.child(L"items").child(L"item"); it; it = it.next_sibling(L"item"))
        {
            SStringW text = it.attribute(L"text").as_string();
            if (text.IsEmpty()) text = it.text().as_string();
            InsertItem(-1, SAttrParse::String(text), (LPARAM)it.attribute(L"data").as_llong());
        }
    }
    OnInitFinished(xmlNode);
    if (sel >= 0 && sel < GetCount()) m_nCurSel = sel;
    return TRUE;
}

SStringW SComboBox::GetLBText(int iItem) const
{
    return iItem >= 0 && iItem < (int)m_items.size() ? m_items[iItem].text.GetText() : SStringW();
}

int SComboBox::InsertItem(int iPos, LPCWSTR pszText, LPARAM lParam)
{
    if (iPos < 0 || iPos > (int)m_items.size()) iPos = (int)m_items.size();
    Item item;
    item.text.SetText(pszText ? pszText : L"", GetTrCtx());
    item.data = lParam;
    m_items.insert(m_items.begin() + iPos, item);
    if (m_nCurSel >= iPos) ++m_nCurSel;
    Invalidate();
    return iPos;
}

BOOL SComboBox::DeleteItem(int iItem)
{
    if (iItem < 0 || iItem >= (int)m_items.size()) return FALSE;
    m_items.erase(m_items.begin() + iItem);
    if (m_nCurSel == iItem) m_nCurSel = -1;
    else if (m_nCurSel > iItem) --m_nCurSel;
    Invalidate();
    return TRUE;
}

void SComboBox::ResetContent()
{
    m_items.clear();
    m_nCurSel = -1;
    Invalidate();
}

LPARAM SComboBox::GetItemData(int iItem) const
{
    return iItem >= 0 && iItem < (int)m_items.size() ? m_items[iItem].data : 0;
}

BOOL SComboBox::RetranslateTexts()
{
    SStringW ctx = GetTrCtx();
    for (Item& it : m_items) it.text.Retranslate(ctx);
    return SComboBase::RetranslateTexts();
}

} // namespace SOUI
