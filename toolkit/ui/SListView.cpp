/*
 * Builds and runs the list view declared in the header: one SListItemPanel per adapter position,
 * stacked at GetItemTop intervals and shifted by the vertical scroll position. OnDataSetChanged
 * grows or trims the panels to the adapter's count and calls getView on each one.
 * UpdateChildrenPosition sets the scroll range and moves the panels. SetSel moves the checked
 * state from the old selection to the new one. Adapters derived from SAdapterBase keep a list of
 * their views, so their notifyDataSetChanged reaches every view that uses them.
 */
#include "SListView.h"
#include "SAttrParse.h"

#include <algorithm>

namespace SOUI {

// One item of the list: it takes the clicks on its passive children and selects itself.
class SListItemPanel : public SWindow
{
public:
    explicit SListItemPanel(SListView* pList) : m_pList(pList) {}
    SWindow* HitTest(POINT pt) override
    {
        SWindow* hit = SWindow::HitTest(pt);
        // Returns a focusable child that was hit. Any other hit, the panel included, becomes the
        // panel, so clicks on labels and images reach its OnLButtonDown and select the item.
        return (hit != this && hit->IsFocusable()) ? hit : this;
    }
    void OnLButtonDown(UINT nFlags, POINT pt) override
    {
        SWindow::OnLButtonDown(nFlags, pt);
        m_pList->OnItemClick(this);
    }
    BOOL OnMouseWheel(UINT nFlags, short zDelta, POINT pt) override { return FALSE; } // the list scrolls

private:
    SListView* m_pList;
};

void SAdapterBase::notifyDataSetChanged()
{
    // Iterates a copy, because a view being rebuilt may change its adapter and so edit m_views
    // during the loop.
    std::vector<SListView*> views = m_views;
    for (SListView* v : views) v->OnDataSetChanged();
}

SListView::SListView() : m_bWantTab(FALSE), m_nSel(-1), m_bInLayout(FALSE)
{
    m_bFocusable = TRUE;
    // Registered so that handlers can subscribe to the selection event that SetSel fires.
    m_evtSet.RegisterEvent<EventLVSelChanged>();
}

SListView::~SListView()
{
    // Detaching removes this view from an SAdapterBase's list, so notifyDataSetChanged never
    // reaches a destroyed view. The rebuild that follows trims the items to zero.
    SetAdapter(nullptr);
}

BOOL SListView::InitFromXml(pugi::xml_node xmlNode)
{
    if (pugi::xml_node tpl = xmlNode.child(L"template"))
    {
        // The first <template> child is kept as the item model. It is removed from the node before
        // the panel builds its children, so it is never created as a window.
        m_xmlTemplate.reset();
        m_xmlTemplate.append_copy(tpl);
        if (pugi::xml_attribute h = tpl.attribute(L"itemHeight")) m_itemHeight = SLayoutSize::Parse(h.as_string());
        xmlNode.remove_child(tpl); // the template is no child window
    }
    return SPanel::InitFromXml(xmlNode);
}

HRESULT SListView::ApplyAttribute(const SStringW& n, const SStringW& v, BOOL bLoading)
{
    if (n.CompareNoCase(L"itemHeight") == 0)
    {
        m_itemHeight = SLayoutSize::Parse(v);
        return CompleteAttribute(n, v, bLoading, HRET_FLAG_LAYOUT);
    }
    if (n.CompareNoCase(L"dividerSkin") == 0 || n.CompareNoCase(L"dividerSize") == 0)
    {
        if (n.CompareNoCase(L"dividerSkin") == 0) m_strDividerSkin = v;
        else m_dividerSize = SLayoutSize::Parse(v);
        // Item tops depend on the divider size, so outside loading the items are moved at once.
        if (!bLoading) UpdateChildrenPosition(); // the items move apart or together
        return CompleteAttribute(n, v, bLoading, HRET_FLAG_LAYOUT);
    }
    if (n.CompareNoCase(L"wantTab") == 0)
    {
        m_bWantTab = SAttrParse::Bool(v);
        return CompleteAttribute(n, v, bLoading, S_FALSE);
    }
    return SPanel::ApplyAttribute(n, v, bLoading);
}

ISkinObj* SListView::GetDividerSkin() const
{
    return m_strDividerSkin.IsEmpty() ? nullptr : GetSkinByName(m_strDividerSkin);
}

int SListView::GetDividerSize() const
{
    // For example, dividerSize "2dp" at scale 150 gives floor(3 + 0.5) = 3 px. The default -1
    // counts as not specified and falls through to the skin's height, clamped at 0.
    if (m_dividerSize.IsSpecified()) return m_dividerSize.ToPixel(GetScale());
    ISkinObj* skin = GetDividerSkin();
    return skin ? std::max(0, (int)skin->GetSkinSize().cy) : 0;
}

void SListView::OnPaint(IRenderTarget* pRT)
{
    SPanel::OnPaint(pRT);
    ISkinObj* skin = GetDividerSkin();
    const int divider = GetDividerSize();
    if (!skin || divider <= 0 || m_items.size() < 2) return;
    const RECT client = GetClientRect();
    pRT->PushClipRect(&client);
    const int h = GetItemHeight();
    for (size_t i = 0; i + 1 < m_items.size(); ++i)
    {
        // The divider below item i fills the gap before item i+1. With item height 30 and divider
        // 2, it spans 30..32 in content coordinates and item 1 starts at 32. Dividers above the
        // view are skipped, and the loop stops below it.
        const int top = client.top + GetItemTop((int)i) + h - m_siVer.nPos;
        if (top >= client.bottom) break;
        const RECT rc = {client.left, top, client.right, top + divider};
        if (rc.bottom > client.top) skin->DrawByState(pRT, &rc, 0);
    }
    pRT->PopClip();
}

void SListView::SetAdapter(ILvAdapter* pAdapter)
{
    if (SAdapterBase* old = dynamic_cast<SAdapterBase*>(m_pAdapter.get()))
        old->m_views.erase(std::remove(old->m_views.begin(), old->m_views.end(), this), old->m_views.end());
    m_pAdapter = pAdapter;
    if (SAdapterBase* a = dynamic_cast<SAdapterBase*>(pAdapter)) a->m_views.push_back(this);
    OnDataSetChanged();
}

void SListView::OnDataSetChanged()
{
    // Without an adapter the count is 0, so every item is destroyed.
    int count = m_pAdapter ? m_pAdapter->getCount() : 0;
    pugi::xml_node tpl = m_xmlTemplate.first_child();
    // Extra items are taken from the end, so the positions that remain keep their windows.
    while ((int)m_items.size() > count)
    {
        SWindow* w = m_items.back();
        m_items.pop_back();
        w->SWindow::DestroyWindow();
    }
    while ((int)m_items.size() < count)
    {
        SWindow* item = new SListItemPanel(this);
        InsertChild(item);
        item->Release();
        // The template's "layout" is applied first, so the layout type is set before the other
        // attributes. itemHeight belongs to the list, not the item, so it is skipped.
        item->ApplyAttribute(L"layout", tpl.attribute(L"layout").as_string(), TRUE);
        for (pugi::xml_attribute a = tpl.first_attribute(); a; a = a.next_attribute())
            if (wcscmp(a.name(), L"itemHeight") != 0) item->ApplyAttribute(a.name(), a.value(), TRUE);
        item->CreateChildren(tpl);
        m_items.push_back(item);
    }
    // Every item, reused or new, gets its position as its ID and is refilled by the adapter.
    for (int i = 0; i < count; ++i)
    {
        m_items[i]->SetID(i);
        m_pAdapter->getView(i, m_items[i], tpl);
    }
    // A selection past the new end is dropped without raising EventLVSelChanged.
    if (m_nSel >= count) m_nSel = -1;
    UpdateChildrenPosition();
    Invalidate();
}

SWindow* SListView::GetItemPanel(int iItem) const
{
    return iItem >= 0 && iItem < (int)m_items.size() ? m_items[iItem] : nullptr;
}

void SListView::UpdateChildrenPosition()
{
    // Guards against re-entry while the scroll range is set and the items are moved.
    if (m_bInLayout) return;
    m_bInLayout = TRUE;
    RECT rc;
    SWindow::GetClientRect(&rc);
    const int h = GetItemHeight();
    const int n = (int)m_items.size();
    // The content height is the last item's top plus one item height, with no trailing divider.
    // For example, 3 items of 30 with divider 2 give 64 + 30 = 94.
    SetScrollRange(TRUE, 0, n ? GetItemTop(n - 1) + h : 0, rc.bottom - rc.top);
    RECT client = GetClientRect();
    for (int i = 0; i < n; ++i)
    {
        const int top = client.top + GetItemTop(i) - m_siVer.nPos;
        RECT r = {client.left, top, client.right, top + h};
        m_items[i]->Move(&r);
        // Brings the checked state in line with m_nSel without redrawing.
        m_items[i]->ModifyState(i == m_nSel ? WndState_Check : 0, i == m_nSel ? 0 : WndState_Check, FALSE);
    }
    m_bInLayout = FALSE;
}

void SListView::SetSel(int iItem, BOOL bNotify)
{
    // -1 clears the selection. Out-of-range indexes and the current index are ignored, and no
    // event fires for them.
    if (iItem < -1 || iItem >= (int)m_items.size() || iItem == m_nSel) return;
    int old = m_nSel;
    if (SWindow* w = GetItemPanel(old)) w->ModifyState(0, WndState_Check);
    m_nSel = iItem;
    if (SWindow* w = GetItemPanel(iItem)) w->ModifyState(WndState_Check, 0);
    if (bNotify)
    {
        EventLVSelChanged evt(this);
        evt.iOldSel = old;
        evt.iNewSel = iItem;
        SPanel::FireEvent(&evt);
    }
}

void SListView::EnsureVisible(int iItem)
{
    if (iItem < 0 || iItem >= (int)m_items.size()) return;
    int h = GetItemHeight();
    RECT rc = GetClientRect();
    int page = rc.bottom - rc.top;
    int top = GetItemTop(iItem);
    // Scrolls as little as needed: an item above the view is aligned to its top, one below to its
    // bottom. For example, with height 30, divider 2, page 100 and position 0, item 5 at 160 sets
    // the position to 160 + 30 - 100 = 90.
    if (top < m_siVer.nPos) SetScrollPos(TRUE, top);
    else if (top + h > m_siVer.nPos + page) SetScrollPos(TRUE, top + h - page);
}

BOOL SListView::OnItemClick(SWindow* pItem)
{
    auto it = std::find(m_items.begin(), m_items.end(), pItem);
    if (it == m_items.end()) return FALSE;
    // Takes the focus first, so the arrow keys that follow move this selection.
    SetFocus();
    SetSel((int)(it - m_items.begin()), TRUE);
    return TRUE;
}


void SListView::OnKeyDown(UINT nChar, UINT, UINT)
{
    int n = (int)m_items.size();
    // With no items, the key is left unhandled for other windows.
    if (!n)
    {
        SetMsgHandled(FALSE);
        return;
    }
    int sel = m_nSel;
    switch (nChar)
    {
    // From no selection (-1), both Up and Down give item 0.
    case VK_UP: sel = std::max(0, sel - 1); break;
    case VK_DOWN: sel = std::min(n - 1, sel + 1); break;
    case VK_HOME: sel = 0; break;
    case VK_END: sel = n - 1; break;
    default: SetMsgHandled(FALSE); return;
    }
    SetSel(sel, TRUE);
    EnsureVisible(sel);
}

} // namespace SOUI
