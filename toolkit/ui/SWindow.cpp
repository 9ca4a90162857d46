/*
 * Implements a retained tree of lightweight UI windows that live inside one SHostWnd container,
 * which each window reaches through m_pContainer. Windows are built from XML: attributes go
 * through ApplyAttribute and CompleteAttribute, and child elements become child windows through
 * the application's class registry. Messages enter through SendSwndMessage, and RouteMessage turns
 * them into the On* handlers. SDispatchMessage sends a message to a whole subtree. Handlers change
 * m_dwState, fire events, and ask the container for repaint or relayout. Layout runs top-down from
 * Move into LayoutChildren, using either positions or a horizontal or vertical box, and
 * GetDesiredSize measures bottom-up.
 */
#include "SWindow.h"
#include "ILogMgr.h"
#include "SAttrParse.h"
#include "SFontPool.h"
#include "SHostWnd.h"
#include "SNamedID.h"
#include "SUiApplication.h"
#include "SUiDef.h"

#include <algorithm>
#include <cstdio>

namespace SOUI {

// --- STrText ---

void STrText::SetText(const SStringW& src, const SStringW& ctx)
{
    // The untranslated source is kept so that Retranslate can run the lookup again later under a
    // new language or context.
    m_strSrc = src;
    m_strTr = SUiApplication::Tr(src, ctx);
}

void STrText::Retranslate(const SStringW& ctx)
{
    m_strTr = SUiApplication::Tr(m_strSrc, ctx);
}

// --- SWindow ---

SWindow::SWindow()
    : m_pParent(nullptr), m_pContainer(nullptr), m_nID(0), m_rcWindow{0, 0, 0, 0}, m_dwState(WndState_Normal),
      m_bVisible(TRUE), m_bDisplay(TRUE), m_bFocusable(FALSE), m_bOwnDisabled(FALSE), m_bFloat(FALSE), m_bDrawFocusRect(TRUE),
      m_bMsgHandled(FALSE), m_bDestroyed(FALSE), m_layoutType(LAYOUT_POS), m_nGravity(G_START),
      m_maxWidth((float)SLayoutSize::SIZE_WRAP_CONTENT)
{
    // These event ids are registered here, so subscribing to them never takes the auto-register
    // path in SubscribeEvent.
    m_evtSet.RegisterEvent<EventCmd>();
    m_evtSet.RegisterEvent<EventLButtonDown>();
    m_evtSet.RegisterEvent<EventLButtonUp>();
    m_evtSet.RegisterEvent<EventSwndMouseHover>();
    m_evtSet.RegisterEvent<EventSwndMouseLeave>();
    m_evtSet.RegisterEvent<EventSwndStateChanged>();
    m_evtSet.RegisterEvent<EventSetFocus>();
    m_evtSet.RegisterEvent<EventKillFocus>();
    m_evtSet.RegisterEvent<EventSwndVisibleChanged>();
}

SWindow::~SWindow()
{
    // Each child gets its parent pointer cleared before the tree's reference is dropped, so a
    // child that outlives this window never points at freed memory.
    for (SWindow* c : m_children)
    {
        c->m_pParent = nullptr;
        c->Release();
    }
    m_children.clear();
}

SWindow* SWindow::GetRoot() const
{
    const SWindow* p = this;
    while (p->m_pParent) p = p->m_pParent;
    // The walk itself is read-only, but callers get a mutable root.
    return const_cast<SWindow*>(p);
}

void SWindow::SetContainer(SHostWnd* pContainer)
{
    SHostWnd* old = m_pContainer;
    m_pContainer = pContainer;
    // The change hook runs only on a real change, but the recursion always runs, so the whole
    // subtree ends up on the same container.
    if (old != pContainer) OnContainerChanged(old, pContainer);
    for (SWindow* c : m_children) c->SetContainer(pContainer);
}

void SWindow::InsertChild(SWindow* pChild, SWindow* pInsertBefore)
{
    // A child that already has a parent is refused rather than moved. Callers must call
    // RemoveChild on the old parent first.
    if (!pChild || pChild->m_pParent) return;
    // The tree's reference: it is given back in RemoveChild or in the destructor.
    pChild->AddRef();
    pChild->m_pParent = this;
    // A null or unknown pInsertBefore yields end(), so the child is appended.
    auto it = std::find(m_children.begin(), m_children.end(), pInsertBefore);
    m_children.insert(it, pChild);
    pChild->SetContainer(m_pContainer);
    // A child added under a disabled window starts disabled too, without a repaint.
    if (IsDisabled()) pChild->ModifyState(WndState_Disable, 0, FALSE);
    RequestRelayout();
}

BOOL SWindow::RemoveChild(SWindow* pChild)
{
    auto it = std::find(m_children.begin(), m_children.end(), pChild);
    if (it == m_children.end()) return FALSE;
    // The container is told while the child is still linked, so it can still inspect the child's
    // place in the tree.
    if (m_pContainer) m_pContainer->OnSwndDetached(pChild);
    m_children.erase(it);
    pChild->m_pParent = nullptr;
    pChild->SetContainer(nullptr);
    RequestRelayout();
    Invalidate();
    // Release comes last because it may destroy the child, and every step above still uses it.
    pChild->Release();
    return TRUE;
}

BOOL SWindow::ReorderChild(SWindow* pChild, SWindow* pInsertBefore)
{
    auto it = std::find(m_children.begin(), m_children.end(), pChild);
    // Moving a window before itself is reported as a failure rather than as a no-op.
    if (!pChild || it == m_children.end() || pChild == pInsertBefore) return FALSE;
    if (pInsertBefore && std::find(m_children.begin(), m_children.end(), pInsertBefore) == m_children.end())
        return FALSE;
    m_children.erase(it);
    // The position is searched again after the erase because erase invalidates iterators. A null
    // pInsertBefore moves the child to the end.
    m_children.insert(std::find(m_children.begin(), m_children.end(), pInsertBefore), pChild);
    // Floating children are placed on their own; the others follow their order in the layout.
    if (!pChild->m_bFloat) RequestRelayout();
    pChild->Invalidate();
    return TRUE;
}

BOOL SWindow::DestroyWindow()
{
    // The flag is set before any recursion or message, so a handler that destroys this window
    // again returns FALSE.
    if (m_bDestroyed) return FALSE;
    m_bDestroyed = TRUE;
    // Children first, while the tree is still whole.
    while (!m_children.empty()) m_children.back()->DestroyWindow();
    SendSwndMessage(WM_DESTROY);
    // RemoveChild drops the parent's reference, so this object may already be released when the
    // call returns.
    if (m_pParent) m_pParent->RemoveChild(this);
    return TRUE;
}

void SWindow::OnDestroy()
{
    // The container drops any focus, capture or similar link it keeps to this window.
    if (m_pContainer) m_pContainer->OnSwndDetached(this);
}

BOOL SWindow::CreateChildren(pugi::xml_node xmlNode)
{
    SUiApplication* app = SUiApplication::getSingletonPtr();
    if (!app) return FALSE;
    for (pugi::xml_node n = xmlNode.first_child(); n; n = n.next_sibling())
    {
        if (n.type() != pugi::node_element) continue;
        // Tags with no registered class are logged at warning level and skipped, and the siblings
        // after them are still created.
        SWindow* child = app->CreateWindowByName(n.name());
        if (!child)
        {
            SStringA msg;
            msg.Format("no window class is registered for the tag [%s]", S_CW2A(n.name(), CP_UTF8).c_str());
            if (ILogMgr* log = AcquireAppLogMgr())
            {
                if (log->IsLogEnable(0, LOG_LEVEL_WARN))
                    log->PushLog(0, LOG_LEVEL_WARN, "soui", msg, __FILE__, __LINE__, __FUNCTION__, nullptr);
                log->Release();
            }
            continue;
        }
        // The child is inserted before its attributes are parsed, so GetScale, GetTrCtx and the
        // parent chain already work while InitFromXml runs.
        InsertChild(child);
        child->InitFromXml(n);
        child->Release(); // the tree holds it now
    }
    return TRUE;
}

SWindow* SWindow::CreateChildrenFromXml(LPCWSTR pszXml)
{
    pugi::xml_document doc;
    if (!pszXml || !doc.load_string(pszXml)) return nullptr;
    size_t before = m_children.size();
    CreateChildren(doc);
    // Returns the first window this call created, found by the child count before the call. The
    // result is null when the text fails to parse or no element produced a window.
    return m_children.size() > before ? m_children[before] : nullptr;
}

SWindow* SWindow::FindChildByName(LPCWSTR pszName, int nDeep) const
{
    // nDeep counts levels: 1 searches only direct children, and a negative value is never
    // decremented, so the search is unlimited. An empty name never matches.
    if (!pszName || !*pszName || nDeep == 0) return nullptr;
    for (SWindow* c : m_children)
        if (c->m_strName == pszName) return c;
    // The search is breadth-first per level. With nDeep 2, direct children are checked first, then
    // the recursion receives 1 and checks only grandchildren.
    if (nDeep > 0) --nDeep;
    if (nDeep == 0) return nullptr;
    for (SWindow* c : m_children)
        if (SWindow* f = c->FindChildByName(pszName, nDeep)) return f;
    return nullptr;
}

SWindow* SWindow::FindChildByID(int nID, int nDeep) const
{
    // Same depth rules as FindChildByName. Any id, including 0, can match.
    if (nDeep == 0) return nullptr;
    for (SWindow* c : m_children)
        if (c->m_nID == nID) return c;
    if (nDeep > 0) --nDeep;
    if (nDeep == 0) return nullptr;
    for (SWindow* c : m_children)
        if (SWindow* f = c->FindChildByID(nID, nDeep)) return f;
    return nullptr;
}

void SWindow::LogFailedLookup(LPCWSTR pszClass, LPCWSTR pszName, int nDeep)
{
    ILogMgr* log = AcquireAppLogMgr();
    SStringA msg;
    msg.Format("FindChildByName2 Failed, no window of class [%s] with name of [%s] was found within [%d] levels",
               S_CW2A(pszClass ? pszClass : L"", CP_UTF8).c_str(), S_CW2A(pszName ? pszName : L"", CP_UTF8).c_str(),
               nDeep);
    // When no log manager exists or debug level is off, the message goes to the debugger output
    // instead.
    if (log && log->IsLogEnable(0, LOG_LEVEL_DEBUG))
        log->PushLog(0, LOG_LEVEL_DEBUG, "soui", msg, __FILE__, __LINE__, __FUNCTION__, nullptr);
    else
        OutputDebugStringA(msg + "\n");
    if (log) log->Release();
}

// --- attributes ---

BOOL SWindow::InitFromXml(pugi::xml_node xmlNode)
{
    if (xmlNode)
    {
        // Attributes are applied in document order with bLoading TRUE, so no attribute triggers
        // its own repaint or relayout.
        for (pugi::xml_attribute a = xmlNode.first_attribute(); a; a = a.next_attribute())
            ApplyAttribute(a.name(), a.value(), TRUE);
        SStringW text = xmlNode.text().as_string();
        text.Trim();
        // Element text becomes the window text only when the first child is not an element, so
        // mixed markup with child windows keeps its text in attributes.
        if (!text.IsEmpty() && xmlNode.first_child().type() != pugi::node_element) SetWindowText(SAttrParse::String(text));
        CreateChildren(xmlNode);
    }
    // Called even for an empty node, so subclasses always get their post-init hook.
    OnInitFinished(xmlNode);
    return TRUE;
}

HRESULT SWindow::ApplySkinAttr(SAutoRefPtr<ISkinObj>& slot, SStringW& nameSlot, const SStringW& value)
{
    // The name is stored so RefreshSkins can load the skin again at another scale. An empty value
    // clears the skin.
    nameSlot = value;
    slot = value.IsEmpty() ? nullptr : GetSkinByName(value);
    return HRET_FLAG_LAYOUT;
}

ISkinObj* SWindow::GetSkinByName(const SStringW& name) const
{
    return SUiDef::Instance().GetSkin(name, GetScale());
}

HRESULT SWindow::ApplyAttribute(const SStringW& n, const SStringW& v, BOOL bLoading)
{
    HRESULT hr = S_OK;
    if (n.CompareNoCase(L"class") == 0)
    {
        pugi::xml_node style = SUiDef::Instance().GetStyle(v);
        // The named style's attributes are applied as if written on this element, except its own
        // name. Attributes that come after class on the element override them.
        for (pugi::xml_attribute a = style.first_attribute(); a; a = a.next_attribute())
            if (wcscmp(a.name(), L"name") != 0) ApplyAttribute(a.name(), a.value(), bLoading);
        hr = HRET_FLAG_LAYOUT;
    }
    else if (n.CompareNoCase(L"id") == 0)
    {
        int id = SAttrParse::Int(v);
        // A value whose integer parse gives 0 is treated as a named id. For example, "42" gives
        // 42, while a symbolic name is resolved through SNamedID.
        if (!id && !v.IsEmpty()) id = SNamedID::Instance().Name2Id(v);
        m_nID = id;
        hr = S_FALSE;
    }
    else if (n.CompareNoCase(L"name") == 0)
    {
        m_strName = v;
        // The name supplies an id only when none is set yet. An id attribute applied later still
        // overrides it.
        if (!m_nID) m_nID = SNamedID::Instance().Name2Id(v);
        hr = S_FALSE;
    }
    else if (n.CompareNoCase(L"skin") == 0 || n.CompareNoCase(L"bkgndSkin") == 0) hr = ApplySkinAttr(m_pBgSkin, m_strSkin, v);
    else if (n.CompareNoCase(L"ncSkin") == 0) hr = ApplySkinAttr(m_pNcSkin, m_strNcSkin, v);
    else if (n.CompareNoCase(L"focusSkin") == 0) hr = ApplySkinAttr(m_pFocusSkin, m_strFocusSkin, v), hr = S_OK;
    else if (n.CompareNoCase(L"text") == 0)
    {
        SetWindowText(SAttrParse::String(v));
        hr = HRET_FLAG_LAYOUT;
    }
    else if (n.CompareNoCase(L"tip") == 0) SetToolTipText(SAttrParse::String(v)), hr = S_FALSE;
    else if (n.CompareNoCase(L"visible") == 0 || n.CompareNoCase(L"show") == 0)
    {
        // During loading, bUpdate is FALSE, so nothing is invalidated while the tree is still
        // being built.
        SetVisible(SAttrParse::Bool(v), !bLoading);
        hr = HRET_FLAG_LAYOUT;
    }
    else if (n.CompareNoCase(L"display") == 0) m_bDisplay = SAttrParse::Bool(v), hr = HRET_FLAG_LAYOUT;
    else if (n.CompareNoCase(L"enable") == 0) EnableWindow(SAttrParse::Bool(v), !bLoading), hr = S_OK;
    else if (n.CompareNoCase(L"focusable") == 0) m_bFocusable = SAttrParse::Bool(v), hr = S_FALSE;
    else if (n.CompareNoCase(L"float") == 0) m_bFloat = SAttrParse::Bool(v), hr = HRET_FLAG_LAYOUT;
    else if (n.CompareNoCase(L"drawFocusRect") == 0) m_bDrawFocusRect = SAttrParse::Bool(v), hr = S_OK;
    else if (n.CompareNoCase(L"checked") == 0)
        ModifyState(SAttrParse::Bool(v) ? WndState_Check : 0, SAttrParse::Bool(v) ? 0 : WndState_Check, !bLoading), hr = S_OK;
    else if (n.CompareNoCase(L"trCtx") == 0)
    {
        m_strTrCtx = v;
        hr = S_FALSE;
    }
    else if (n.CompareNoCase(L"layout") == 0)
    {
        // Any value other than hbox or vbox, including an empty one, selects position layout.
        m_layoutType = v.CompareNoCase(L"hbox") == 0 ? LAYOUT_HBOX : v.CompareNoCase(L"vbox") == 0 ? LAYOUT_VBOX : LAYOUT_POS;
        hr = HRET_FLAG_LAYOUT;
    }
    else if (n.CompareNoCase(L"gravity") == 0)
    {
        // center or middle gives G_CENTER, and right or bottom gives G_END. Anything else falls
        // back to G_START.
        m_nGravity = v.CompareNoCase(L"center") == 0 || v.CompareNoCase(L"middle") == 0
                         ? G_CENTER
                         : (v.CompareNoCase(L"right") == 0 || v.CompareNoCase(L"bottom") == 0 ? G_END : G_START);
        hr = HRET_FLAG_LAYOUT;
    }
    else if (n.CompareNoCase(L"interval") == 0) m_interval = SLayoutSize::Parse(v), hr = HRET_FLAG_LAYOUT;
    else if (n.CompareNoCase(L"maxWidth") == 0) m_maxWidth = SLayoutSize::Parse(v), hr = HRET_FLAG_LAYOUT;
    else if (n.CompareNoCase(L"cache") == 0 || n.CompareNoCase(L"alpha") == 0 || n.CompareNoCase(L"animate") == 0 ||
             n.CompareNoCase(L"interHeight") == 0)
        hr = S_FALSE; // accepted; the window is always drawn directly
    else if (m_layoutParam.ApplyAttribute(n, v))
        hr = HRET_FLAG_LAYOUT_PARAM;
    else
    {
        hr = m_style.ApplyAttribute(n, v);
        // Skipping CompleteAttribute reports the attribute as unhandled to the caller.
        if (hr == E_NOTIMPL) return hr; // unknown attribute: nothing stored, nothing redrawn
    }
    return CompleteAttribute(n, v, bLoading, hr);
}

HRESULT SWindow::CompleteAttribute(const SStringW& strName, const SStringW& strValue, BOOL bLoading, HRESULT hr)
{
    // S_FALSE has low word 1, so attributes that return it (id, name, tip and so on) never repaint
    // here. Nothing repaints while loading either.
    if ((hr & 0xFFFF) != 0 || bLoading) return hr;
    if ((hr & (HRET_FLAG_LAYOUT | HRET_FLAG_LAYOUT_PARAM)) && m_pParent)
    {
        // A size or position change moves siblings as well, so the parent must lay out again.
        // Other changes only repaint this window.
        m_pParent->RequestRelayout();
        Invalidate();
    }
    else
        Invalidate();
    return hr;
}

// --- messages ---

BOOL SWindow::RouteMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // The coordinates are cast to short so that negative positions, left of or above the origin,
    // keep their sign.
    POINT pt = {(short)LOWORD(lParam), (short)HIWORD(lParam)};
    LRESULT lr = 0;
    // Handled is the default, and only the default branch or a zero wheel result clears it.
    SetMsgHandled(TRUE);
    switch (uMsg)
    {
    case WM_PAINT: OnPaint(reinterpret_cast<IRenderTarget*>(wParam)); break;
    case WM_NCPAINT: OnNcPaint(reinterpret_cast<IRenderTarget*>(wParam)); break;
    case WM_LBUTTONDOWN: OnLButtonDown((UINT)wParam, pt); break;
    case WM_LBUTTONDBLCLK: OnLButtonDblClk((UINT)wParam, pt); break;
    case WM_LBUTTONUP: OnLButtonUp((UINT)wParam, pt); break;
    case WM_RBUTTONDOWN: OnRButtonDown((UINT)wParam, pt); break;
    case WM_MOUSEMOVE: OnMouseMove((UINT)wParam, pt); break;
    case WM_MOUSEHOVER: OnMouseHover((UINT)wParam, pt); break;
    case WM_MOUSELEAVE: OnMouseLeave(); break;
    case WM_MOUSEWHEEL:
        lr = OnMouseWheel(GET_KEYSTATE_WPARAM(wParam), GET_WHEEL_DELTA_WPARAM(wParam), pt);
        // A zero return from OnMouseWheel marks the wheel message as unhandled.
        if (!lr) SetMsgHandled(FALSE);
        break;
    case WM_KEYDOWN: OnKeyDown((UINT)wParam, LOWORD(lParam), HIWORD(lParam)); break;
    case WM_KEYUP: OnKeyUp((UINT)wParam, LOWORD(lParam), HIWORD(lParam)); break;
    case WM_CHAR: OnChar((UINT)wParam, LOWORD(lParam), HIWORD(lParam)); break;
    case WM_SETFOCUS: OnSetFocus(); break;
    case WM_KILLFOCUS: OnKillFocus(); break;
    case WM_TIMER: OnTimer((UINT_PTR)wParam); break;
    case WM_SHOWWINDOW: OnShowWindow((BOOL)wParam); break;
    case WM_ENABLE: OnEnable((BOOL)wParam); break;
    case WM_DESTROY: OnDestroy(); break;
    case WM_GETDLGCODE: lr = OnGetDlgCode(); break;
    case UM_SETSCALE: ApplyScale((int)wParam); break;
    case UM_SETLANGUAGE: RetranslateTexts(); break;
    default: SetMsgHandled(FALSE); break;
    }
    if (pResult) *pResult = lr;
    return IsMsgHandled();
}

