/*
 * Shows popup menus loaded from XML and runs them modally. Each open level is an SMenuExWnd host
 * window that measures, paints and hit-tests its own items from the shared Look. Levels are
 * chained from the root through m_pOpenSub, and CloseSubMenus destroys them from the deepest up.
 * TrackPopupMenu runs its own message loop: key presses go to the deepest open level; an outside
 * click, WM_CANCELMODE, WM_QUIT or a destroyed owner ends it; a choice sets the root's m_nChosen
 * and m_bExit. The root also keeps the last pointer position, which every level shares.
 */
#include "SMenuEx.h"
#include "SAttrParse.h"
#include "SFontPool.h"
#include "SHostWnd.h"
#include "SUiApplication.h"
#include "SUiDef.h"

#include <algorithm>

namespace SOUI {

// The popup window of one menu level; its root window paints the items.
class SMenuExWnd : public SHostWnd
{
public:
    SMenuExWnd(SMenuEx* pMenu, SMenuEx* pRoot) : m_pMenu(pMenu), m_pRoot(pRoot), m_nHover(-1) {}

    void Open(HWND hOwner, int x, int y, int scale, const RECT* prcAvoid)
    {
        // The scale is set before Create so the host's creation step uses it. The 1x1 window is
        // resized once its items are measured.
        m_nScale = scale;
        Create(hOwner, WS_POPUP, WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, x, y, 1, 1);
        SIZE sz = Measure();
        MONITORINFO mi = {sizeof(mi)};
        POINT pt = {x, y};
        GetMonitorInfoW(MonitorFromPoint(pt, MONITOR_DEFAULTTONEAREST), &mi);
        const RECT& area = mi.rcWork;
        // Fits the window to the work area of the monitor nearest (x, y). A level that would pass
        // the right edge is put left of prcAvoid (the parent level's window), or against the edge
        // when there is none. One that passes the bottom is raised, and the left and top edges are
        // clamped last. For example, with right edge 1920, x 1800, width 200 and the parent
        // level's left at 1600, x becomes 1400.
        if (x + sz.cx > area.right) x = prcAvoid ? prcAvoid->left - sz.cx : area.right - sz.cx;
        if (y + sz.cy > area.bottom) y = area.bottom - sz.cy;
        if (x < area.left) x = area.left;
        if (y < area.top) y = area.top;
        ::SetWindowPos(m_hWnd, HWND_TOPMOST, x, y, sz.cx, sz.cy, SWP_NOACTIVATE | SWP_SHOWWINDOW);
        // Paints the tree now instead of waiting for a scheduled update.
        UpdateHost();
    }

    const SMenuEx::Look& L() const { return *m_pMenu->m_look; }
    int Px(const SLayoutSize& s) const { return s.ToPixel(m_nScale); }
    IFont* Font() const { return SFontPool::Instance().GetFont(L().font, m_nScale); }
    // A separator is 6 px at scale 100; every other item uses the Look's itemHeight.
    int ItemHeight(const SMenuExItem* it) const { return it->m_bSep ? ScaleToPixel(6, m_nScale) : Px(L().itemHeight); }
    // The column before the text: iconX, a 16 px icon and a 6 px gap, all scaled.
    int IconArea() const { return Px(L().iconX) + ScaleToPixel(16, m_nScale) + ScaleToPixel(6, m_nScale); }
    SStringW TextOf(const SMenuExItem* it) const { return SUiApplication::Tr(it->m_strText, L().trCtx); }

    SIZE Measure()
    {
        int w = 0, h = 0;
        for (auto& it : m_pMenu->m_items)
        {
            h += ItemHeight(it.get());
            if (it->m_bSep) continue;
            SStringW t = TextOf(it.get());
            SIZE ts = Font()->MeasureText(t, t.GetLength());
            w = std::max(w, (int)ts.cx + (int)it->m_rcInset.left + (int)it->m_rcInset.right);
        }
        // The width is the icon column, plus the widest text with its insets, plus 24 scaled
        // pixels, plus the left and right margins, with a minimum of 80 scaled pixels. For
        // example, at scale 100 with iconX 4, text 100 and no margins: 26 + 100 + 24 = 150.
        int width = IconArea() + w + ScaleToPixel(24, m_nScale) + Px(L().margin[0]) + Px(L().margin[2]);
        width = std::max(width, ScaleToPixel(80, m_nScale));
        return SIZE{width, h + Px(L().margin[1]) + Px(L().margin[3])};
    }

