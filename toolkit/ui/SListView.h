#pragma once
// List view ("listview"): one item window per adapter position, built from the layout's
// <template itemHeight="30">...</template> and filled by the adapter's getView; the items
// scroll vertically with the panel's scroll bar and the wheel. A click selects an item (its
// window takes the checked state) and raises EventLVSelChanged; the arrow keys move it.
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
    UINT OnGetDlgCode() const override { return DLGC_WANTARROWS; }

    void SetAdapter(ILvAdapter* pAdapter);
    ILvAdapter* GetAdapter() const { return m_pAdapter; }
    // Rebuilds the items from the adapter.
    void OnDataSetChanged();
    int GetSel() const { return m_nSel; }
    void SetSel(int iItem, BOOL bNotify = FALSE);
    SWindow* GetItemPanel(int iItem) const;
    void EnsureVisible(int iItem);
    int GetItemHeight() const { return m_itemHeight.ToPixel(GetScale()); }

protected:
    void OnScroll(BOOL bVertical, int nCode, int nPos) override;
    int GetScrollLineSize(BOOL bVertical) const override { return GetItemHeight(); }
    friend class SListItemPanel;
    BOOL OnItemClick(SWindow* pItem);

    SAutoRefPtr<ILvAdapter> m_pAdapter;
    pugi::xml_document m_xmlTemplate;
    SLayoutSize m_itemHeight{30.0f, SLayoutSize::dp};
    std::vector<SWindow*> m_items;
    int m_nSel;
    BOOL m_bInLayout;
};

} // namespace SOUI