LRESULT SWindow::SendSwndMessage(UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // Existing comment already covers the AddRef.
    AddRef(); // a handler may release the window's last other reference
    // The handled flag is saved and restored, so a handler that sends another message does not
    // overwrite the outer flag.
    BOOL old = m_bMsgHandled;
    m_bMsgHandled = FALSE;
    LRESULT lr = 0;
    RouteMessage(uMsg, wParam, lParam, &lr);
    m_bMsgHandled = old;
    Release();
    return lr;
}

void SWindow::SDispatchMessage(UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    AddRef();
    SendSwndMessage(uMsg, wParam, lParam);
    // A copied list with an extra reference per child keeps the loop valid when a handler adds,
    // removes or destroys children. The order is pre-order: this window first, then each subtree.
    std::vector<SWindow*> kids = m_children;
    for (SWindow* c : kids) c->AddRef();
    for (SWindow* c : kids)
    {
        c->SDispatchMessage(uMsg, wParam, lParam);
        c->Release();
    }
    Release();
}

// --- events ---

BOOL SWindow::FireEvent(EventArgs* pEvt)
{
    if (!pEvt) return FALSE;
    AddRef();
    // The window holds a reference of its own during handlers, since a handler may remove it from
    // the tree.
    m_evtSet.FireEvent(pEvt);
    // Bubbling events also reach the container after the window's own subscribers.
    if (pEvt->bubbleUp && m_pContainer) m_pContainer->OnFireEvent(pEvt);
    Release();
    // The event counts as handled when at least one subscriber marked it so.
    return pEvt->handled > 0;
}