    RECT ItemRect(int i) const
    {
        // Item rectangles are in the root window's coordinates. Tops accumulate from the top
        // margin over the heights of the items before i, and the left and right margins narrow
        // each rectangle.
        RECT rc = m_rcWindow;
        int y = rc.top + Px(L().margin[1]);
        for (int k = 0; k < i && k < (int)m_pMenu->m_items.size(); ++k) y += ItemHeight(m_pMenu->m_items[k].get());
        const SMenuExItem* it = m_pMenu->m_items[i].get();
        return RECT{rc.left + Px(L().margin[0]), y, rc.right - Px(L().margin[2]), y + ItemHeight(it)};
    }

    int ItemAt(POINT pt) const
    {
        // Returns -1 when the point lies on a margin, below the last item or outside.
        for (int i = 0; i < (int)m_pMenu->m_items.size(); ++i)
        {
            RECT rc = ItemRect(i);
            if (PtInRect(&rc, pt)) return i;
        }
        return -1;
    }

    void OnPaint(IRenderTarget* pRT) override
    {
        RECT all = m_rcWindow;
        // Draws the background colour, then the ncSkin over the whole window, then each item.
        pRT->FillSolidRect(&all, L().crBkgnd);
        if (ISkinObj* nc = SUiDef::Instance().GetSkin(L().ncSkin, m_nScale)) nc->DrawByIndex(pRT, &all, 0);
        ISkinObj* itemSkin = SUiDef::Instance().GetSkin(L().itemSkin, m_nScale);
        ISkinObj* check = SUiDef::Instance().GetSkin(L"_skin.sys.menu.check", m_nScale);
        ISkinObj* arrow = SUiDef::Instance().GetSkin(L"_skin.sys.menu.arrow", m_nScale);
        SAutoRefPtr<IRenderObj> oldFont;
        pRT->SelectObject(Font(), &oldFont);
        for (int i = 0; i < (int)m_pMenu->m_items.size(); ++i)
        {
            const SMenuExItem* it = m_pMenu->m_items[i].get();
            RECT rc = ItemRect(i);
            if (it->m_bSep)
            {
                // A separator is a 1 px grey line across its vertical middle, from the end of the
                // icon column to 2 px short of the right edge.
                RECT line = {rc.left + IconArea(), (rc.top + rc.bottom) / 2, rc.right - 2, (rc.top + rc.bottom) / 2 + 1};
                pRT->FillSolidRect(&line, 0xFFC0C0C0);
                continue;
            }
            // Disabled wins over hover. Without an item skin, only the hovered item gets a fill.
            DWORD st = it->m_bDisable ? WndState_Disable : (i == m_nHover ? WndState_Hover : 0);
            if (itemSkin) itemSkin->DrawByState(pRT, &rc, st);
            else if (i == m_nHover) pRT->FillSolidRect(&rc, 0xFFFFE8CC);
            int icon = ScaleToPixel(16, m_nScale);
            if (it->m_bCheck && check)
            {
                int top = (rc.top + rc.bottom - icon) / 2;
                RECT ic = {rc.left + Px(L().iconX), top, rc.left + Px(L().iconX) + icon, top + icon};
                check->DrawByIndex(pRT, &ic, 0);
            }
            if (it->m_pSub && arrow)
            {
                int top = (rc.top + rc.bottom - icon) / 2;
                RECT ar = {rc.right - icon - 2, top, rc.right - 2, top + icon};
                arrow->DrawByIndex(pRT, &ar, 0);
            }
            // The text starts after the icon column plus the item's left inset. DT_NOPREFIX draws
            // "&" as itself.
            RECT tr = {rc.left + IconArea() + it->m_rcInset.left, rc.top, rc.right - it->m_rcInset.right, rc.bottom};
            pRT->SetTextColor(it->m_bDisable ? L().crTextDisabled : L().crText);
            SStringW t = TextOf(it);
            pRT->DrawText(t, t.GetLength(), &tr, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
        }
        // Restores the font that was selected before.
        if (oldFont) pRT->SelectObject(oldFont);
    }

    void SetHover(int i)
    {
        // Hovering an enabled item with a sub-menu opens it. Any other item, or none, closes this
        // level's open sub-menus.
        if (i == m_nHover) return;
        m_nHover = i;
        Invalidate();
        SMenuExItem* it = (i >= 0) ? m_pMenu->m_items[i].get() : nullptr;
        if (it && it->m_pSub && !it->m_bDisable) OpenSub(i);
        else m_pMenu->CloseSubMenus();
    }

    void OpenSub(int i)
    {
        SMenuEx* sub = m_pMenu->m_items[i]->m_pSub.get();
        // Reopening the sub-menu that is already open does nothing. Any other open sub-menu is
        // closed first.
        if (m_pMenu->m_pOpenSub == sub) return;
        m_pMenu->CloseSubMenus();
        RECT rc = ItemRect(i);
        RECT scr = rc;
        // The item's rectangle in screen coordinates gives the sub-menu's top, and this window's
        // right edge gives its left. This window is passed as the area to avoid, so a sub-menu
        // that does not fit opens on the left.
        MapWindowPoints(m_hWnd, nullptr, (POINT*)&scr, 2);
        RECT me;
        ::GetWindowRect(m_hWnd, &me);
        sub->m_pWnd = new SMenuExWnd(sub, m_pRoot);
        // The new level gets this popup's owner as its owner.
        sub->m_pWnd->Open(GetWindow(m_hWnd, GW_OWNER), me.right, scr.top, m_nScale, &me);
        m_pMenu->m_pOpenSub = sub;
    }

    void Choose(int i)
    {
        SMenuExItem* it = m_pMenu->m_items[i].get();
        // Separators and disabled items do nothing. An item with a sub-menu opens it instead of
        // being chosen.
        if (it->m_bSep || it->m_bDisable) return;
        if (it->m_pSub)
        {
            OpenSub(i);
            return;
        }
        // The choice is stored on the root, whose message loop ends once m_bExit is set.
        m_pRoot->m_nChosen = it->m_nId;
        m_pRoot->m_bExit = TRUE;
    }

    void OnMouseMove(UINT, POINT pt) override
    {
        if (PointerMoved(pt)) SetHover(ItemAt(pt));
    }
    void OnMouseHover(UINT, POINT pt) override
    {
        if (PointerMoved(pt)) SetHover(ItemAt(pt));
    }

    // A mouse message where the pointer already was (the system sends one when a window appears
    // under a pointer that stands still) is no choice of the user's: it leaves the highlight, and
    // an open sub-menu, as the keys set them.
    bool PointerMoved(POINT pt)
    {
        POINT screen = pt;
        ::ClientToScreen(m_hWnd, &screen);
        // Compared in screen coordinates with the root's position, which every level shares and
        // which TrackPopupMenu sets to the cursor position before the first level opens.
        POINT& last = m_pRoot->m_ptPointer;
        if (screen.x == last.x && screen.y == last.y) return false;
        last = screen;
        return true;
    }
    void OnMouseLeave() override
    {
        // While a sub-menu is open, the highlight stays on its item as the pointer moves into the
        // sub-menu.
        if (!m_pMenu->m_pOpenSub) SetHover(-1);
    }
    // The choice is made when the button is released.
    void OnLButtonDown(UINT, POINT) override {}
    void OnLButtonUp(UINT, POINT pt) override
    {
        int i = ItemAt(pt);
        if (i >= 0) Choose(i);
    }

    // Keys of the menu loop; true when used.
    bool OnMenuKey(UINT vk)
    {
        int n = (int)m_pMenu->m_items.size();
        auto step = [&](int from, int dir) {
            // Tries each other item once, wrapping around and skipping separators and disabled
            // items; returns -1 when none qualifies. For example, with 4 items, Up from 0 gives
            // ((0 - 1) % 4 + 4) % 4 = 3.
            for (int k = 1; k <= n; ++k)
            {
                int i = ((from + dir * k) % n + n) % n;
                if (!m_pMenu->m_items[i]->m_bSep && !m_pMenu->m_items[i]->m_bDisable) return i;
            }
            return -1;
        };
        switch (vk)
        {
        case VK_DOWN:
            // With no highlight, Down starts at -1 so item 0 is tried first, and Up starts at 0 so
            // the last item is tried first.
            m_nHoverKey(step(m_nHover < 0 ? -1 : m_nHover, 1));
            return true;
        case VK_UP:
            m_nHoverKey(step(m_nHover < 0 ? 0 : m_nHover, -1));
            return true;
        case VK_RIGHT:
        case VK_RETURN:
            if (m_nHover >= 0)
            {
                SMenuExItem* it = m_pMenu->m_items[m_nHover].get();
                if (it->m_pSub)
                {
                    OpenSub(m_nHover);
                    SMenuExWnd* sw = it->m_pSub->m_pWnd;
                    // A sub-menu opened by key gets its first item highlighted when nothing in it
                    // is highlighted yet.
                    if (sw && sw->m_nHover < 0) sw->m_nHoverKey(0);
                }
                else if (vk == VK_RETURN)
                    Choose(m_nHover);
            }
            return true;
        // In a sub-menu, Left or Escape closes this level through its parent; at the root, only
        // Escape ends the menu. All of these keys are consumed and not dispatched.
        case VK_LEFT:
        case VK_ESCAPE:
            if (m_pMenu->m_pParentMenu)
                m_pMenu->m_pParentMenu->CloseSubMenus();
            else if (vk == VK_ESCAPE)
                m_pRoot->m_bExit = TRUE;
            return true;
        }
        // Other keys go on to TranslateMessage and dispatch.
        return false;
    }

    // Moves the highlight without opening a sub-menu.
    void m_nHoverKey(int i)
    {
        // Unlike SetHover, it neither opens nor closes sub-menus; Right or Return opens one.
        m_nHover = i;
        Invalidate();
    }

    SMenuEx* m_pMenu;
    SMenuEx* m_pRoot;
    int m_nHover;
};

HRESULT SMenuExItem::SetAttribute(const SStringW& name, const SStringW& value, BOOL)
{
    // Attributes apply in order, so a later "enable" or "disable" overrides an earlier one.
    // Unknown names return E_NOTIMPL.
    if (name.CompareNoCase(L"check") == 0) m_bCheck = SAttrParse::Bool(value);
    else if (name.CompareNoCase(L"disable") == 0) m_bDisable = SAttrParse::Bool(value);
    else if (name.CompareNoCase(L"enable") == 0) m_bDisable = !SAttrParse::Bool(value);
    else if (name.CompareNoCase(L"text") == 0) m_strText = SAttrParse::String(value);
    else if (name.CompareNoCase(L"id") == 0) m_nId = SAttrParse::Int(value);
    else if (name.CompareNoCase(L"inset") == 0)
    {
        int v[4] = {0, 0, 0, 0};
        // "inset" needs exactly four integers (left, top, right, bottom); otherwise it stays
        // unchanged.
        if (SAttrParse::Ints(value, v, 4) == 4) m_rcInset = RECT{v[0], v[1], v[2], v[3]};
    }
    else return E_NOTIMPL;
    return S_OK;
}

// Each menu starts with its own Look; LoadItems makes sub-menus share the root's Look.
SMenuEx::SMenuEx()
    : m_look(std::make_shared<Look>()), m_pParentMenu(nullptr), m_pWnd(nullptr), m_pOpenSub(nullptr), m_bExit(FALSE),
      m_nChosen(0), m_nScale(100), m_hOwner(nullptr), m_ptPointer{0, 0}
{
}

SMenuEx::~SMenuEx()
{
    // Open sub-menus are closed before this level's own popup is destroyed and deleted.
    CloseSubMenus();
    if (m_pWnd)
    {
        m_pWnd->DestroyWindow();
        delete m_pWnd;
        m_pWnd = nullptr;
    }
}

BOOL SMenuEx::LoadMenu(const SStringW& resId, HWND)
{
    pugi::xml_document doc;
    if (!SUiApplication::GetResMgr().LoadXml(doc, resId)) return FALSE;
    // The document's first child is the menu node. The window handle argument is not used.
    return LoadMenu(doc.first_child());
}

BOOL SMenuEx::LoadMenu(pugi::xml_node xmlMenu)
{
    if (!xmlMenu) return FALSE;
    // Reloading drops the old items and their sub-menus. Absent attributes keep their previous
    // values in the Look, except the four strings, which become empty.
    m_items.clear();
    Look& l = *m_look;
    l.ncSkin = xmlMenu.attribute(L"ncSkin").as_string();
    l.itemSkin = xmlMenu.attribute(L"itemSkin").as_string();
    l.trCtx = xmlMenu.attribute(L"trCtx").as_string();
    l.font = xmlMenu.attribute(L"font").as_string();
    if (pugi::xml_attribute a = xmlMenu.attribute(L"itemHeight")) l.itemHeight = SLayoutSize::Parse(a.as_string());
    if (pugi::xml_attribute a = xmlMenu.attribute(L"margin"))
    {
        std::vector<SStringW> parts = SplitString(a.as_string(), L',');
        // Four values give left, top, right, bottom. Any other count applies the first value to
        // every side, and no value gives 0.
        for (size_t i = 0; i < 4; ++i) l.margin[i] = SLayoutSize::Parse(parts.size() == 4 ? parts[i] : (parts.empty() ? SStringW() : parts[0]));
    }
    if (pugi::xml_attribute a = xmlMenu.attribute(L"iconPos"))
    {
        std::vector<SStringW> parts = SplitString(a.as_string(), L',');
        if (parts.size() >= 1) l.iconX = SLayoutSize::Parse(parts[0]);
        if (parts.size() >= 2) l.iconY = SLayoutSize::Parse(parts[1]);
    }
    if (pugi::xml_attribute a = xmlMenu.attribute(L"colorText")) l.crText = SAttrParse::Color(a.as_string());
    if (pugi::xml_attribute a = xmlMenu.attribute(L"colorBkgnd")) l.crBkgnd = SAttrParse::Color(a.as_string());
    LoadItems(xmlMenu, this);
    return TRUE;
}

void SMenuEx::LoadItems(pugi::xml_node xmlMenu, const SMenuEx* pRoot)
{
    for (pugi::xml_node n = xmlMenu.first_child(); n; n = n.next_sibling())
    {
        // Text and comment nodes are skipped. Every element other than "sep" becomes an item,
        // whatever its name.
        if (n.type() != pugi::node_element) continue;
        std::unique_ptr<SMenuExItem> it(new SMenuExItem);
        if (wcscmp(n.name(), L"sep") == 0) it->m_bSep = TRUE;
        else
        {
            for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) it->SetAttribute(a.name(), a.value(), TRUE);
            if (it->m_strText.IsEmpty())
            {
                SStringW inner = n.text().as_string();
                inner.Trim();
                it->m_strText = inner;
            }
            // An element with menuItem or sep children gets a sub-menu. It shares the root's Look
            // and links back to this level, which its Left and Escape keys use.
            if (n.child(L"menuItem") || n.child(L"sep"))
            {
                it->m_pSub.reset(new SMenuEx);
                it->m_pSub->m_look = pRoot->m_look;
                it->m_pSub->m_pParentMenu = this;
                it->m_pSub->LoadItems(n, pRoot);
            }
        }
        m_items.push_back(std::move(it));
    }
}

SMenuExItem* SMenuEx::GetMenuItem(int nId)
{
    for (auto& it : m_items)
    {
        // Searches depth first: an item's own id is checked before its sub-menu, and separators
        // never match.
        if (!it->m_bSep && it->m_nId == nId) return it.get();
        if (it->m_pSub)
            if (SMenuExItem* f = it->m_pSub->GetMenuItem(nId)) return f;
    }
    return nullptr;
}

void SMenuEx::CloseSubMenus(SMenuEx* pKeep)
{
    // Nothing to do when no sub-menu is open or the open one is pKeep.
    if (!m_pOpenSub || m_pOpenSub == pKeep) return;
    SMenuEx* sub = m_pOpenSub;
    // Unlinked before recursing, so the chain ends here while the deeper levels close first.
    m_pOpenSub = nullptr;
    sub->CloseSubMenus();
    if (sub->m_pWnd)
    {
        sub->m_pWnd->DestroyWindow();
        delete sub->m_pWnd;
        sub->m_pWnd = nullptr;
    }
}

HWND SMenuEx::GetPopupHwnd() const
{
    return m_pWnd ? m_pWnd->m_hWnd : nullptr;
}

void SMenuEx::EndMenu()
{
    m_bExit = TRUE;
}

UINT SMenuEx::TrackPopupMenu(UINT uFlags, int x, int y, HWND hOwner, int nScale)
{
    // Returns 0 for an empty menu or one already being tracked.
    if (m_items.empty() || m_pWnd) return 0;
    m_bExit = FALSE;
    m_nChosen = 0;
    // Scales below 100 are raised to 100.
    m_nScale = nScale < 100 ? 100 : nScale;
    m_hOwner = hOwner;
    // Records the pointer's position before the popup appears, so the mouse message the system
    // sends when the window shows under a still pointer is not taken as a hover.
    if (!GetCursorPos(&m_ptPointer)) m_ptPointer = POINT{x, y};
    m_pWnd = new SMenuExWnd(this, this);
    m_pWnd->Open(hOwner, x, y, m_nScale, nullptr);
    // The deepest open level takes the keys.
    auto deepest = [this]() {
        SMenuEx* m = this;
        while (m->m_pOpenSub && m->m_pOpenSub->m_pWnd) m = m->m_pOpenSub;
        return m->m_pWnd;
    };
    auto isOurs = [this](HWND h) {
        for (SMenuEx* m = this; m; m = m->m_pOpenSub)
            if (m->m_pWnd && m->m_pWnd->m_hWnd == h) return true;
        return false;
    };
    MSG msg;
    while (!m_bExit)
    {
        // An owner destroyed during the loop ends the menu.
        if (hOwner && !::IsWindow(hOwner)) break;
        BOOL r = GetMessageW(&msg, nullptr, 0, 0);
        if (r == 0)
        {
            // WM_QUIT is posted again so the application's own loop also sees it.
            PostQuitMessage((int)msg.wParam);
            break;
        }
        if (r < 0) break;
        if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN)
        {
            // Key presses, system keys included, go first to the deepest open level; a key it uses
            // is not dispatched.
            if (SMenuExWnd* w = deepest())
                if (w->OnMenuKey((UINT)msg.wParam)) continue;
        }
        // The click outside the menu is not dispatched.
        if ((msg.message == WM_LBUTTONDOWN || msg.message == WM_RBUTTONDOWN || msg.message == WM_MBUTTONDOWN ||
             msg.message == WM_NCLBUTTONDOWN || msg.message == WM_NCRBUTTONDOWN) &&
            !isOurs(msg.hwnd))
            break; // a click outside closes the menu
        if (msg.message == WM_CANCELMODE) break;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    CloseSubMenus();
    if (m_pWnd)
    {
        m_pWnd->DestroyWindow();
        delete m_pWnd;
        m_pWnd = nullptr;
    }
    // 0 when nothing was chosen.
    int chosen = m_nChosen;
    if (uFlags & TPM_RETURNCMD) return (UINT)chosen;
    // Without TPM_RETURNCMD, the owner receives WM_COMMAND with the chosen id, or 0xFFFF when
    // nothing was chosen, and the result is TRUE.
    if (hOwner && ::IsWindow(hOwner)) ::SendMessageW(hOwner, WM_COMMAND, MAKEWPARAM(chosen ? chosen : 0xFFFF, 0), 0);
    return TRUE;
}

} // namespace SOUI
