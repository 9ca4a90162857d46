#pragma once
// Tab control ("tabctrl") with its pages ("page"): one page shows at a time, below a row of tab
// items ("tabHeight" high, 0 for none, "tabWidth" wide each) that select pages on a click.
#include "SWindow.h"

namespace SOUI {

class STabPage : public SWindow
{
    SOUI_CLASS_NAME(STabPage, SWindow, L"page")
public:
    STabPage() {}
    HRESULT ApplyAttribute(const SStringW& strName, const SStringW& strValue, BOOL bLoading) override;
    SStringW GetTitle() const { return m_strTitle.GetText(); }
    BOOL RetranslateTexts() override;

private:
    STrText m_strTitle;
};

class STabCtrl : public SWindow
{
    SOUI_CLASS_NAME(STabCtrl, SWindow, L"tabctrl")
public:
    STabCtrl();
    HRESULT ApplyAttribute(const SStringW& strName, const SStringW& strValue, BOOL bLoading) override;
    BOOL InitFromXml(pugi::xml_node xmlNode) override;
    void OnPaint(IRenderTarget* pRT) override;
    void OnLButtonDown(UINT nFlags, POINT pt) override;
    void UpdateChildrenPosition() override;

    int GetPageCount() const;
    STabPage* GetPage(int iPage) const;
    int GetCurSel() const { return m_nCurSel; }
    // Shows the page; raises EventTabSelChanged when the selection changed.
    BOOL SetCurSel(int iPage);

protected:
    RECT GetItemRect(int iPage) const;

    int m_nCurSel;
    SLayoutSize m_tabHeight, m_tabWidth;
    SStringW m_strItemSkin;
};

} // namespace SOUI