BOOL SWindow::SubscribeEvent(int nEventId, const ISlotFunctor& slot)
{
    if (!m_evtSet.IsEventRegistered(nEventId))
    {
        SStringW name;
        // Unknown ids are registered on demand under a generated name, so id 1234 becomes
        // "event_1234".
        name.Format(L"event_%d", nEventId);
        m_evtSet.RegisterEvent(nEventId, name);
    }
    return m_evtSet.Subscribe(nEventId, slot);
}

BOOL SWindow::FireCommand()
{
    EventCmd evt(this);
    return FireEvent(&evt);
}

// --- state ---

DWORD SWindow::ModifyState(DWORD dwAdd, DWORD dwRemove, BOOL bUpdate)
{
    DWORD old = m_dwState;
    // Bits are removed before added, so a bit in both masks ends up set. For example,
    // Hover|PushDown with dwRemove PushDown leaves Hover.
    m_dwState = (m_dwState & ~dwRemove) | dwAdd;
    // The state-change event and the optional repaint happen only when some bit actually changed.
    // The old state is returned either way.
    if (old != m_dwState)
    {
        OnWindowStateChange(old, m_dwState);
        if (bUpdate) Invalidate();
    }
    return old;
}

BOOL SWindow::OnWindowStateChange(DWORD dwOldState, DWORD dwNewState)
{
    EventSwndStateChanged evt(this);
    evt.dwOldState = dwOldState;
    evt.dwNewState = dwNewState;
    FireEvent(&evt);
    return TRUE;
}

