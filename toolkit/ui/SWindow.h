#pragma once
// The window of the toolkit's window tree (a "DirectUI" window: it has no native handle; its
// host window routes messages to it and paints it). Rectangles are in the host's client
// coordinates.
//
// Attributes are applied in the order of the XML node; each ends in CompleteAttribute, which
// repaints the window (code 0) or asks the parent to lay out again (HRET_FLAG_LAYOUT /
// HRET_FLAG_LAYOUT_PARAM) when the window is not being loaded.
#include "IObject.h"
#include "IObjRef.h"
#include "IRenderTarget.h"
#include "SEventSet.h"
#include "SLayout.h"
#include "SSkin.h"
#include "SUiDefs.h"
#include "SWndEvents.h"
#include "SwndStyle.h"

#include <pugixml.hpp>

#include <vector>

namespace SOUI {

class SHostWnd;

// A text as written (source) and its translation in the window's translation context.
class STrText
{
public:
    void SetText(const SStringW& src, const SStringW& ctx);
    void Retranslate(const SStringW& ctx);
    const SStringW& GetText(BOOL bRaw = FALSE) const { return bRaw ? m_strSrc : m_strTr; }

private:
    SStringW m_strSrc, m_strTr;
};

class SWindow : public IObject, public TObjRefImpl<IObjRef>
{
    SOUI_CLASS_NAME_DECL(SWindow, L"window", OT_WINDOW)
    friend class SHostWnd;

public:
    SWindow();
    ~SWindow() override;

    // --- tree ---
    SWindow* GetParent() const { return m_pParent; }
    SHostWnd* GetContainer() const { return m_pContainer; }
    SWindow* GetRoot() const;
    size_t GetChildrenCount() const { return m_children.size(); }
    SWindow* GetChild(size_t i) const { return i < m_children.size() ? m_children[i] : nullptr; }
    // Appends (or inserts before pInsertBefore) a child; the window takes a reference.
    void InsertChild(SWindow* pChild, SWindow* pInsertBefore = nullptr);
    // Detaches a child and drops the window's reference.
    BOOL RemoveChild(SWindow* pChild);
    // Moves a child before pInsertBefore, or to the end of the children when it is null, so that
    // it paints over the siblings it passes and is hit before them. The child stays attached: its
    // reference, container, focus, capture and timers are kept. FALSE when either window is not
    // a child of this one.
    BOOL ReorderChild(SWindow* pChild, SWindow* pInsertBefore = nullptr);
    // Destroys the window: it leaves its parent and its children are destroyed.
    BOOL DestroyWindow();
    // Builds children from the element children of the node (tags are registered classes).
    BOOL CreateChildren(pugi::xml_node xmlNode);
    // Creates windows from an XML text of elements and appends them; the first one created.
    SWindow* CreateChildrenFromXml(LPCWSTR pszXml);

    // Looks a descendant up by name or id, nDeep levels down (-1: any depth).
    SWindow* FindChildByName(LPCWSTR pszName, int nDeep = -1) const;
    SWindow* FindChildByID(int nID, int nDeep = -1) const;
    // Typed look-up: the named window when it is of class T; a failed class check is logged.
    template <class T> T* FindChildByName2(LPCWSTR pszName, int nDeep = -1) const
    {
        SWindow* p = FindChildByName(pszName, nDeep);
        if (p && !p->IsOfType(T::StaticTypeName()))
        {
            LogFailedLookup(T::StaticTypeName(), pszName, nDeep);
            return nullptr;
        }
        if (!p) LogFailedLookup(T::StaticTypeName(), pszName, nDeep);
        return static_cast<T*>(p);
    }
    template <class T> T* FindChildByID2(int nID, int nDeep = -1) const
    {
        SWindow* p = FindChildByID(nID, nDeep);
        return (p && p->IsOfType(T::StaticTypeName())) ? static_cast<T*>(p) : nullptr;
    }

    // --- identity ---
    int GetID() const { return m_nID; }
    void SetID(int nID) { m_nID = nID; }
    const SStringW& GetName() const { return m_strName; }
    void SetName(LPCWSTR pszName) { m_strName = pszName; }
    int GetObjectId() const override { return m_nID; }
    LPCWSTR GetObjectName() const override { return m_strName; }
    void SetObjectId(int nId) override { m_nID = nId; }
    void SetObjectName(LPCWSTR pszName) override { m_strName = pszName; }

    // --- attributes ---
    BOOL InitFromXml(pugi::xml_node xmlNode) override;
    HRESULT ApplyAttribute(const SStringW& strName, const SStringW& strValue, BOOL bLoading) override;
    virtual HRESULT CompleteAttribute(const SStringW& strName, const SStringW& strValue, BOOL bLoading, HRESULT hr);
    // Sets an attribute from code (not loading).
    HRESULT SetAttribute(const SStringW& strName, const SStringW& strValue, BOOL bLoading = FALSE)
    {
        return ApplyAttribute(strName, strValue, bLoading);
    }
    SwndStyle& GetStyle() { return m_style; }
    const SwndStyle& GetStyle() const { return m_style; }
    SLayoutParam& GetLayoutParam() { return m_layoutParam; }

