#include "SComboBox.h"
#include "SAttrParse.h"
#include "SFontPool.h"
#include "SHostWnd.h"
#include "SRichEdit.h"
#include "SUiDef.h"

#include <algorithm>

namespace SOUI {

// The dropped list: a popup host whose root paints the items and takes the clicks.
class SComboDropWnd : public SHostWnd
{
public:
    SComboDropWnd(SComboBase* pOwner) : m_pOwner(pOwner), m_nHover(pOwner->GetCurSel()), m_nTop(0) {}

    // Opens below the box (above it when the work area ends first), as many whole items high as
    // fit in nMaxHeight pixels; with nAnimateMs it rolls open over that time.
    void Open(const RECT& rcScreen, int nScale, int nMaxHeight, int nAnimateMs)
    {
        m_nScale = nScale;
        const int itemH = std::max(1, ItemHeight());
        const int fit = std::max(1, (nMaxHeight - 2) / itemH);
        m_nVisible = std::min(std::max(1, m_pOwner->GetCount()), fit);
        int h = m_nVisible * itemH + 2;
        RECT rc = {rcScreen.left, rcScreen.bottom, rcScreen.right, rcScreen.bottom + h};
        MONITORINFO mi = {sizeof(mi)};
        GetMonitorInfoW(MonitorFromRect(&rcScreen, MONITOR_DEFAULTTONEAREST), &mi);
        m_bAbove = rc.bottom > mi.rcWork.bottom;
        if (m_bAbove) OffsetRect(&rc, 0, -(h + (rcScreen.bottom - rcScreen.top)));
        m_rcFull = rc;
        m_nAnimateMs = std::max(0, nAnimateMs);
        m_dwOpened = GetTickCount();
        const RECT first = FrameAt(0);
        HWND owner = m_pOwner->GetContainer() ? m_pOwner->GetContainer()->m_hWnd : nullptr;
        Create(owner, WS_POPUP, WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, first.left, first.top,
               first.right - first.left, first.bottom - first.top);
        if (m_nHover >= m_nVisible) m_nTop = m_nHover - m_nVisible + 1;
        ::ShowWindow(m_hWnd, SW_SHOWNOACTIVATE);
        ::SetCapture(m_hWnd);
        if (m_nAnimateMs > 0) ::SetTimer(m_hWnd, kAnimateTimer, 10, nullptr);
        UpdateHost();
    }
    // The window's rectangle at a time into the opening: the full height once the opening time
    // has passed, else that share of it (at least a pixel), grown from the edge next to the box.
    RECT FrameAt(DWORD elapsed) const
    {
        RECT rc = m_rcFull;
        const long long full = rc.bottom - rc.top;
        if (m_nAnimateMs > 0 && elapsed < (DWORD)m_nAnimateMs)
        {
            const int h = (int)std::max(1LL, full * (long long)elapsed / m_nAnimateMs);
            if (m_bAbove) rc.top = rc.bottom - h;
            else rc.bottom = rc.top + h;
        }
        return rc;
    }
    void StepOpening()
    {
        const DWORD elapsed = GetTickCount() - m_dwOpened;
        const RECT rc = FrameAt(elapsed);
        ::SetWindowPos(m_hWnd, nullptr, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                       SWP_NOZORDER | SWP_NOACTIVATE);
        if (elapsed >= (DWORD)m_nAnimateMs) ::KillTimer(m_hWnd, kAnimateTimer);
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
        if (uMsg == WM_TIMER && wParam == kAnimateTimer)
        {
            StepOpening();
            return TRUE;
        }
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

    static const UINT_PTR kAnimateTimer = 0x7FFFFE01;

    SComboBase* m_pOwner;
    int m_nHover, m_nTop, m_nVisible = 1;
    RECT m_rcFull = {0, 0, 0, 0}; // screen rectangle of the whole list
    BOOL m_bAbove = FALSE;
    int m_nAnimateMs = 0;
    DWORD m_dwOpened = 0;
};

// The edit part of an editable box: an edit over the box's text area whose text is the box's.
// The keys that work the list (the arrows, F4, and Return and Escape while the list is open) go
// to the box; the pointer's coming, moving and going over the edit is the box's as well, so the
// box looks hovered while the pointer is over its text (a move while the edit holds the mouse
// with the pointer gone, dragging a selection out, is not over the box).
class SComboEdit : public SEdit
{
public:
    explicit SComboEdit(SComboBase* pOwner) : m_pOwner(pOwner)
    {
        m_style.m_crBkgnd = CR_INVALID; // the box's face shows through
    }
    BOOL RouteMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        if (uMsg == WM_KEYDOWN && m_pOwner && IsListKey((UINT)wParam))
        {
            LRESULT lr = m_pOwner->SendSwndMessage(uMsg, wParam, lParam);
            if (pResult) *pResult = lr;
            return TRUE;
        }
        BOOL handled = SEdit::RouteMessage(uMsg, wParam, lParam, pResult);
        const bool pointer = uMsg == WM_MOUSEHOVER || uMsg == WM_MOUSELEAVE ||
                             (uMsg == WM_MOUSEMOVE && (GetState() & WndState_Hover));
        if (m_pOwner && pointer) m_pOwner->SendSwndMessage(uMsg, wParam, lParam);
        return handled;
    }
    void OnDestroy() override
    {
        if (m_pOwner && m_pOwner->m_pEdit == this) m_pOwner->m_pEdit = nullptr;
        m_pOwner = nullptr;
        SEdit::OnDestroy();
    }