BOOL SWindow::IsVisible(BOOL bCheckParent) const
{
    if (!bCheckParent) return m_bVisible;
    // With bCheckParent, any hidden ancestor makes the window count as hidden.
    for (const SWindow* p = this; p; p = p->m_pParent)
        if (!p->m_bVisible) return FALSE;
    return TRUE;
}

void SWindow::SetVisible(BOOL bVisible, BOOL bUpdate)
{
    if (!!m_bVisible == !!bVisible) return;
    // The area is invalidated before the flag flips, because InvalidateRect does nothing once
    // IsVisible(TRUE) is false.
    if (!bVisible) Invalidate();
    m_bVisible = bVisible;
    ModifyState(bVisible ? 0 : WndState_Invisible, bVisible ? WndState_Invisible : 0, FALSE);
    // Every window in the subtree receives WM_SHOWWINDOW with this window's new flag.
    SDispatchMessage(WM_SHOWWINDOW, bVisible);
    if (m_pParent) m_pParent->RequestRelayout();
    if (bVisible && bUpdate) Invalidate();
    EventSwndVisibleChanged evt(this);
    evt.bVisible = !!bVisible;
    FireEvent(&evt);
}

void SWindow::OnShowWindow(BOOL bShow)
{
    // On hide, each affected window is reported to the container.
    if (!bShow && m_pContainer) m_pContainer->OnSwndHidden(this);
}

BOOL SWindow::IsDisabled(BOOL bCheckParent) const
{
    if (!bCheckParent) return (m_dwState & WndState_Disable) != 0;
    // With bCheckParent, a disabled ancestor disables the whole subtree below it.
    for (const SWindow* p = this; p; p = p->m_pParent)
        if (p->m_dwState & WndState_Disable) return TRUE;
    return FALSE;
}

namespace {
// The states of a window and every window below it, in tree order.
void CollectStates(const SWindow* pWnd, std::vector<DWORD>& states)
{
    states.push_back(pWnd->GetState());
    for (size_t i = 0; i < pWnd->GetChildrenCount(); ++i) CollectStates(pWnd->GetChild(i), states);
}
} // namespace

void SWindow::EnableWindow(BOOL bEnable, BOOL bUpdate)
{
    std::vector<DWORD> before;
    // The subtree's states are captured before the change only when a repaint may be needed.
    if (bUpdate) CollectStates(this, before);
    // The window's own setting is recorded, so OnEnable keeps this window disabled even when an
    // ancestor enables its subtree.
    m_bOwnDisabled = !bEnable;
    SDispatchMessage(WM_ENABLE, bEnable);
    if (!bUpdate) return;
    // Redrawn only when the window or one below it looks different now.
    std::vector<DWORD> after;
    CollectStates(this, after);
    // For example, enabling a window whose own flag was already clear and whose states did not
    // change causes no repaint.
    if (after != before) Invalidate();
}

void SWindow::OnEnable(BOOL bEnable)
{
    // A window disabled on its own stays disabled even if the broadcast enables.
    if (m_bOwnDisabled) bEnable = FALSE;
    ModifyState(bEnable ? 0 : WndState_Disable, bEnable ? WndState_Disable : 0, FALSE);
    // Becoming disabled is reported to the container the same way as being hidden.
    if (!bEnable && m_pContainer) m_pContainer->OnSwndHidden(this);
}