    // --- messages ---
    // Handles a message sent to the window; wParam of WM_PAINT is the IRenderTarget*.
    virtual BOOL RouteMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    LRESULT SendSwndMessage(UINT uMsg, WPARAM wParam = 0, LPARAM lParam = 0);
    // Sends the message to this window and then to every window below it, each window before
    // its children, children in order.
    void SDispatchMessage(UINT uMsg, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL IsMsgHandled() const { return m_bMsgHandled; }
    void SetMsgHandled(BOOL bHandled) { m_bMsgHandled = bHandled; }

    // --- events ---
    SEventSet* GetEventSet() { return &m_evtSet; }
    // Subscribes to an event id of the window (an id the window does not know yet is registered).
    BOOL SubscribeEvent(int nEventId, const ISlotFunctor& slot);
    template <class E> BOOL SubscribeEvent(const ISlotFunctor& slot)
    {
        m_evtSet.RegisterEvent<E>();
        return m_evtSet.Subscribe(E::EventID, slot);
    }
    BOOL UnsubscribeEvent(int nEventId, const ISlotFunctor& slot) { return m_evtSet.Unsubscribe(nEventId, slot); }
    // Hands the event to the window's subscribers and, while it bubbles, to the host's map.
    virtual BOOL FireEvent(EventArgs* pEvt);
    BOOL FireCommand();

    // --- state ---
    DWORD GetState() const { return m_dwState; }
    // Sets and clears state bits; repaints and calls OnWindowStateChange when the word changed.
    DWORD ModifyState(DWORD dwAdd, DWORD dwRemove, BOOL bUpdate = TRUE);
    BOOL IsChecked() const { return (m_dwState & WndState_Check) != 0; }
    virtual void SetCheck(BOOL bCheck) { ModifyState(bCheck ? WndState_Check : 0, bCheck ? 0 : WndState_Check); }
    // Visible flag of this window alone / of the window and all its parents.
    BOOL IsVisible(BOOL bCheckParent = FALSE) const;
    void SetVisible(BOOL bVisible, BOOL bUpdate = TRUE);
    BOOL IsDisabled(BOOL bCheckParent = FALSE) const;
    // The window's own enable setting ("enable", EnableWindow on this window), whatever its
    // parents' are; the disabled state bit is also set while a parent is disabled.
    BOOL IsOwnDisabled() const { return m_bOwnDisabled; }
    // Disables or enables the window and every window below it; a window below that was
    // disabled on its own stays disabled when its parent is enabled again.
    void EnableWindow(BOOL bEnable, BOOL bUpdate = TRUE);
    BOOL IsFocusable() const { return m_bFocusable; }
    BOOL IsFloat() const { return m_bFloat; }
    BOOL IsDisplay() const { return m_bDisplay; }
    // Whether the window takes part in its parent's layout.
    BOOL OccupiesSpace() const { return !m_bFloat && (m_bVisible || !m_bDisplay); }

    // --- focus, capture, timers ---
    void SetFocus();
    void KillFocus();
    BOOL IsFocused() const;
    void SetCapture();
    void ReleaseCapture();
    BOOL SetTimer(UINT_PTR id, UINT uElapse);
    void KillTimer(UINT_PTR id);

    // --- geometry ---
    void GetWindowRect(RECT* prc) const { *prc = m_rcWindow; }
    RECT GetWindowRect() const { return m_rcWindow; }
    virtual void GetClientRect(RECT* prc) const;
    RECT GetClientRect() const
    {
        RECT rc;
        GetClientRect(&rc);
        return rc;
    }
    // The client rectangle less the padding: where text and children go.
    virtual void GetTextArea(RECT* prc) const;
    // Moves the window (host coordinates) and lays its children out again.
    void Move(const RECT* prc);
    void Move(int x, int y, int cx = -1, int cy = -1);
    // Lays the children out in the children's rectangle.
    virtual void UpdateChildrenPosition();
    // Asks the parent (the host for the root) to lay out again before the next paint.
    void RequestRelayout();
    virtual void OnFloatLayout(const RECT& rcParent);
    // The size the window wants: explicit sizes, else its content (children or text).
    virtual SIZE GetDesiredSize(int nParentWid, int nParentHei);
    // The content size without padding and border: the text for a plain window.
    virtual void MeasureContentSize(SIZE* psz, int nWidthLimit);
    virtual SWindow* HitTest(POINT pt); // the deepest visible window at the point (this when none below)

    // --- painting ---
    void Invalidate();
    void InvalidateRect(const RECT* prc);
    virtual void OnPaint(IRenderTarget* pRT);
    virtual void OnNcPaint(IRenderTarget* pRT);
    virtual void PaintFocusMark(IRenderTarget* pRT);
    // Draws the window text in the text area with the style's format.
    void DrawWindowText(IRenderTarget* pRT, LPCWSTR pszText = nullptr, const RECT* prc = nullptr, UINT fmt = (UINT)-1);
    // Background (skin by state or colour) over the rectangle.
    void DrawBackground(IRenderTarget* pRT, const RECT* prc);
    // Font and colours in effect (inherited from the parents when unset).
    IFont* GetFont() const; // no reference for the caller
    COLORREF GetTextColor() const;
    ISkinObj* GetBkgndSkin() const { return m_pBgSkin; }
    ISkinObj* GetSkinByName(const SStringW& name) const;

    // --- text ---
    virtual SStringW GetWindowText(BOOL bRawText = FALSE) const { return m_strText.GetText(bRawText); }
    virtual void SetWindowText(LPCWSTR pszText);
    SStringW GetToolTipText() const { return m_strToolTip.GetText(); }
    void SetToolTipText(LPCWSTR pszText);
    // The translation context: the window's own, else its parents', else the host's.
    SStringW GetTrCtx() const;
    SStringW TR(const SStringW& src) const;
    virtual BOOL RetranslateTexts();

    // --- scale ---
    int GetScale() const; // 100 outside a host
    virtual void ApplyScale(int nScale);

    // --- overridable reactions ---
    virtual BOOL OnWindowStateChange(DWORD dwOldState, DWORD dwNewState);
    virtual void OnLButtonDown(UINT nFlags, POINT pt);
    virtual void OnLButtonUp(UINT nFlags, POINT pt);
    virtual void OnLButtonDblClk(UINT nFlags, POINT pt) { OnLButtonDown(nFlags, pt); }
    virtual void OnRButtonDown(UINT nFlags, POINT pt) {}
    virtual void OnMouseMove(UINT nFlags, POINT pt) {}
    virtual void OnMouseHover(UINT nFlags, POINT pt);
    virtual void OnMouseLeave();
    virtual BOOL OnMouseWheel(UINT nFlags, short zDelta, POINT pt) { return FALSE; }
    virtual void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) { SetMsgHandled(FALSE); }
    virtual void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) { SetMsgHandled(FALSE); }
    virtual void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) { SetMsgHandled(FALSE); }
    virtual void OnSetFocus();
    virtual void OnKillFocus();
    virtual void OnTimer(UINT_PTR id) { SetMsgHandled(FALSE); }
    virtual void OnShowWindow(BOOL bShow);
    virtual void OnEnable(BOOL bEnable);
    virtual void OnDestroy();
    virtual void OnSize() {}
    // Whether the window wants the Tab / arrow / character keys while it has the focus.
    virtual UINT OnGetDlgCode() const { return 0; }
    virtual HCURSOR GetCursor(POINT pt) const;
    virtual void OnContainerChanged(SHostWnd* pOld, SHostWnd* pNew) {}

    // Logs "FindChildByName2 Failed, ..." at level 1.
    static void LogFailedLookup(LPCWSTR pszClass, LPCWSTR pszName, int nDeep);

