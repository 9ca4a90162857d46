#pragma once
// List view ("listview"): one item window per adapter position, built from the layout's
// <template itemHeight="30">...</template> and filled by the adapter's getView; the items
// scroll vertically with the panel's scroll bar and the wheel. A click selects an item (its
// window takes the checked state) and raises EventLVSelChanged; the arrow keys move it.
// Attributes of its own (the rest are the panel's):
//   itemHeight   the height of an item (also on the template)
//   dividerSkin  a skin drawn across the list between two items
//   dividerSize  the space between two items (a size); without it, the divider skin's height
//   wantTab      yes/no: the Tab key stays with the list instead of moving the focus on
#include "SPanel.h"

#include <vector>

namespace SOUI {

struct ILvAdapter : IObjRef
{
    virtual int getCount() = 0;
    // Fills the item window (created from the template on first use) for the position.
    virtual void getView(int position, SWindow* pItem, pugi::xml_node xmlTemplate) = 0;
};

// A counted adapter base: getCount and getView to implement; notifyDataSetChanged rebuilds the
// list views that use it.
class SAdapterBase : public TObjRefImpl<ILvAdapter>
{
public:
    void notifyDataSetChanged();

private:
    friend class SListView;
    std::vector<class SListView*> m_views;
};

class SListView : public SPanel
{
    SOUI_CLASS_NAME(SListView, SPanel, L"listview")
public:
    SListView();
    ~SListView() override;
    BOOL InitFromXml(pugi::xml_node xmlNode) override;
    HRESULT ApplyAttribute(const SStringW& strName, const SStringW& strValue, BOOL bLoading) override;
    void UpdateChildrenPosition() override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    UINT OnGetDlgCode() const override { return DLGC_WANTARROWS | (m_bWantTab ? DLGC_WANTTAB : 0); }
    // The panel's painting, then the dividers between the items.
    void OnPaint(IRenderTarget* pRT) override;

    void SetAdapter(ILvAdapter* pAdapter);
    ILvAdapter* GetAdapter() const { return m_pAdapter; }
    // Rebuilds the items from the adapter.
    void OnDataSetChanged();
    int GetSel() const { return m_nSel; }
    void SetSel(int iItem, BOOL bNotify = FALSE);
    SWindow* GetItemPanel(int iItem) const;
    void EnsureVisible(int iItem);
    int GetItemHeight() const { return m_itemHeight.ToPixel(GetScale()); }
    // The space between two items in pixels: "dividerSize" when given, else the divider skin's
    // height, else 0.
    int GetDividerSize() const;
    ISkinObj* GetDividerSkin() const;
    BOOL IsWantTab() const { return m_bWantTab; }
    // The top of an item relative to the top of the list's content (before scrolling).
    int GetItemTop(int iItem) const { return iItem * (GetItemHeight() + GetDividerSize()); }

protected:
    int GetScrollLineSize(BOOL bVertical) const override { return GetItemHeight() + GetDividerSize(); }
    friend class SListItemPanel;
    BOOL OnItemClick(SWindow* pItem);

    SAutoRefPtr<ILvAdapter> m_pAdapter;
    pugi::xml_document m_xmlTemplate;
    SLayoutSize m_itemHeight{30.0f, SLayoutSize::dp};
    SStringW m_strDividerSkin;
    SLayoutSize m_dividerSize{-1.0f}; // not given
    BOOL m_bWantTab;
    std::vector<SWindow*> m_items;
    int m_nSel;
    BOOL m_bInLayout;
};

} // namespace SOUI
