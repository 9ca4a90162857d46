#pragma once
// Popup menus described in XML ("SMENU:name" resources): a root (any tag; attributes ncSkin,
// itemSkin, trCtx, itemHeight, margin, iconPos, font, colorText) with "menuItem" children (id,
// text, check, disable, inset) and "sep" separators; an item with children opens a sub-menu.
// TrackPopupMenu shows the menu and runs a modal loop until an item is chosen (click or
// Return), Escape, a click outside, or the owner goes. Without TPM_RETURNCMD the chosen item's
// id (65535 when nothing was chosen) reaches the owner as WM_COMMAND after the menu has closed
// and before TrackPopupMenu returns.
#include "SString.h"
#include "SWindow.h"

#include <pugixml.hpp>

#include <memory>
#include <vector>

namespace SOUI {

class SMenuEx;
class SMenuExWnd;

class SMenuExItem
{
public:
    int GetId() const { return m_nId; }
    SStringW GetText() const { return m_strText; }
    BOOL IsChecked() const { return m_bCheck; }
    BOOL IsDisabled() const { return m_bDisable; }
    BOOL IsSeparator() const { return m_bSep; }
    SMenuEx* GetSubMenu() const { return m_pSub.get(); }
    // "check", "disable"/"enable", "text", "inset"; E_NOTIMPL for others.
    HRESULT SetAttribute(const SStringW& name, const SStringW& value, BOOL bLoading = FALSE);

private:
    friend class SMenuEx;
    friend class SMenuExWnd;
    int m_nId = 0;
    SStringW m_strText;
    BOOL m_bCheck = FALSE;
    BOOL m_bDisable = FALSE;
    BOOL m_bSep = FALSE;
    RECT m_rcInset = {0, 0, 0, 0};
    std::unique_ptr<SMenuEx> m_pSub;
};

class SMenuEx
{
public:
    SMenuEx();
    ~SMenuEx();
    SMenuEx(const SMenuEx&) = delete;
    SMenuEx& operator=(const SMenuEx&) = delete;

    // Loads from a resource ("smenu:menu_main") or a node; false when missing.
    BOOL LoadMenu(const SStringW& resId, HWND hParent = nullptr);
    BOOL LoadMenu(pugi::xml_node xmlMenu);
    // The item with the id at any depth, or null.
    SMenuExItem* GetMenuItem(int nId);
    size_t GetItemCount() const { return m_items.size(); }
    SMenuExItem* GetItemAt(size_t i) const { return i < m_items.size() ? m_items[i].get() : nullptr; }

    // Shows the menu at the screen point; returns the chosen id with TPM_RETURNCMD (0 for none),
    // else TRUE when it was shown.
    UINT TrackPopupMenu(UINT uFlags, int x, int y, HWND hOwner, int nScale = 100);
    // Closes a running popup from code (from inside its loop), choosing nothing.
    void EndMenu();

    // The popup window of this menu while shown (tests, drivers).
    HWND GetPopupHwnd() const;

private:
    friend class SMenuExWnd;
    void LoadItems(pugi::xml_node xmlMenu, const SMenuEx* pRoot);
    void CloseSubMenus(SMenuEx* pKeep = nullptr);

    std::vector<std::unique_ptr<SMenuExItem>> m_items;
    // Look shared by the root and its sub-menus.
    struct Look
    {
        SStringW ncSkin, itemSkin, trCtx, font;
        SLayoutSize itemHeight{24.0f, SLayoutSize::dp};
        SLayoutSize margin[4];
        SLayoutSize iconX{4.0f, SLayoutSize::dp}, iconY{0.0f, SLayoutSize::dp};
        COLORREF crText = 0xFF000000, crTextDisabled = 0xFF808080, crBkgnd = 0xFFFFFFFF;
    };
    std::shared_ptr<Look> m_look;
    SMenuEx* m_pParentMenu;
    SMenuExWnd* m_pWnd;       // the popup while shown
    SMenuEx* m_pOpenSub;      // the sub-menu shown beside this one
    // State of a running TrackPopupMenu (kept on the root menu).
    BOOL m_bExit;
    int m_nChosen;
    int m_nScale;
    HWND m_hOwner;
    POINT m_ptPointer; // where the pointer last was, in screen coordinates
};

} // namespace SOUI