protected:
    void SetContainer(SHostWnd* pContainer);
    void RefreshSkins();
    RECT GetChildrenLayoutRect() const;
    // Lays the children out in the rectangle by the window's layout (floating ones included).
    void LayoutChildren(const RECT& rc);
    void LayoutPosChildren(const RECT& rcParent);
    void LayoutLinearChildren(const RECT& rcParent, bool bHorz);
    SIZE MeasureChildren(int nWid, int nHei);
    HRESULT ApplySkinAttr(SAutoRefPtr<ISkinObj>& slot, SStringW& nameSlot, const SStringW& value);

    SWindow* m_pParent;
    SHostWnd* m_pContainer;
    std::vector<SWindow*> m_children;
    int m_nID;
    SStringW m_strName;
    RECT m_rcWindow;
    DWORD m_dwState;
    BOOL m_bVisible;
    BOOL m_bDisplay;
    BOOL m_bFocusable;
    BOOL m_bOwnDisabled;
    BOOL m_bFloat;
    BOOL m_bDrawFocusRect;
    BOOL m_bMsgHandled;
    BOOL m_bDestroyed;
    SwndStyle m_style;
    SLayoutParam m_layoutParam;
    LayoutType m_layoutType;
    int m_nGravity; // across the line of a linear layout
    SLayoutSize m_interval;
    SLayoutSize m_maxWidth;
    SStringW m_strSkin, m_strNcSkin, m_strFocusSkin;
    SAutoRefPtr<ISkinObj> m_pBgSkin, m_pNcSkin, m_pFocusSkin;
    STrText m_strText;
    STrText m_strToolTip;
    SStringW m_strTrCtx;
    SEventSet m_evtSet;
};

} // namespace SOUI