// --- focus, capture, timers ---

void SWindow::SetFocus()
{
    // All focus, capture and timer calls go through the container. Without one they do nothing,
    // and SetTimer returns FALSE.
    if (m_pContainer) m_pContainer->SetSwndFocus(this);
}

void SWindow::KillFocus()
{
    // Focus is cleared only when this window holds it, so another window's focus is left alone.
    if (m_pContainer && IsFocused()) m_pContainer->SetSwndFocus(nullptr);
}

BOOL SWindow::IsFocused() const
{
    return m_pContainer && m_pContainer->GetSwndFocus() == this;
}

void SWindow::OnSetFocus()
{
    Invalidate();
    EventSetFocus evt(this);
    FireEvent(&evt);
}

void SWindow::OnKillFocus()
{
    Invalidate();
    EventKillFocus evt(this);
    FireEvent(&evt);
}

void SWindow::SetCapture()
{
    if (m_pContainer) m_pContainer->SetSwndCapture(this);
}

void SWindow::ReleaseCapture()
{
    if (m_pContainer) m_pContainer->ReleaseSwndCapture(this);
}

BOOL SWindow::SetTimer(UINT_PTR id, UINT uElapse)
{
    return m_pContainer ? m_pContainer->SetSwndTimer(this, id, uElapse) : FALSE;
}

void SWindow::KillTimer(UINT_PTR id)
{
    if (m_pContainer) m_pContainer->KillSwndTimer(this, id);
}

// --- mouse ---

void SWindow::OnLButtonDown(UINT nFlags, POINT pt)
{
    // Only focusable windows take focus on a click, but every window captures and shows the
    // pressed state.
    if (m_bFocusable) SetFocus();
    SetCapture();
    ModifyState(WndState_PushDown, 0, TRUE);
    EventLButtonDown evt(this);
    evt.pt = pt;
    FireEvent(&evt);
}

void SWindow::OnLButtonUp(UINT nFlags, POINT pt)
{
    // Capture is always released, even when the press did not start here.
    ReleaseCapture();
    // Only a press that began on this window counts as a click.
    if (!(m_dwState & WndState_PushDown)) return;
    ModifyState(0, WndState_PushDown, TRUE);
    // Releasing outside m_rcWindow clears the pressed look but fires neither the button-up event
    // nor the command, so dragging off cancels the click.
    if (!PtInRect(&m_rcWindow, pt)) return;
    EventLButtonUp evt(this);
    evt.pt = pt;
    FireEvent(&evt);
    FireCommand();
}

void SWindow::OnMouseHover(UINT nFlags, POINT pt)
{
    ModifyState(WndState_Hover, 0, TRUE);
    EventSwndMouseHover evt(this);
    FireEvent(&evt);
}

void SWindow::OnMouseLeave()
{
    ModifyState(0, WndState_Hover, TRUE);
    EventSwndMouseLeave evt(this);
    FireEvent(&evt);
}

HCURSOR SWindow::GetCursor(POINT) const
{
    LPCWSTR id = IDC_ARROW;
    const SStringW& c = m_style.m_strCursor;
    if (c.CompareNoCase(L"hand") == 0) id = IDC_HAND;
    else if (c.CompareNoCase(L"ibeam") == 0) id = IDC_IBEAM;
    else if (c.CompareNoCase(L"wait") == 0) id = IDC_WAIT;
    else if (c.CompareNoCase(L"cross") == 0) id = IDC_CROSS;
    // Unknown or empty cursor names give the arrow. These are shared system cursors loaded with a
    // null instance.
    return LoadCursorW(nullptr, id);
}

// --- geometry and layout ---

void SWindow::GetClientRect(RECT* prc) const
{
    // The client rect is the window rect inset by the scaled margin, and it never gets a negative
    // size. A 10x10 window with margin 6 on each side gives left 6 and right 4, clamped to right
    // 6, so the width is 0.
    RECT m = m_style.GetMargin(GetScale());
    *prc = RECT{m_rcWindow.left + m.left, m_rcWindow.top + m.top, m_rcWindow.right - m.right, m_rcWindow.bottom - m.bottom};
    if (prc->right < prc->left) prc->right = prc->left;
    if (prc->bottom < prc->top) prc->bottom = prc->top;
}

void SWindow::GetTextArea(RECT* prc) const
{
    GetClientRect(prc);
    // The padding is taken from the client rect, and it is clamped to zero size in the same way.
    RECT p = m_style.GetPadding(GetScale());
    prc->left += p.left;
    prc->top += p.top;
    prc->right -= p.right;
    prc->bottom -= p.bottom;
    if (prc->right < prc->left) prc->right = prc->left;
    if (prc->bottom < prc->top) prc->bottom = prc->top;
}

RECT SWindow::GetChildrenLayoutRect() const
{
    RECT rc;
    // The qualified call uses this class's text area even when a subclass overrides GetTextArea,
    // so children are laid out inside margin plus padding.
    SWindow::GetTextArea(&rc);
    return rc;
}

void SWindow::Move(const RECT* prc)
{
    if (!prc) return;
    RECT rc = *prc;
    // An inverted rect collapses to zero size at its left-top corner.
    if (rc.right < rc.left) rc.right = rc.left;
    if (rc.bottom < rc.top) rc.bottom = rc.top;
    bool changed = !EqualRect(&rc, &m_rcWindow);
    if (changed)
    {
        // The old area and the new area are both invalidated, so the spot the window leaves is
        // repainted too.
        Invalidate();
        m_rcWindow = rc;
        Invalidate();
    }
    // Children are laid out even when the rect did not change, so changed layout parameters still
    // take effect. OnSize runs only on a real change.
    UpdateChildrenPosition();
    if (changed) OnSize();
}

void SWindow::Move(int x, int y, int cx, int cy)
{
    // A negative size keeps the current one, so Move(x, y, -1, -1) only moves the window.
    if (cx < 0) cx = m_rcWindow.right - m_rcWindow.left;
    if (cy < 0) cy = m_rcWindow.bottom - m_rcWindow.top;
    RECT rc = {x, y, x + cx, y + cy};
    Move(&rc);
}

void SWindow::RequestRelayout()
{
    if (m_pContainer) m_pContainer->RequestHostRelayout();
}

void SWindow::UpdateChildrenPosition()
{
    if (m_children.empty()) return;
    LayoutChildren(GetChildrenLayoutRect());
}

void SWindow::LayoutChildren(const RECT& rc)
{
    // Floating children are skipped by both layouts and placed afterwards against the same rect,
    // so they never shift their siblings.
    if (m_layoutType == LAYOUT_POS) LayoutPosChildren(rc);
    else LayoutLinearChildren(rc, m_layoutType == LAYOUT_HBOX);
    for (SWindow* c : m_children)
        if (c->m_bFloat) c->OnFloatLayout(rc);
}