    SComboBase* m_pOwner;

private:
    bool IsListKey(UINT vk) const
    {
        if (vk == VK_UP || vk == VK_DOWN || vk == VK_F4) return true;
        return (vk == VK_RETURN || vk == VK_ESCAPE) && m_pOwner->IsDropdown();
    }
};

SComboBase::SComboBase()
    : m_nCurSel(-1), m_bDropdown(TRUE), m_dropHeight(200.0f, SLayoutSize::dp), m_nAnimateTime(0),
      m_bAutoFitDropBtn(TRUE), m_strBtnSkin(L"_skin.sys.dropbtn"), m_pDrop(nullptr), m_pEdit(nullptr)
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
    if (m_pEdit) m_pEdit->m_pOwner = nullptr; // the tree may keep it a little longer
}

HRESULT SComboBase::ApplyAttribute(const SStringW& n, const SStringW& v, BOOL bLoading)
{
    if (n.CompareNoCase(L"dropDown") == 0) SetDropdown(SAttrParse::Int(v) != 0);
    else if (n.CompareNoCase(L"dropHeight") == 0) SLayoutSize::Resolve(v, &m_dropHeight);
    else if (n.CompareNoCase(L"curSel") == 0)
    {
        m_nCurSel = SAttrParse::Int(v);
        if (!bLoading)
        {
            ShowSelectionInEdit();
            Invalidate();
        }
    }
    else if (n.CompareNoCase(L"btnSkin") == 0)
    {
        m_strBtnSkin = v;
        if (!bLoading) Invalidate();
    }
    else if (n.CompareNoCase(L"text") == 0)
    {
        // The layout's text is the box's own, translated as any window's; an editable box's edit
        // part starts from it, whether "dropDown" came before or comes after.
        SWindow::SetWindowText(SAttrParse::String(v));
        SeedEditFromText();
        return CompleteAttribute(n, v, bLoading, HRET_FLAG_LAYOUT);
    }
    else if (n.CompareNoCase(L"animateTime") == 0) m_nAnimateTime = SAttrParse::Int(v);
    else if (n.CompareNoCase(L"autoFitDropBtn") == 0)
    {
        m_bAutoFitDropBtn = SAttrParse::Int(v) != 0;
        if (!bLoading)
        {
            UpdateChildrenPosition();
            Invalidate();
        }
    }
    else return SWindow::ApplyAttribute(n, v, bLoading);
    return CompleteAttribute(n, v, bLoading, S_FALSE);
}

void SComboBase::SetDropdown(BOOL bDropdown)
{
    m_bDropdown = bDropdown;
    if (!bDropdown == (m_pEdit != nullptr)) return;
    if (!bDropdown)
    {
        SComboEdit* edit = new SComboEdit(this);
        m_pEdit = edit;
        InsertChild(edit);
        edit->Release(); // the tree holds it
        // The edit part starts from the box's text; a valid selection puts its item's text there.
        SeedEditFromText();
        if (HasValidSel()) ShowSelectionInEdit();
        m_bFocusable = FALSE; // the edit part takes the focus
    }
    else
    {
        SComboEdit* edit = m_pEdit;
        m_pEdit = nullptr;
        edit->m_pOwner = nullptr;
        edit->DestroyWindow();
        m_bFocusable = TRUE;
    }
    UpdateChildrenPosition();
    Invalidate();
}

SEdit* SComboBase::GetEditPart() const
{
    return m_pEdit;
}

bool SComboBase::HasValidSel() const
{
    return m_nCurSel >= 0 && m_nCurSel < GetCount();
}

void SComboBase::SeedEditFromText()
{
    if (m_pEdit) m_pEdit->SetWindowText(SWindow::GetWindowText());
}

void SComboBase::ShowSelectionInEdit()
{
    if (m_pEdit) m_pEdit->SetWindowText(HasValidSel() ? GetLBText(m_nCurSel) : SStringW());
}

