#pragma once
// Combo box ("combobox", on "combobase"): shows the selected item's text and a drop button; a
// click or Alt+Down / F4 drops a list of the items (its own popup window) from which a click
// selects; the arrow keys and the wheel step the selection, Return and Escape close the open
// list. Each change raises EventCBSelChange. Items come from code (InsertItem) or from the
// layout: <combobox curSel="0"><items><item text="a" data="1"/></items></combobox>.
//
// Attributes (each answers 1: stored, no repaint asked of the toolkit; the box itself repaints
// or lays out again where what it shows changes):
//   dropDown        integer; 1 (the default): a list only, the box shows the selected item;
//                   0: editable: an edit part left of the drop button shows and takes the text
//                   (the box's window text; it starts from the layout's "text", translated,
//                   unless a valid "curSel" is loaded), a selection from the list puts the
//                   item's text into it, the arrow keys and F4 / Alt+Down still work the list
//   dropHeight      size ("@dim/name" or e.g. "200dp"): the highest the dropped list grows;
//                   it shows as many whole items as fit, at least one
//   curSel          integer: the selected item (-1 none)
//   btnSkin         skin name of the drop button
//   animateTime     integer, milliseconds: the dropped list rolls open over this time (0, the
//                   default: it opens at once)
//   autoFitDropBtn  integer; 1 (the default): the drop button is a square as high as the box;
//                   0: it keeps its skin's own size, centred on the box's right end
#include "SLayout.h"
#include "SWindow.h"

#include <vector>

namespace SOUI {

class SComboDropWnd;
class SComboEdit;
class SEdit;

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

    void OnSetFocus() override;
    void UpdateChildrenPosition() override;

    virtual int GetCount() const = 0;
    virtual SStringW GetLBText(int iItem) const = 0;
    int GetCurSel() const { return m_nCurSel; }
    // Selects an item (-1 for none); raises EventCBSelChange when it changed. An editable box
    // takes the item's text into its edit part.
    BOOL SetCurSel(int iSel);
    void DropDown();
    void CloseUp();
    BOOL IsDropdown() const { return m_pDrop != nullptr; }
    // The edit part's text when the box is editable, else the selected item's text (empty
    // while none is selected).
    SStringW GetWindowText(BOOL bRawText = FALSE) const override;
    // Editable: sets the edit part's text.
    void SetWindowText(LPCWSTR pszText) override;

    // "dropDown" 0: an edit part shows and takes the text.
    BOOL IsEditable() const { return !m_bDropdown; }
    // The edit part of an editable box; null for a list-only box.
    SEdit* GetEditPart() const;
    // The dropped list's greatest height in pixels at the box's scale.
    int GetDropHeight() const;
    int GetAnimateTime() const { return m_nAnimateTime; }
    BOOL IsAutoFitDropBtn() const { return m_bAutoFitDropBtn; }
    const SStringW& GetBtnSkinName() const { return m_strBtnSkin; }
    // The drop button's rectangle (host coordinates).
    RECT GetDropBtnRect() const;

    void OnDropDownSelect(int iItem) override;
    void OnDropDownClosed() override;

protected:
    friend class SComboEdit;
    // Where the edit part lies: the text area left of the drop button, the height of one line
    // centred in it.
    virtual RECT GetEditRect() const;
    void SetDropdown(BOOL bDropdown);
    // The box's own text, as translated, into the edit part of an editable box.
    void SeedEditFromText();
    // The selected item's text into the edit part of an editable box (empty without one).
    void ShowSelectionInEdit();
    bool HasValidSel() const;

    int m_nCurSel;
    BOOL m_bDropdown;
    SLayoutSize m_dropHeight;
    int m_nAnimateTime;
    BOOL m_bAutoFitDropBtn;
    SStringW m_strBtnSkin;
    SComboDropWnd* m_pDrop;
    SComboEdit* m_pEdit;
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