static int ResolvePos(const SPosValue& v, bool horz, const RECT& parent, const RECT& prev, int scale)
{
    int px = v.size.ToPixel(scale);
    int nearEdge = horz ? parent.left : parent.top;
    int farEdge = horz ? parent.right : parent.bottom;
    switch (v.ref)
    {
    // FAR_EDGE counts inward from the right or bottom, and the PREV_* references count from the
    // previous sibling.
    case SPosValue::FAR_EDGE: return farEdge - px;
    case SPosValue::PREV_FAR: return (horz ? prev.right : prev.bottom) + px;
    case SPosValue::PREV_NEAR: return (horz ? prev.left : prev.top) + px;
    // For example, a parent from 10 to 110 with 25% gives 10 + 100 * 25 / 100 = 35.
    case SPosValue::PERCENT: return nearEdge + (int)((farEdge - nearEdge) * v.size.fSize / 100.0f);
    default: return nearEdge + px;
    }
}

// Places one child of a position layout; prev is the previous sibling's rectangle.
static RECT PlaceByPos(SWindow* c, const RECT& rc, const RECT& prev, int scale)
{
    const SLayoutParam& lp = c->GetLayoutParam();
    RECT r;
    // Four positions fix all edges. Two fix the top-left corner, and none put the window at the
    // parent's top-left. In those last two cases the size comes from GetDesiredSize, with space up
    // to the parent's far edges.
    if (lp.nPosCount == 4)
    {
        r.left = ResolvePos(lp.pos[0], true, rc, prev, scale);
        r.top = ResolvePos(lp.pos[1], false, rc, prev, scale);
        r.right = ResolvePos(lp.pos[2], true, rc, prev, scale);
        r.bottom = ResolvePos(lp.pos[3], false, rc, prev, scale);
        return r;
    }
    if (lp.nPosCount == 2)
    {
        r.left = ResolvePos(lp.pos[0], true, rc, prev, scale);
        r.top = ResolvePos(lp.pos[1], false, rc, prev, scale);
    }
    else
    {
        r.left = rc.left;
        r.top = rc.top;
    }
    int availW = rc.right - r.left, availH = rc.bottom - r.top;
    SIZE want = c->GetDesiredSize(availW, availH);
    r.right = r.left + want.cx;
    r.bottom = r.top + want.cy;
    return r;
}

void SWindow::OnFloatLayout(const RECT& rcParent)
{
    // prev is an empty rect at the parent's corner, so PREV_* references on a floating window
    // resolve from the parent's top-left.
    RECT prev = {rcParent.left, rcParent.top, rcParent.left, rcParent.top};
    RECT r = PlaceByPos(this, rcParent, prev, GetScale());
    Move(&r);
}

void SWindow::LayoutPosChildren(const RECT& rc)
{
    int scale = GetScale();
    RECT prev = {rc.left, rc.top, rc.left, rc.top};
    for (SWindow* c : m_children)
    {
        if (c->m_bFloat) continue;
        // Windows that take no space are collapsed to an empty rect at 0,0 and skipped.
        if (!c->OccupiesSpace())
        {
            c->Move(0, 0, 0, 0);
            continue;
        }
        RECT r = PlaceByPos(c, rc, prev, scale);
        c->Move(&r);
        // prev is updated only for placed children, so PREV_* references skip floating and
        // collapsed siblings.
        prev = c->m_rcWindow;
    }
}

void SWindow::LayoutLinearChildren(const RECT& rc, bool bHorz)
{
    int scale = GetScale();
    int parentW = rc.right - rc.left, parentH = rc.bottom - rc.top;
    int avail = bHorz ? parentW : parentH;
    int crossAvail = bHorz ? parentH : parentW;
    struct Item
    {
        SWindow* w;
        int main, cross, extNear, extFar, crossNear, crossFar;
    };
    std::vector<Item> items;
    int total = 0;
    float totalWeight = 0;
    for (SWindow* c : m_children)
    {
        if (c->m_bFloat) continue;
        if (!c->OccupiesSpace())
        {
            c->Move(0, 0, 0, 0);
            continue;
        }
        const SLayoutParam& lp = c->m_layoutParam;
        Item it;
        it.w = c;
        // extend is indexed left, top, right, bottom. For a horizontal box, [0] and [2] are the
        // gaps along the main axis, and [1] and [3] are the gaps across it.
        it.extNear = lp.extend[bHorz ? 0 : 1].ToPixel(scale);
        it.extFar = lp.extend[bHorz ? 2 : 3].ToPixel(scale);
        it.crossNear = lp.extend[bHorz ? 1 : 0].ToPixel(scale);
        it.crossFar = lp.extend[bHorz ? 3 : 2].ToPixel(scale);
        // Along the main axis the child may ask for the full parent extent. Across it, the room is
        // reduced by its cross extends.
        SIZE want = c->GetDesiredSize(bHorz ? parentW : parentW - it.crossNear - it.crossFar,
                                      bHorz ? parentH - it.crossNear - it.crossFar : parentH);
        it.main = bHorz ? want.cx : want.cy;
        it.cross = bHorz ? want.cy : want.cx;
        total += it.main + it.extNear + it.extFar;
        totalWeight += lp.fWeight;
        items.push_back(it);
    }
    if (items.empty()) return;
    int gap = m_interval.ToPixel(scale);
    // The interval is added only between items, so n items get n-1 gaps.
    total += gap * (int)(items.size() - 1);
    int remain = avail - total;
    // Spare space goes to children with positive weight. Space is only added, never taken: when
    // children overflow, none is shrunk.
    if (remain > 0 && totalWeight > 0)
    {
        int given = 0;
        float acc = 0;
        for (Item& it : items)
        {
            float w = it.w->m_layoutParam.fWeight;
            if (w <= 0) continue;
            acc += w;
            // Cumulative rounding makes the shares add up exactly to remain. For example, remain
            // 10 with weights 1,1,1 gives 3, 6-3=3 and 10-6=4.
            int share = (int)(remain * acc / totalWeight) - given;
            it.main += share;
            given += share;
        }
    }
    int pos = bHorz ? rc.left : rc.top;
    int crossStart = bHorz ? rc.top : rc.left;
    for (Item& it : items)
    {
        pos += it.extNear;
        // A child's own gravity, when zero or more, overrides the parent's gravity.
        int grav = it.w->m_layoutParam.nLayoutGravity >= 0 ? it.w->m_layoutParam.nLayoutGravity : m_nGravity;
        int space = crossAvail - it.crossNear - it.crossFar;
        // The cross size is clamped to the space left after the extends. With crossAvail 50,
        // extends 5 and 5, and a child 20 high centred, space is 40 and off is 5 + 10 = 15.
        int cross = std::min(it.cross, std::max(0, space));
        int off = it.crossNear;
        if (grav == G_CENTER) off += (space - cross) / 2;
        else if (grav == G_END) off += space - cross;
        RECT r;
        if (bHorz) r = RECT{pos, crossStart + off, pos + it.main, crossStart + off + cross};
        else r = RECT{crossStart + off, pos, crossStart + off + cross, pos + it.main};
        it.w->Move(&r);
        pos += it.main + it.extFar + gap;
    }
}

