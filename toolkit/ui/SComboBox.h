#pragma once
// Combo box ("combobox", on "combobase"): shows the selected item's text and a drop button; a
// click or Alt+Down / F4 drops a list of the items (its own popup window) from which a click or
// Return selects; the arrow keys and the wheel step the selection. Each change raises
// EventCBSelChange. Items come from code (InsertItem) or from the layout:
// <combobox curSel="0"><items><item text="a" data="1"/></items></combobox>.
#include "SWindow.h"

#include <vector>

namespace SOUI {

class SComboDropWnd;

// What the drop-down list tells its owner.
struct ISDropDownOwner
{
    virtual ~ISDropDownOwner() {}
    virtual void OnDropDownSelect(int iItem) = 0;
    virtual void OnDropDownClosed() = 0;
};

class SComboBase : public SWindow, public ISDropDownOwner
{
    SOUI_CLASS_NAME(SComboBase, SWindow, L"combobase")
public:
    SComboBase();
    ~SComboBase() override;
    HRESULT ApplyAttribute(const SStringW& strName, const SStringW& strValue, BOOL bLoading) override;
    void OnPaint(IRenderTarget* pRT) override;
    void OnLButtonDown(UINT nFlags, POINT pt) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    BOOL OnMouseWheel(UINT nFlags, short zDelta, POINT pt) override;
    void OnDestroy() override;

    virtual int GetCount() const = 0;
    virtual SStringW GetLBText(int iItem) const = 0;
    int GetCurSel() const { return m_nCurSel; }
    // Selects an item (-1 for none); raises EventCBSelChange when it changed.
    BOOL SetCurSel(int iSel);
    void DropDown();
    void CloseUp();
    BOOL IsDropdown() const { return m_pDrop != nullptr; }
    SStringW GetWindowText(BOOL bRawText = FALSE) const override;

    void OnDropDownSelect(int iItem) override;
    void OnDropDownClosed() override;

protected:
    RECT GetDropBtnRect() const;

    int m_nCurSel;
    int m_nDropHeight; // at most this many items show without scrolling
    SStringW m_strBtnSkin;
    SComboDropWnd* m_pDrop;
};

class SComboBox : public SComboBase
{
    SOUI_CLASS_NAME(SComboBox, SComboBase, L"combobox")
public:
    SComboBox() {}
    BOOL InitFromXml(pugi::xml_node xmlNode) override;
    int GetCount() const override { return (int)m_items.size(); }
    SStringW GetLBText(int iItem) const override;
    int InsertItem(int iPos, LPCWSTR pszText, LPARAM lParam = 0);
    BOOL DeleteItem(int iItem);
    void ResetContent();
    LPARAM GetItemData(int iItem) const;
    BOOL RetranslateTexts() override;

protected:
    struct Item
    {
        STrText text;
        LPARAM data;
    };
    std::vector<Item> m_items;
};

} // namespace SOUI