int SComboBase::GetDropHeight() const
{
    return m_dropHeight.ToPixel(GetScale());
}

RECT SComboBase::GetDropBtnRect() const
{
    const RECT rc = GetClientRect();
    const int h = rc.bottom - rc.top;
    int w = h, bh = h;
    if (!m_bAutoFitDropBtn)
    {
        ISkinObj* skin = GetSkinByName(m_strBtnSkin);
        const SIZE sz = skin ? skin->GetSkinSize() : SIZE{0, 0};
        w = sz.cx > 0 ? sz.cx : ScaleToPixel(16, GetScale());
        bh = sz.cy > 0 ? std::min(h, (int)sz.cy) : h;
    }
    w = std::min(w, (int)(rc.right - rc.left));
    const int top = rc.top + (h - bh) / 2;
    return RECT{rc.right - w, top, rc.right, top + bh};
}

RECT SComboBase::GetEditRect() const
{
    RECT rc;
    GetTextArea(&rc);
    rc.right = std::max(rc.left, std::min(rc.right, GetDropBtnRect().left));
    const int line = GetFont()->TextHeight() + ScaleToPixel(2, GetScale());
    if (rc.bottom - rc.top > line)
    {
        rc.top += (rc.bottom - rc.top - line) / 2;
        rc.bottom = rc.top + line;
    }
    return rc;
}

void SComboBase::UpdateChildrenPosition()
{
    if (!m_pEdit) return;
    const RECT rc = GetEditRect();
    m_pEdit->Move(&rc);
}

SStringW SComboBase::GetWindowText(BOOL) const
{
    if (m_pEdit) return m_pEdit->GetWindowText();
    return HasValidSel() ? GetLBText(m_nCurSel) : SStringW();
}

void SComboBase::SetWindowText(LPCWSTR pszText)
{
    if (m_pEdit) m_pEdit->SetWindowText(pszText);
    else SWindow::SetWindowText(pszText);
}

void SComboBase::OnPaint(IRenderTarget* pRT)
{
    RECT rc = GetClientRect();
    DrawBackground(pRT, &rc);
    RECT btn = GetDropBtnRect();
    if (ISkinObj* skin = GetSkinByName(m_strBtnSkin))
        skin->DrawByState(pRT, &btn, GetState() | (m_pDrop ? WndState_PushDown : 0));
    if (!m_pEdit) // the edit part shows its own text
    {
        RECT text;
        GetTextArea(&text);
        text.right = btn.left;
        DrawWindowText(pRT, GetWindowText(), &text,
                       DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS | (UINT)m_style.m_nAlign);
    }
    if (IsFocused() && m_bDrawFocusRect) PaintFocusMark(pRT);
}

BOOL SComboBase::SetCurSel(int iSel)
{
    if (iSel < -1 || iSel >= GetCount()) return FALSE;
    if (iSel == m_nCurSel) return TRUE;
    m_nCurSel = iSel;
    ShowSelectionInEdit();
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
    m_pDrop->Open(rc, GetScale(), GetDropHeight(), m_nAnimateTime);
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
    ShowSelectionInEdit(); // the item's text again, also when the user had typed over it
}

void SComboBase::OnDropDownClosed() {}

void SComboBase::OnSetFocus()
{
    if (m_pEdit)
    {
        m_pEdit->SetFocus(); // the text takes the keys
        return;
    }
    SWindow::OnSetFocus();
}

void SComboBase::OnLButtonDown(UINT nFlags, POINT pt)
{
    // An editable box's focus is its edit part's: focused straight away, the edit keeps a focus
    // it has, and the box raises no kill-focus for a focus it only passed on.
    if (m_pEdit) m_pEdit->SetFocus();
    else SetFocus();
    if (m_pDrop) CloseUp();
    else DropDown();
}

void SComboBase::OnKeyDown(UINT nChar, UINT, UINT)
{
    bool alt = GetKeyState(VK_MENU) < 0;
    if (nChar == VK_F4 || (alt && nChar == VK_DOWN)) DropDown();
    else if ((nChar == VK_RETURN || nChar == VK_ESCAPE) && m_pDrop) CloseUp();
    else if (nChar == VK_DOWN || (nChar == VK_RIGHT && !m_pEdit)) SetCurSel(std::min(GetCount() - 1, m_nCurSel + 1));
    else if (nChar == VK_UP || (nChar == VK_LEFT && !m_pEdit)) SetCurSel(std::max(GetCount() ? 0 : -1, m_nCurSel - 1));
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
    // A valid selection's item is the edit part's text; without one the edit part keeps the
    // text the layout gave the box.
    if (sel >= 0 && sel < GetCount())
    {
        m_nCurSel = sel;
        ShowSelectionInEdit();
    }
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