SIZE SWindow::MeasureChildren(int nWid, int nHei)
{
    int scale = GetScale();
    SIZE sz = {0, 0};
    bool horz = m_layoutType == LAYOUT_HBOX;
    int count = 0;
    for (SWindow* c : m_children)
    {
        if (c->m_bFloat || !c->OccupiesSpace()) continue;
        const SLayoutParam& lp = c->m_layoutParam;
        RECT ext = {lp.extend[0].ToPixel(scale), lp.extend[1].ToPixel(scale), lp.extend[2].ToPixel(scale),
                    lp.extend[3].ToPixel(scale)};
        SIZE want = c->GetDesiredSize(nWid, nHei);
        // For a position layout, only offsets from the near edge count, so the result is the
        // bounding box from the origin. For example, position 10,20 with a wanted size of 30x40
        // needs 40x60.
        if (m_layoutType == LAYOUT_POS)
        {
            int x = 0, y = 0;
            if (lp.nPosCount >= 2)
            {
                if (lp.pos[0].ref == SPosValue::NEAR_EDGE) x = lp.pos[0].size.ToPixel(scale);
                if (lp.pos[1].ref == SPosValue::NEAR_EDGE) y = lp.pos[1].size.ToPixel(scale);
            }
            if (lp.nPosCount == 4)
            {
                // With four near-edge positions, the far coordinate minus the near one gives the
                // size.
                if (lp.pos[2].ref == SPosValue::NEAR_EDGE) want.cx = lp.pos[2].size.ToPixel(scale) - x;
                if (lp.pos[3].ref == SPosValue::NEAR_EDGE) want.cy = lp.pos[3].size.ToPixel(scale) - y;
            }
            sz.cx = std::max((int)sz.cx, x + (int)want.cx);
            sz.cy = std::max((int)sz.cy, y + (int)want.cy);
        }
        else if (horz)
        {
            sz.cx += want.cx + ext.left + ext.right;
            sz.cy = std::max((int)sz.cy, (int)(want.cy + ext.top + ext.bottom));
        }
        else
        {
            sz.cy += want.cy + ext.top + ext.bottom;
            sz.cx = std::max((int)sz.cx, (int)(want.cx + ext.left + ext.right));
        }
        ++count;
    }
    if (m_layoutType != LAYOUT_POS && count > 1)
    {
        int gap = m_interval.ToPixel(scale) * (count - 1);
        if (horz) sz.cx += gap;
        else sz.cy += gap;
    }
    return sz;
}

SIZE SWindow::GetDesiredSize(int nParentWid, int nParentHei)
{
    int scale = GetScale();
    const SLayoutParam& lp = m_layoutParam;
    RECT pad = m_style.GetPadding(scale);
    RECT mar = m_style.GetMargin(scale);
    int extraW = pad.left + pad.right + mar.left + mar.right;
    int extraH = pad.top + pad.bottom + mar.top + mar.bottom;
    SIZE sz = {0, 0};
    // A size that is neither fixed nor match-parent wraps its content.
    bool wrapW = !lp.width.IsSpecified() && !lp.width.IsMatchParent();
    bool wrapH = !lp.height.IsSpecified() && !lp.height.IsMatchParent();
    if (lp.width.IsSpecified()) sz.cx = lp.width.ToPixel(scale);
    else if (lp.width.IsMatchParent()) sz.cx = std::max(0, nParentWid);
    if (lp.height.IsSpecified()) sz.cy = lp.height.ToPixel(scale);
    else if (lp.height.IsMatchParent()) sz.cy = std::max(0, nParentHei);
    int maxW = m_maxWidth.IsSpecified() ? m_maxWidth.ToPixel(scale) : -1;
    if (wrapW || wrapH)
    {
        SIZE content = {0, 0};
        bool hasKids = false;
        for (SWindow* c : m_children)
            if (!c->m_bFloat && c->OccupiesSpace()) hasKids = true;
        // A wrap width is limited by maxWidth when one is set, and otherwise by the parent width.
        int limitW = wrapW ? (maxW > 0 ? maxW : nParentWid) : sz.cx;
        // Children that take space decide the content size. Without them the window's own text is
        // measured. Padding and margin are taken from the limits and added back after.
        if (hasKids) content = MeasureChildren(limitW - extraW, (wrapH ? nParentHei : sz.cy) - extraH);
        else MeasureContentSize(&content, limitW > 0 ? limitW - extraW : -1);
        // For example, text 80 wide with padding 4+4 and margin 1+1 wants a width of 90.
        if (wrapW) sz.cx = content.cx + extraW;
        if (wrapH) sz.cy = content.cy + extraH;
    }
    // maxWidth caps only a wrap width, so a fixed or match-parent width can exceed it.
    if (wrapW && maxW > 0 && sz.cx > maxW) sz.cx = maxW;
    return sz;
}

void SWindow::MeasureContentSize(SIZE* psz, int nWidthLimit)
{
    SStringW text = GetWindowText();
    psz->cx = psz->cy = 0;
    // An empty text measures 0x0 without touching the font.
    if (text.IsEmpty()) return;
    IFont* font = GetFont();
    UINT fmt = m_style.GetTextAlign();
    *psz = font->MeasureText(text, text.GetLength(), fmt, (fmt & DT_WORDBREAK) ? nWidthLimit : 0);
}

SWindow* SWindow::HitTest(POINT pt)
{
    // Children are tried in reverse order, so the one drawn last, on top, wins where siblings
    // overlap.
    for (auto it = m_children.rbegin(); it != m_children.rend(); ++it)
    {
        SWindow* c = *it;
        if (!c->m_bVisible || !PtInRect(&c->m_rcWindow, pt)) continue;
        RECT client = GetClientRect();
        // A point in this window's margin stays here even if a child's rect reaches into it.
        if (!PtInRect(&client, pt)) continue;
        // The recursion returns the deepest visible window under the point. When no child matches,
        // this window is the result.
        return c->HitTest(pt);
    }
    return this;
}

// --- painting ---

void SWindow::Invalidate()
{
    InvalidateRect(&m_rcWindow);
}

void SWindow::InvalidateRect(const RECT* prc)
{
    // Nothing is invalidated without a container, or while this window or any ancestor is hidden.
    if (!m_pContainer || !prc || !IsVisible(TRUE)) return;
    m_pContainer->InvalidateHostRect(*prc);
}

IFont* SWindow::GetFont() const
{
    SStringW desc;
    // The font is inherited from the nearest window up the tree that sets one, and the pool scales
    // it to the current scale.
    for (const SWindow* p = this; p; p = p->m_pParent)
        if (!p->m_style.m_strFont.IsEmpty())
        {
            desc = p->m_style.m_strFont;
            break;
        }
    return SFontPool::Instance().GetFont(desc, GetScale());
}

