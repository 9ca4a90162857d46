/*
 * Implements a tab control whose STabPage children share one area below a row of fixed-size tab
 * items, with only the selected page visible. Page indices count only STabPage children, in child
 * order, so GetPage and GetPageCount rescan the child list on every call. InitFromXml hides every
 * page once the children are built, then selects one through SetCurSel. SetCurSel also lays out,
 * repaints and fires EventTabSelChanged, and clicks on the item row reach it too.
 */
#include "STabCtrl.h"
#include "SAttrParse.h"

namespace SOUI {

HRESULT STabPage::ApplyAttribute(const SStringW& n, const SStringW& v, BOOL bLoading)
{
    if (n.CompareNoCase(L"title") == 0)
    {
        // The title is kept as translatable text tied to the page's translation context, so
        // RetranslateTexts can look it up again after a language change.
        m_strTitle.SetText(SAttrParse::String(v), GetTrCtx());
        return CompleteAttribute(n, v, bLoading, S_OK);
    }
    return SWindow::ApplyAttribute(n, v, bLoading);
}

BOOL STabPage::RetranslateTexts()
{
    m_strTitle.Retranslate(GetTrCtx());
    return SWindow::RetranslateTexts();
}

STabCtrl::STabCtrl() : m_nCurSel(0), m_tabHeight(24.0f, SLayoutSize::dp), m_tabWidth(80.0f, SLayoutSize::dp), m_strItemSkin(L"_skin.sys.tab.item")
{
    m_style.m_nAlign = DT_CENTER;
    m_evtSet.RegisterEvent<EventTabSelChanged>();
}

HRESULT STabCtrl::ApplyAttribute(const SStringW& n, const SStringW& v, BOOL bLoading)
{
    // Size changes need a new layout, so hr starts with HRET_FLAG_LAYOUT; curSel and tabSkin set
    // hr back to S_OK because they only change what the control picks or draws.
    HRESULT hr = HRET_FLAG_LAYOUT;
    if (n.CompareNoCase(L"tabHeight") == 0) m_tabHeight = SLayoutSize::Parse(v);
    else if (n.CompareNoCase(L"tabWidth") == 0) m_tabWidth = SLayoutSize::Parse(v);
    else if (n.CompareNoCase(L"curSel") == 0) m_nCurSel = SAttrParse::Int(v), hr = S_OK;
    else if (n.CompareNoCase(L"tabSkin") == 0) m_strItemSkin = v, hr = S_OK;
    else return SWindow::ApplyAttribute(n, v, bLoading);
    // While loading, layout runs later; after loading, the pages are moved at once to reflect new
    // tab sizes.
    if (!bLoading) UpdateChildrenPosition();
    return CompleteAttribute(n, v, bLoading, hr);
}

BOOL STabCtrl::InitFromXml(pugi::xml_node xmlNode)
{
    BOOL r = SWindow::InitFromXml(xmlNode);
    int sel = m_nCurSel;
    // With -1, SetCurSel sees a change even when the wanted index equals the attribute value, and
    // GetPage(-1) finds no page, so no previous page is hidden.
    m_nCurSel = -1;
    int n = GetPageCount();
    for (int i = 0; i < n; ++i) GetPage(i)->SetVisible(FALSE, FALSE);
    // An out-of-range curSel falls back to the first page; with no pages nothing is selected and
    // m_nCurSel stays -1.
    if (n) SetCurSel(sel >= 0 && sel < n ? sel : 0);
    return r;
}

int STabCtrl::GetPageCount() const
{
    int n = 0;
    for (SWindow* c : m_children)
        if (c->IsOfType(STabPage::StaticTypeName())) ++n;
    return n;
}

STabPage* STabCtrl::GetPage(int iPage) const
{
    int n = 0;
    for (SWindow* c : m_children)
        if (c->IsOfType(STabPage::StaticTypeName()) && n++ == iPage) return static_cast<STabPage*>(c);
    return nullptr;
}

BOOL STabCtrl::SetCurSel(int iPage)
{
    STabPage* page = GetPage(iPage);
    // Selecting the current page again returns FALSE and fires no event.
    if (!page || iPage == m_nCurSel) return FALSE;
    int old = m_nCurSel;
    if (STabPage* prev = GetPage(old)) prev->SetVisible(FALSE, TRUE);
    m_nCurSel = iPage;
    page->SetVisible(TRUE, TRUE);
    UpdateChildrenPosition();
    Invalidate();
    EventTabSelChanged evt(this);
    evt.uOldSel = old;
    evt.uNewSel = iPage;
    FireEvent(&evt);
    return TRUE;
}

RECT STabCtrl::GetItemRect(int iPage) const
{
    RECT rc = GetClientRect();
    int h = m_tabHeight.ToPixel(GetScale()), w = m_tabWidth.ToPixel(GetScale());
    // Items run left to right with no gap: with w = 120 px, item 2 spans rc.left+240 to
    // rc.left+360 and is h pixels high.
    return RECT{rc.left + iPage * w, rc.top, rc.left + iPage * w + w, rc.top + h};
}

void STabCtrl::UpdateChildrenPosition()
{
    RECT rc = GetChildrenLayoutRect();
    rc.top += m_tabHeight.ToPixel(GetScale());
    // A client area shorter than the tab row would give a negative height, so the page rectangle
    // is clamped to zero height.
    if (rc.bottom < rc.top) rc.bottom = rc.top;
    for (SWindow* c : m_children)
    {
        // Every page gets the same rectangle and floating children are laid out within it; other
        // children are not moved here.
        if (c->IsOfType(STabPage::StaticTypeName())) c->Move(&rc);
        else if (c->IsFloat()) c->OnFloatLayout(rc);
    }
}

void STabCtrl::OnPaint(IRenderTarget* pRT)
{
    RECT rc = GetClientRect();
    DrawBackground(pRT, &rc);
    // A tab height of zero or less means there is no tab row, so only the background is drawn.
    if (m_tabHeight.ToPixel(GetScale()) <= 0) return;
    ISkinObj* skin = GetSkinByName(m_strItemSkin);
    int n = GetPageCount();
    for (int i = 0; i < n; ++i)
    {
        RECT item = GetItemRect(i);
        // Without a skin only the titles are drawn; the selected tab uses the pushed-down skin
        // state.
        if (skin) skin->DrawByState(pRT, &item, i == m_nCurSel ? WndState_PushDown : 0);
        DrawWindowText(pRT, GetPage(i)->GetTitle(), &item, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_END_ELLIPSIS);
    }
}

void STabCtrl::OnLButtonDown(UINT nFlags, POINT pt)
{
    int n = GetPageCount();
    for (int i = 0; i < n; ++i)
    {
        RECT item = GetItemRect(i);
        if (PtInRect(&item, pt))
        {
            SetCurSel(i);
            return;
        }
    }
}

} // namespace SOUI