COLORREF SWindow::GetTextColor() const
{
    for (const SWindow* p = this; p; p = p->m_pParent)
    {
        // Each window's colour for its own state is tried, walking up to the root. When none is
        // valid, opaque black is used.
        COLORREF cr = p->m_style.GetTextColor(p == this ? m_dwState : p->m_dwState);
        if (cr != CR_INVALID) return cr;
    }
    return RGBA(0, 0, 0, 255);
}

void SWindow::DrawBackground(IRenderTarget* pRT, const RECT* prc)
{
    // A skin takes priority over the background colour. With neither, no background is drawn.
    if (m_pBgSkin) m_pBgSkin->DrawByState(pRT, prc, m_dwState);
    else if (m_style.m_crBkgnd != CR_INVALID) pRT->FillSolidRect(prc, m_style.m_crBkgnd);
}

void SWindow::DrawWindowText(IRenderTarget* pRT, LPCWSTR pszText, const RECT* prc, UINT fmt)
{
    SStringW text = pszText ? SStringW(pszText) : GetWindowText();
    if (text.IsEmpty()) return;
    RECT rc;
    if (prc) rc = *prc;
    else GetTextArea(&rc);
    // A format of (UINT)-1 means the style's own alignment.
    if (fmt == (UINT)-1) fmt = m_style.GetTextAlign();
    SAutoRefPtr<IRenderObj> oldFont;
    pRT->SelectObject(GetFont(), &oldFont);
    COLORREF oldCr = pRT->SetTextColor(GetTextColor());
    if ((fmt & DT_WORDBREAK) && !(fmt & DT_SINGLELINE) && m_style.m_nVAlign != DT_TOP)
    {
        // Several lines: centre (or bottom-align) the block ourselves.
        RECT calc = {rc.left, rc.top, rc.right, rc.top};
        // A zero-height rect with DT_CALCRECT measures how tall the wrapped block is.
        pRT->DrawText(text, text.GetLength(), &calc, fmt | DT_CALCRECT);
        int h = calc.bottom - calc.top, space = (rc.bottom - rc.top) - h;
        // For example, an area 100 high holding text 40 high has space 60, so centring moves the
        // top down by 30 and bottom alignment by 60. A value of -1 leaves the text at the top.
        if (space > 0 && m_style.m_nVAlign != -1)
            rc.top += m_style.m_nVAlign == DT_BOTTOM ? space : space / 2;
    }
    pRT->DrawText(text, text.GetLength(), &rc, fmt);
    // The font and colour of the render target are restored, so later drawing by other windows is
    // unaffected.
    pRT->SetTextColor(oldCr);
    if (oldFont) pRT->SelectObject(oldFont);
}

void SWindow::OnPaint(IRenderTarget* pRT)
{
    // Background, then text, then the focus mark on top, all within the client rect.
    RECT rc = GetClientRect();
    DrawBackground(pRT, &rc);
    DrawWindowText(pRT);
    if (IsFocused() && m_bDrawFocusRect && m_bFocusable) PaintFocusMark(pRT);
}

void SWindow::OnNcPaint(IRenderTarget* pRT)
{
    RECT m = m_style.GetMargin(GetScale());
    // A window with no margin has no non-client band to paint.
    if (m.left + m.top + m.right + m.bottom == 0) return;
    RECT client = GetClientRect();
    // RGN_DIFF takes the client rect out of the clip, so the border skin or colour only covers the
    // margin band.
    pRT->PushClipRect(&client, RGN_DIFF);
    if (m_pNcSkin) m_pNcSkin->DrawByState(pRT, &m_rcWindow, m_dwState);
    else if (m_style.m_crBorder != CR_INVALID) pRT->FillSolidRect(&m_rcWindow, m_style.m_crBorder);
    pRT->PopClip();
}

void SWindow::PaintFocusMark(IRenderTarget* pRT)
{
    RECT rc = GetClientRect();
    // Without a focus skin of its own, the window uses the shared system focus skin. Frame 0 is
    // drawn.
    ISkinObj* skin = m_pFocusSkin ? (ISkinObj*)m_pFocusSkin : GetSkinByName(L"_skin.sys.focus");
    if (skin) skin->DrawByIndex(pRT, &rc, 0);
}

// --- text ---

void SWindow::SetWindowText(LPCWSTR pszText)
{
    const SStringW shown = m_strText.GetText();
    const SStringW source = m_strText.GetText(TRUE);
    m_strText.SetText(pszText ? pszText : L"", GetTrCtx());
    // Both the translated and the source text are compared, so a call with the same text skips
    // relayout and repaint.
    if (m_strText.GetText() == shown && m_strText.GetText(TRUE) == source) return; // nothing to lay out or redraw
    RequestRelayout();
    Invalidate();
}

void SWindow::SetToolTipText(LPCWSTR pszText)
{
    m_strToolTip.SetText(pszText ? pszText : L"", GetTrCtx());
    // The container is always told about the tooltip, even when the text did not change.
    if (m_pContainer) m_pContainer->OnSwndTipChanged(this);
}

SStringW SWindow::GetTrCtx() const
{
    for (const SWindow* p = this; p; p = p->m_pParent)
        if (!p->m_strTrCtx.IsEmpty()) return p->m_strTrCtx;
    // The nearest trCtx up the tree wins, then the host's context.
    if (m_pContainer) return m_pContainer->GetHostTrCtx();
    return SStringW();
}

SStringW SWindow::TR(const SStringW& src) const
{
    return SUiApplication::Tr(src, GetTrCtx());
}

BOOL SWindow::RetranslateTexts()
{
    SStringW ctx = GetTrCtx();
    // Translations are looked up again from the stored source strings, and the window is laid out
    // again, since the new text may have a different size.
    m_strText.Retranslate(ctx);
    m_strToolTip.Retranslate(ctx);
    RequestRelayout();
    Invalidate();
    return TRUE;
}

// --- scale ---

int SWindow::GetScale() const
{
    // A window not yet attached to a container uses SCALE_DEFAULT.
    return m_pContainer ? m_pContainer->GetHostScale() : SCALE_DEFAULT;
}

void SWindow::RefreshSkins()
{
    // Each skin is loaded again by its stored name, at the current scale. A slot with no name is
    // left as it is.
    if (!m_strSkin.IsEmpty()) m_pBgSkin = GetSkinByName(m_strSkin);
    if (!m_strNcSkin.IsEmpty()) m_pNcSkin = GetSkinByName(m_strNcSkin);
    if (!m_strFocusSkin.IsEmpty()) m_pFocusSkin = GetSkinByName(m_strFocusSkin);
}

void SWindow::ApplyScale(int nScale)
{
    // nScale is not read: the skins are loaded at GetScale(), which comes from the container.
    RefreshSkins();
    RequestRelayout();
    Invalidate();
}

} // namespace SOUI
