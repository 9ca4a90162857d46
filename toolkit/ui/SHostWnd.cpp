/*
 * Hosts a tree of SWindow objects in one native window, translating native input into the tree's
 * focus, capture, hover, timers, tooltip and keyboard accelerators. Drawing is deferred: invalid
 * rectangles collect in m_invalid and a pending layout in m_bLayoutDirty, ScheduleUpdate asks for
 * one UpdateHost pass (by WM_PAINT for opaque windows, by a posted registered message for
 * translucent ones), and UpdateHost lays out then paints into the off-screen render target. Opaque
 * windows copy that target to the screen in WM_PAINT; translucent ones push it with
 * UpdateLayeredWindowIndirect, tracking the unpresented area in m_rcUnpresented and a full push in
 * m_bPresentAll. Tree windows call back through OnSwndDetached and OnSwndHidden so the host drops
 * its references to them.
 */
#include "SHostWnd.h"
#include "SAttrParse.h"
#include "SButton.h"
#include "SUiApplication.h"

#include <commctrl.h>

#include <algorithm>
#include <typeinfo>

namespace SOUI {

namespace {
// Tree timers get native ids counting up from TIMER_FIRST_SWND; the tooltip delay uses this fixed
// id so WM_TIMER can tell it apart from them.
const UINT_PTR TIMER_TIP_SHOW = 0x7FFFFF00;
const UINT_PTR TIMER_FIRST_SWND = 0x7F000000;
// More invalid pieces than this are repainted as their bounding box.
const size_t kMaxInvalidPieces = 8;

UINT UpdateMessage()
{
    // Registered once per process; the same id serves every host and is handled in the default
    // branch of HandleWindowMessage.
    static UINT msg = RegisterWindowMessageW(L"SOUI_HOST_UPDATE");
    return msg;
}

bool IsEmpty(const RECT& rc)
{
    return rc.right <= rc.left || rc.bottom <= rc.top;
}

// True when p is pRoot itself or any descendant of it, found by walking p's parent chain.
bool IsInSubtree(SWindow* pRoot, SWindow* p)
{
    for (; p; p = p->GetParent())
        if (p == pRoot) return true;
    return false;
}

// True only when inner lies wholly inside outer; an empty inner gives false because IntersectRect
// fails.
bool Contains(const RECT& outer, const RECT& inner)
{
    RECT both;
    return IntersectRect(&both, &outer, &inner) && EqualRect(&both, &inner);
}
} // namespace

SHostWnd::SHostWnd(LPCWSTR pszResName)
    : m_strLayout(pszResName ? pszResName : L""), m_bTranslucent(FALSE), m_bAppMain(FALSE), m_bToolWindow(FALSE),
      m_bSendWheel2Hover(FALSE), m_bResizable(FALSE), m_nScale(SCALE_DEFAULT), m_rcUnpresented{0, 0, 0, 0},
      m_bPresentAll(TRUE), m_bLayoutDirty(TRUE), m_bUpdatePending(FALSE), m_bMouseTracking(FALSE), m_bInLayout(FALSE), m_pPaintCover(nullptr), m_pFocus(nullptr),
      m_pCapture(nullptr), m_pHover(nullptr), m_nNextTimerId(TIMER_FIRST_SWND), m_hTip(nullptr), m_pTipOwner(nullptr),
      m_hBigIcon(nullptr), m_hSmallIcon(nullptr)
{
    // The host is the container of its own tree, so focus, capture and timer requests from tree
    // windows end up here.
    m_pContainer = this;
    // A 1x1 target until OnHostSize resizes it to the client area.
    m_pRT.Attach(CreateRenderTarget(1, 1));
    AddRef(); // the host lives as long as its owner (often on the stack); the tree never frees it
}

SHostWnd::~SHostWnd()
{
    if (m_hWnd && ::IsWindow(m_hWnd))
    {
        SetWindowLongPtrW(m_hWnd, GWLP_USERDATA, 0);
        ::DestroyWindow(m_hWnd);
        m_hWnd = nullptr;
    }
    // Clears focus, capture, hover, timers and the tooltip even if WM_DESTROY never reached this
    // host.
    OnHostDestroy();
    if (m_hTip) ::DestroyWindow(m_hTip);
    if (m_hBigIcon) DestroyIcon(m_hBigIcon);
    if (m_hSmallIcon) DestroyIcon(m_hSmallIcon);
    while (!m_children.empty()) m_children.back()->SWindow::DestroyWindow();
}

HWND SHostWnd::Create(HWND hParent, int x, int y, int nWidth, int nHeight)
{
    return Create(hParent, WS_POPUP | WS_CLIPCHILDREN, 0, x, y, nWidth, nHeight);
}

HWND SHostWnd::Create(HWND hParent, DWORD dwStyle, DWORD dwExStyle, int x, int y, int nWidth, int nHeight)
{
    // Creation happens once; later calls return the existing handle and ignore the arguments.
    if (m_hWnd) return m_hWnd;
    SUiApplication* app = SUiApplication::getSingletonPtr();
    // Without an application object the window uses CSimpleWnd's default class.
    LPCWSTR cls = app ? app->GetHostClassName() : CSimpleWnd::DefaultClassName();
    if (!dwStyle) dwStyle = WS_POPUP | WS_CLIPCHILDREN;
    // A zero size is filled in by the creation step (OnCreate).
    return CreateNative(cls, L"", dwStyle, dwExStyle, x, y, nWidth, nHeight, hParent);
}

HRESULT SHostWnd::ApplyHostAttribute(const SStringW& n, const SStringW& v)
{
    if (n.CompareNoCase(L"title") == 0)
    {
        m_strTitle = SAttrParse::String(v);
        if (m_hWnd) ::SetWindowTextW(m_hWnd, m_strTitle);
    }
    else if (n.CompareNoCase(L"width") == 0) m_szLayoutW = SLayoutSize::Parse(v);
    else if (n.CompareNoCase(L"height") == 0) m_szLayoutH = SLayoutSize::Parse(v);
    else if (n.CompareNoCase(L"size") == 0)
    {
        // "size" needs exactly two parts, e.g. "400,300" sets width 400 and height 300; any other
        // count leaves both unchanged.
        std::vector<SStringW> parts = SplitString(v, L',');
        if (parts.size() == 2)
        {
            m_szLayoutW = SLayoutSize::Parse(parts[0]);
            m_szLayoutH = SLayoutSize::Parse(parts[1]);
        }
    }
    else if (n.CompareNoCase(L"translucent") == 0) m_bTranslucent = SAttrParse::Bool(v);
    else if (n.CompareNoCase(L"wndType") == 0) m_bAppMain = v.CompareNoCase(L"appMain") == 0;
    else if (n.CompareNoCase(L"toolWindow") == 0) m_bToolWindow = SAttrParse::Bool(v);
    else if (n.CompareNoCase(L"sendWheel2Hover") == 0) m_bSendWheel2Hover = SAttrParse::Bool(v);
    else if (n.CompareNoCase(L"resizable") == 0 || n.CompareNoCase(L"resize") == 0) m_bResizable = SAttrParse::Bool(v);
    else if (n.CompareNoCase(L"trCtx") == 0) m_strHostTrCtx = v;
    else if (n.CompareNoCase(L"name") == 0) m_strName = v;
    else if (n.CompareNoCase(L"bigIcon") == 0) m_strBigIcon = v;
    else if (n.CompareNoCase(L"smallIcon") == 0) m_strSmallIcon = v;
    else return E_NOTIMPL; // margin, minsize, appWnd, frameSize...: nothing to do for a host drawn by us
    return S_OK;
}

BOOL SHostWnd::InitFromXml(pugi::xml_node xmlNode)
{
    if (!xmlNode) return FALSE;
    // Unknown attributes return E_NOTIMPL and are ignored here.
    for (pugi::xml_attribute a = xmlNode.first_attribute(); a; a = a.next_attribute())
        ApplyHostAttribute(a.name(), a.value());
    // Native styles, title and icons are applied only when the window exists, as when called from
    // OnCreate; extended-style bits are only added, never removed.
    if (m_hWnd)
    {
        LONG_PTR ex = GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE);
        if (m_bTranslucent) ex |= WS_EX_LAYERED;
        if (m_bToolWindow) ex |= WS_EX_TOOLWINDOW;
        SetWindowLongPtrW(m_hWnd, GWL_EXSTYLE, ex);
        ::SetWindowTextW(m_hWnd, m_strTitle);
        SResProviderMgr& res = SUiApplication::GetResMgr();
        // The icon handles are kept so the destructor can destroy them.
        if (!m_strBigIcon.IsEmpty() && (m_hBigIcon = res.LoadIcon(m_strBigIcon)))
            ::SendMessageW(m_hWnd, WM_SETICON, ICON_BIG, (LPARAM)m_hBigIcon);
        if (!m_strSmallIcon.IsEmpty() && (m_hSmallIcon = res.LoadIcon(m_strSmallIcon)))
            ::SendMessageW(m_hWnd, WM_SETICON, ICON_SMALL, (LPARAM)m_hSmallIcon);
    }
    // The root node's attributes and children belong to the host's own window.
    SWindow::InitFromXml(xmlNode.child(L"root"));
    // New content may change the layout size, so layout and painting are redone on the next
    // update.
    RequestHostRelayout();
    return TRUE;
}

void SHostWnd::SetLayoutXml(pugi::xml_node xmlSoui)
{
    // The node is copied into the host's own document, so the caller's document need not outlive
    // the host.
    m_xmlLayout.reset();
    if (xmlSoui) m_xmlLayout.append_copy(xmlSoui);
}

int SHostWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // An XML node given by SetLayoutXml takes precedence over the resource name.
    if (m_xmlLayout.first_child())
        InitFromXml(m_xmlLayout.first_child());
    else if (!m_strLayout.IsEmpty())
    {
        pugi::xml_document doc;
        if (SUiApplication::GetResMgr().LoadXml(doc, m_strLayout)) InitFromXml(doc.child(L"SOUI"));
    }
    // A window created without a width or height takes that side from the layout at the host's
    // scale and is centred on its parent, so that whoever handles WM_CREATE after this step
    // finds the window at its layout size.
    if (lpCreateStruct && (lpCreateStruct->cx == 0 || lpCreateStruct->cy == 0))
    {
        // E.g. DoModal creates with size 0x0, so both sides come from the layout; a nonzero side
        // given at creation is kept.
        SIZE sz = GetLayoutSize(m_nScale);
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, lpCreateStruct->cx ? lpCreateStruct->cx : sz.cx,
                       lpCreateStruct->cy ? lpCreateStruct->cy : sz.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        CenterWindow(lpCreateStruct->hwndParent);
    }
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    // Sizes the render target, lays out and invalidates the whole client area at its real size.
    OnHostSize(rc.right, rc.bottom);
    return 0;
}

SIZE SHostWnd::GetLayoutSize(int nScale)
{
    SIZE sz = {0, 0};
    // An unspecified side wraps its content; e.g. width "300" with no height measures the content
    // at width 300 and screen height and takes its height.
    bool wrapW = !m_szLayoutW.IsSpecified(), wrapH = !m_szLayoutH.IsSpecified();
    if (!wrapW) sz.cx = m_szLayoutW.ToPixel(nScale);
    if (!wrapH) sz.cy = m_szLayoutH.ToPixel(nScale);
    if (wrapW || wrapH)
    {
        // The root measures its content; give it the screen as the limit.
        SIZE want = SWindow::GetDesiredSize(wrapW ? GetSystemMetrics(SM_CXSCREEN) : sz.cx,
                                            wrapH ? GetSystemMetrics(SM_CYSCREEN) : sz.cy);
        if (wrapW) sz.cx = want.cx;
        if (wrapH) sz.cy = want.cy;
    }
    // A side is at least 1 pixel, so empty content still gives a valid window size.
    if (sz.cx < 1) sz.cx = 1;
    if (sz.cy < 1) sz.cy = 1;
    return sz;
}

// --- container ---

void SHostWnd::InvalidateHostRect(const RECT& rc)
{
    RECT r;
    // Rectangles are clipped to the render target; one wholly outside adds no piece and schedules
    // nothing.
    SIZE sz = m_pRT->GetSize();
    RECT all = {0, 0, sz.cx, sz.cy};
    if (!IntersectRect(&r, &rc, &all)) return;
    AddInvalidPiece(r);
    ScheduleUpdate();
}

void SHostWnd::AddInvalidPiece(RECT rc)
{
    // Overlapping pieces become one; a piece already covered adds nothing.
    for (size_t i = 0; i < m_invalid.size();)
    {
        RECT both;
        const RECT& piece = m_invalid[i];
        if (!IntersectRect(&both, &piece, &rc))
        {
            ++i;
            continue;
        }
        // The new rectangle is already inside an existing piece.
        if (EqualRect(&both, &rc)) return;
        // E.g. piece {0,0,10,10} and new {5,5,20,20} merge into {0,0,20,20}, then the scan
        // restarts.
        UnionRect(&rc, &rc, &piece);
        m_invalid.erase(m_invalid.begin() + i);
        i = 0; // the larger piece may overlap pieces passed already
    }
    m_invalid.push_back(rc);
    // The list holds at most eight pieces between calls; a ninth collapses them all into one
    // bounding box.
    if (m_invalid.size() > kMaxInvalidPieces)
    {
        RECT box = m_invalid.front();
        for (const RECT& piece : m_invalid) UnionRect(&box, &box, &piece);
        m_invalid.assign(1, box);
    }
}

void SHostWnd::RequestHostRelayout()
{
    // Layout is not done here but in the next UpdateHost.
    m_bLayoutDirty = TRUE;
    ScheduleUpdate();
}

void SHostWnd::ScheduleUpdate()
{
    // At most one update is outstanding; the flag is cleared by UpdateHost or OnHostDestroy.
    if (!m_hWnd || m_bUpdatePending) return;
    m_bUpdatePending = TRUE;
    // A layered window drawn through UpdateLayeredWindow gets no WM_PAINT, so it is woken by the
    // posted message; opaque windows get WM_PAINT without erasing.
    if (m_bTranslucent) ::PostMessageW(m_hWnd, UpdateMessage(), 0, 0);
    else ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void SHostWnd::UpdateLayout()
{
    if (!m_bLayoutDirty || m_bInLayout) return;
    // SetWindowPos below sends WM_SIZE synchronously, whose OnHostSize marks the layout dirty and
    // calls back in; the guard stops that nested call, and the dirty flag it leaves makes
    // UpdateHost schedule another pass.
    m_bInLayout = TRUE;
    m_bLayoutDirty = FALSE;
    if (m_hWnd && (!m_szLayoutW.IsSpecified() || !m_szLayoutH.IsSpecified()))
    {
        // A host sized by its content follows it.
        SIZE want = GetLayoutSize(m_nScale);
        RECT rc;
        ::GetWindowRect(m_hWnd, &rc);
        ::SetWindowPos(m_hWnd, nullptr, rc.left, rc.top, want.cx, want.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    RECT client = {0, 0, 0, 0};
    if (m_hWnd) ::GetClientRect(m_hWnd, &client);
    else client = m_rcWindow;
    // Without a native window the host keeps its last m_rcWindow.
    SWindow::Move(&client);
    m_bInLayout = FALSE;
    // Windows may have moved under a still pointer, so hover is recomputed from the current cursor
    // position.
    if (m_pHover || m_pCapture)
    {
        POINT pt;
        GetCursorPos(&pt);
        if (m_hWnd) ScreenToClient(m_hWnd, &pt);
        UpdateHover(pt, 0);
    }
}

BOOL SHostWnd::PaintsOpaqueOver(SWindow* pWnd, const RECT& rc)
{
    // A plain window draws its background colour over its client area before anything else of
    // its own; nothing is known of what other classes draw.
    if (typeid(*pWnd) != typeid(SWindow) || pWnd->m_pBgSkin) return FALSE;
    const COLORREF cr = pWnd->m_style.m_crBkgnd;
    // The colour must be set and fully opaque (alpha 0xFF) and the client area must hold all of
    // rc.
    return cr != CR_INVALID && GetAValue(cr) == 0xFF && Contains(pWnd->GetClientRect(), rc);
}

SWindow* SHostWnd::FindCover(SWindow* pWnd, const RECT& rcVisible, const RECT& box)
{
    // rcVisible: where the window may paint (its ancestors' client areas).
    if (!pWnd->IsVisible()) return nullptr;
    RECT area;
    // A window that cannot paint all of the box cannot cover it, and neither can its descendants
    // inside it.
    if (!IntersectRect(&area, &pWnd->m_rcWindow, &rcVisible) || !Contains(area, box)) return nullptr;
    // Later children paint later, deeper windows after their parents: the last one found wins.
    RECT client = pWnd->GetClientRect();
    RECT inner;
    if (IntersectRect(&inner, &client, &area))
        for (auto it = pWnd->m_children.rbegin(); it != pWnd->m_children.rend(); ++it)
            if (SWindow* cover = FindCover(*it, inner, box)) return cover;
    // No descendant covers the box, so this window covers it or none does.
    return PaintsOpaqueOver(pWnd, box) ? pWnd : nullptr;
}

void SHostWnd::PaintTree(SWindow* pWnd, IRenderTarget* pRT)
{
    if (!pWnd->IsVisible()) return;
    RECT clip, rc = pWnd->m_rcWindow, hit;
    pRT->GetClipBox(&clip);
    if (!IntersectRect(&hit, &rc, &clip)) return;
    // Everything painted before the cover is painted over by it: windows on the way to it only
    // lead there, the others are left out.
    if (pWnd == m_pPaintCover) m_pPaintCover = nullptr;
    const bool paintedOver = m_pPaintCover != nullptr;
    // Before the cover, windows not leading to it are skipped entirely; those on the path only
    // recurse without painting themselves.
    if (paintedOver && !IsInSubtree(pWnd, m_pPaintCover)) return;
    pRT->PushClipRect(&rc);
    if (!paintedOver)
    {
        pWnd->SendSwndMessage(WM_PAINT, (WPARAM)pRT);
        pWnd->SendSwndMessage(WM_NCPAINT, (WPARAM)pRT);
    }
    if (!pWnd->m_children.empty())
    {
        RECT client = pWnd->GetClientRect();
        pRT->PushClipRect(&client);
        // Children are copied because paint handlers may change the child list.
        std::vector<SWindow*> kids = pWnd->m_children;
        for (SWindow* c : kids) PaintTree(c, pRT);
        pRT->PopClip();
    }
    pRT->PopClip();
}

void SHostWnd::UpdateHost()
{
    // What the layout and the painting invalidate on the way is painted now or scheduled after,
    // not scheduled from inside.
    m_bUpdatePending = TRUE;
    UpdateLayout();
    if (!m_invalid.empty()) PaintInvalid();
    m_bUpdatePending = FALSE;
    if (!m_invalid.empty() || m_bLayoutDirty) ScheduleUpdate();
}

void SHostWnd::PaintInvalid()
{
    std::vector<RECT> pieces;
    // Swapping out the list means invalidations raised while painting go into a fresh list for the
    // next pass; callers call this only when the list is non-empty.
    pieces.swap(m_invalid);
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    RECT box = pieces.front();
    for (const RECT& piece : pieces)
    {
        HRGN one = CreateRectRgnIndirect(&piece);
        CombineRgn(rgn, rgn, one, RGN_OR);
        DeleteObject(one);
        UnionRect(&box, &box, &piece);
    }
    m_pRT->PushClipRegion(rgn);
    DeleteObject(rgn);
    for (const RECT& piece : pieces) m_pRT->ClearRect(&piece, 0);
    // The cover is searched for the bounding box of all pieces, not each piece.
    m_pPaintCover = FindCover(this, m_rcWindow, box);
    PaintTree(this, m_pRT);
    m_pPaintCover = nullptr;
    m_pRT->PopClip();
    // The repainted box is added to the unpresented area, which Present pushes and then resets.
    if (IsEmpty(m_rcUnpresented)) m_rcUnpresented = box;
    else UnionRect(&m_rcUnpresented, &m_rcUnpresented, &box);
    if (m_bTranslucent) Present();
}

void SHostWnd::Present()
{
    if (!m_hWnd || !m_bTranslucent) return;
    // Nothing new since the last present and no full present pending.
    if (!m_bPresentAll && IsEmpty(m_rcUnpresented)) return;
    RECT rcWnd;
    ::GetWindowRect(m_hWnd, &rcWnd);
    SIZE sz = m_pRT->GetSize();
    // While the window is being resized (its WM_MOVE comes before its WM_SIZE) the pixels
    // are of the old size; presenting them would size the window back. WM_SIZE presents.
    if (sz.cx != rcWnd.right - rcWnd.left || sz.cy != rcWnd.bottom - rcWnd.top) return;
    POINT ptDst = {rcWnd.left, rcWnd.top}, ptSrc = {0, 0};
    BLENDFUNCTION bf = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    UPDATELAYEREDWINDOWINFO info = {};
    info.cbSize = sizeof(info);
    // Where the window stands and its size are given only with the whole window: otherwise
    // they are the window's own, and naming them costs Wine a window move each time.
    info.pptDst = m_bPresentAll ? &ptDst : nullptr;
    info.psize = m_bPresentAll ? &sz : nullptr;
    info.hdcSrc = m_pRT->GetPresentDC();
    info.pptSrc = &ptSrc;
    info.pblend = &bf;
    info.dwFlags = ULW_ALPHA;
    // Only what was repainted, unless the window as a whole is new to the screen.
    RECT dirty = m_rcUnpresented;
    info.prcDirty = m_bPresentAll ? nullptr : &dirty;
    const BOOL ok = UpdateLayeredWindowIndirect(m_hWnd, &info);
    // A failed present leaves a full present pending, so the dropped dirty area is resent with it.
    m_bPresentAll = !ok;
    m_rcUnpresented = RECT{0, 0, 0, 0};
}

void SHostWnd::OnHostPaint()
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(m_hWnd, &ps);
    // Painting happens into the render target here, whatever area Windows reported in ps.
    UpdateHost();
    if (!m_bTranslucent)
    {
        SIZE sz = m_pRT->GetSize();
        // The whole target is copied, not only ps.rcPaint.
        BitBlt(hdc, 0, 0, sz.cx, sz.cy, m_pRT->GetPresentDC(), 0, 0, SRCCOPY);
    }
    EndPaint(m_hWnd, &ps);
}

void SHostWnd::OnHostSize(int cx, int cy)
{
    m_pRT->Resize(SIZE{cx, cy});
    m_rcWindow = RECT{0, 0, cx, cy};
    m_bLayoutDirty = TRUE;
    // A new size must reach the screen whole, position and size included.
    m_bPresentAll = TRUE;
    UpdateLayout();
    // Old pieces refer to the previous size; the whole new area is invalidated instead.
    m_invalid.clear();
    InvalidateHostRect(RECT{0, 0, cx, cy});
}

void SHostWnd::ApplyScale(int nScale)
{
    // Scales of zero or less are ignored.
    if (nScale <= 0) return;
    m_nScale = nScale;
    m_bPresentAll = TRUE;
    SWindow::ApplyScale(nScale);
}

// --- focus, capture, timers ---

void SHostWnd::SetSwndFocus(SWindow* pWnd)
{
    if (pWnd == m_pFocus) return;
    SWindow* old = m_pFocus;
    // The focus changes before either message, so handlers reading it see the new window.
    m_pFocus = pWnd;
    if (old) old->SendSwndMessage(WM_KILLFOCUS);
    if (pWnd)
    {
        // The native window takes keyboard focus only if it is visible and not WS_EX_NOACTIVATE.
        if (m_hWnd && ::GetFocus() != m_hWnd && ::IsWindowVisible(m_hWnd) && !(GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE) & WS_EX_NOACTIVATE))
            ::SetFocus(m_hWnd);
        pWnd->SendSwndMessage(WM_SETFOCUS);
    }
}

void SHostWnd::SetSwndCapture(SWindow* pWnd)
{
    SWindow* old = m_pCapture;
    m_pCapture = pWnd;
    if (m_hWnd && ::GetCapture() != m_hWnd) ::SetCapture(m_hWnd);
    // The old holder is told only when capture moves to a different window.
    if (old && old != pWnd) old->SendSwndMessage(WM_CAPTURECHANGED);
}

void SHostWnd::ReleaseSwndCapture(SWindow* pWnd)
{
    // Only the current holder can release capture; other calls do nothing.
    if (!pWnd || m_pCapture != pWnd) return;
    m_pCapture = nullptr;
    if (m_hWnd && ::GetCapture() == m_hWnd) ::ReleaseCapture();
    pWnd->SendSwndMessage(WM_CAPTURECHANGED);
}

BOOL SHostWnd::SetSwndTimer(SWindow* pWnd, UINT_PTR id, UINT uElapse)
{
    if (!m_hWnd) return FALSE;
    for (auto& t : m_timers)
        if (t.second.pWnd == pWnd && t.second.id == id) return ::SetTimer(m_hWnd, t.first, uElapse, nullptr) != 0;
    // New native ids are never reused.
    UINT_PTR nid = m_nNextTimerId++;
    m_timers[nid] = TimerKey{pWnd, id};
    return ::SetTimer(m_hWnd, nid, uElapse, nullptr) != 0;
}

void SHostWnd::KillSwndTimer(SWindow* pWnd, UINT_PTR id)
{
    for (auto it = m_timers.begin(); it != m_timers.end(); ++it)
        if (it->second.pWnd == pWnd && it->second.id == id)
        {
            if (m_hWnd) ::KillTimer(m_hWnd, it->first);
            m_timers.erase(it);
            return;
        }
}

void SHostWnd::OnSwndDetached(SWindow* pWnd)
{
    // Focus and hover are dropped without messages; capture is released with WM_CAPTURECHANGED so
    // the holder can reset its state.
    if (m_pFocus && IsInSubtree(pWnd, m_pFocus)) m_pFocus = nullptr;
    if (m_pCapture && IsInSubtree(pWnd, m_pCapture)) ReleaseSwndCapture(m_pCapture);
    if (m_pHover && IsInSubtree(pWnd, m_pHover)) m_pHover = nullptr;
    if (m_pTipOwner && IsInSubtree(pWnd, m_pTipOwner)) ShowTip(FALSE);
    // Timers of any window in the removed subtree are killed so WM_TIMER never reaches a detached
    // window.
    for (auto it = m_timers.begin(); it != m_timers.end();)
    {
        if (IsInSubtree(pWnd, it->second.pWnd))
        {
            if (m_hWnd) ::KillTimer(m_hWnd, it->first);
            it = m_timers.erase(it);
        }
        else
            ++it;
    }
}

void SHostWnd::OnSwndHidden(SWindow* pWnd)
{
    // Hiding the host itself keeps its focus and capture.
    if (m_pFocus && IsInSubtree(pWnd, m_pFocus) && pWnd != this) SetSwndFocus(nullptr);
    if (m_pCapture && IsInSubtree(pWnd, m_pCapture) && pWnd != this) ReleaseSwndCapture(m_pCapture);
}

void SHostWnd::FocusNext(BOOL bPrev)
{
    std::vector<SWindow*> order;
    std::vector<SWindow*> stack = {this};
    while (!stack.empty())
    {
        SWindow* w = stack.back();
        stack.pop_back();
        // A hidden or disabled window is skipped with its whole subtree.
        if (!w->IsVisible() || w->IsDisabled()) continue;
        if (w->IsFocusable() && w != this) order.push_back(w);
        // Children are pushed in reverse so they pop in order, giving document order.
        for (auto it = w->m_children.rbegin(); it != w->m_children.rend(); ++it) stack.push_back(*it);
    }
    if (order.empty()) return;
    auto cur = std::find(order.begin(), order.end(), m_pFocus);
    size_t i;
    // With no focused window in the list, Tab starts at the first and Shift+Tab at the last.
    if (cur == order.end()) i = bPrev ? order.size() - 1 : 0;
    else
    {
        size_t at = cur - order.begin();
        // Wraps around: e.g. three windows, focus at 0 with bPrev gives (0+3-1)%3 = 2.
        i = bPrev ? (at + order.size() - 1) % order.size() : (at + 1) % order.size();
    }
    SetSwndFocus(order[i]);
}

// --- mouse ---

void SHostWnd::SendMouseLeave(SWindow* pWnd)
{
    // The reference keeps the window alive while its handler runs, even if it detaches itself.
    pWnd->AddRef();
    pWnd->SendSwndMessage(WM_MOUSELEAVE);
    // The pointer has left whether or not the window passed the message on to its base (a
    // control that takes the leave itself must not keep the hover look).
    if (pWnd->GetState() & WndState_Hover) pWnd->ModifyState(0, WndState_Hover);
    pWnd->Release();
}

void SHostWnd::UpdateHover(POINT pt, WPARAM wParam)
{
    SWindow* hit = HitTest(pt);
    if (m_pCapture)
    {
        // While a window holds the mouse only it can be hovered.
        hit = PtInRect(&m_pCapture->m_rcWindow, pt) ? m_pCapture : nullptr;
    }
    // A disabled window, or one in a disabled ancestor, cannot be hovered.
    if (hit && hit->IsDisabled(TRUE)) hit = nullptr;
    if (hit == m_pHover) return;
    SWindow* old = m_pHover;
    m_pHover = hit;
    if (old) SendMouseLeave(old);
    if (hit) hit->SendSwndMessage(WM_MOUSEHOVER, wParam, MAKELPARAM(pt.x, pt.y));
    // Any hover change hides the tooltip; a new hover with tip text restarts the 500 ms delay
    // before ShowTip.
    ShowTip(FALSE);
    if (hit && !hit->GetToolTipText().IsEmpty() && m_hWnd) ::SetTimer(m_hWnd, TIMER_TIP_SHOW, 500, nullptr);
}

void SHostWnd::OnHostMouse(UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // Coordinates are cast to short so positions left of or above the window stay negative.
    POINT pt = {(short)LOWORD(lParam), (short)HIWORD(lParam)};
    // Pending layout is applied first so hit testing uses current positions.
    UpdateLayout();
    if (uMsg == WM_MOUSEMOVE && !m_bMouseTracking && m_hWnd)
    {
        TRACKMOUSEEVENT tme = {sizeof(tme), TME_LEAVE, m_hWnd, 0};
        // Tracking is requested once and cleared again by WM_MOUSELEAVE, which it makes Windows
        // send.
        m_bMouseTracking = TrackMouseEvent(&tme);
    }
    if (uMsg == WM_MOUSEMOVE) UpdateHover(pt, wParam);
    if (uMsg == WM_LBUTTONDOWN || uMsg == WM_RBUTTONDOWN) ShowTip(FALSE);
    // Capture wins, then hover; a button press before any move falls back to a hit test.
    SWindow* target = m_pCapture ? m_pCapture : m_pHover;
    if (!target)
    {
        SWindow* hit = HitTest(pt);
        if (hit && !hit->IsDisabled(TRUE)) target = hit;
    }
    if (target) target->SendSwndMessage(uMsg, wParam, lParam);
    // After a release the capture may be gone, so hover is recomputed.
    if (uMsg == WM_LBUTTONUP || uMsg == WM_RBUTTONUP) UpdateHover(pt, wParam);
}

void SHostWnd::OnHostMouseWheel(WPARAM wParam, LPARAM lParam)
{
    POINT pt = {(short)LOWORD(lParam), (short)HIWORD(lParam)};
    // Wheel positions arrive in screen coordinates, unlike other mouse messages.
    ScreenToClient(m_hWnd, &pt);
    // With sendWheel2Hover the wheel goes to the hovered window, otherwise to the focus and
    // failing that the hover.
    SWindow* target = m_bSendWheel2Hover ? m_pHover : (m_pFocus ? m_pFocus : m_pHover);
    LPARAM lpClient = MAKELPARAM(pt.x, pt.y);
    // The message climbs the parent chain, skipping disabled windows, until one window handles it.
    for (SWindow* w = target; w; w = w->GetParent())
    {
        if (w->IsDisabled(TRUE)) continue;
        BOOL old = w->m_bMsgHandled;
        w->m_bMsgHandled = FALSE;
        LRESULT lr = 0;
        BOOL handled = w->RouteMessage(WM_MOUSEWHEEL, wParam, lpClient, &lr);
        w->m_bMsgHandled = old;
        if (handled) break;
    }
}

// --- tooltip ---

void SHostWnd::OnSwndTipChanged(SWindow* pWnd)
{
    if (pWnd == m_pTipOwner) ShowTip(FALSE);
}

void SHostWnd::ShowTip(BOOL bShow)
{
    if (m_hWnd) ::KillTimer(m_hWnd, TIMER_TIP_SHOW);
    if (!bShow)
    {
        if (m_hTip) ::SendMessageW(m_hTip, TTM_TRACKACTIVATE, FALSE, 0);
        m_pTipOwner = nullptr;
        return;
    }
    // Only the hovered window's tip is shown, and none if it has no text.
    if (!m_pHover || m_pHover->GetToolTipText().IsEmpty()) return;
    if (!m_hTip)
    {
        // The tooltip window is created once, with one tracking tool (id 1) whose text and
        // position change per show.
        INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_WIN95_CLASSES};
        InitCommonControlsEx(&icc);
        m_hTip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, 0, 0, 0, 0,
                                 m_hWnd, nullptr, GetModuleHandleW(nullptr), nullptr);
        if (!m_hTip) return;
        TOOLINFOW ti = {};
        ti.cbSize = TTTOOLINFOW_V1_SIZE;
        ti.uFlags = TTF_TRACK | TTF_ABSOLUTE;
        ti.hwnd = m_hWnd;
        ti.uId = 1;
        ti.lpszText = const_cast<LPWSTR>(L"");
        ::SendMessageW(m_hTip, TTM_ADDTOOLW, 0, (LPARAM)&ti);
        ::SendMessageW(m_hTip, TTM_SETMAXTIPWIDTH, 0, 400);
    }
    SStringW text = m_pHover->GetToolTipText();
    TOOLINFOW ti = {};
    ti.cbSize = TTTOOLINFOW_V1_SIZE;
    ti.hwnd = m_hWnd;
    ti.uId = 1;
    ti.lpszText = const_cast<LPWSTR>(text.c_str());
    ::SendMessageW(m_hTip, TTM_UPDATETIPTEXTW, 0, (LPARAM)&ti);
    POINT pt;
    GetCursorPos(&pt);
    ::SendMessageW(m_hTip, TTM_TRACKPOSITION, 0, MAKELPARAM(pt.x + 12, pt.y + 20));
    ::SendMessageW(m_hTip, TTM_TRACKACTIVATE, TRUE, (LPARAM)&ti);
    m_pTipOwner = m_pHover;
}

void SHostWnd::OnHostDestroy()
{
    ShowTip(FALSE);
    // References are cleared without messages, as the window is going away.
    m_pFocus = m_pCapture = m_pHover = nullptr;
    m_timers.clear();
    m_bMouseTracking = FALSE;
    m_bUpdatePending = FALSE;
}

// --- accelerators ---

BOOL SHostWnd::ClickAccelerator(UINT vk)
{
    // GetKeyState is negative while the key is down.
    DWORD mods = (GetKeyState(VK_CONTROL) < 0 ? MOD_CONTROL : 0) | (GetKeyState(VK_SHIFT) < 0 ? MOD_SHIFT : 0) |
                 (GetKeyState(VK_MENU) < 0 ? MOD_ALT : 0);
    // Low word is the key, high word the modifiers, e.g. Ctrl+S is MAKELONG('S', MOD_CONTROL);
    // buttons with accelerator 0 never match.
    DWORD accel = MAKELONG(vk, mods);
    std::vector<SWindow*> stack = {this};
    while (!stack.empty())
    {
        // Depth-first, later siblings first; the first matching visible, enabled button is clicked
        // and the search stops.
        SWindow* w = stack.back();
        stack.pop_back();
        if (!w->IsVisible() || w->IsDisabled()) continue;
        if (SButton* b = sobj_cast<SButton>(w))
            if (b->GetAccel() && b->GetAccel() == accel)
            {
                b->Click();
                return TRUE;
            }
        for (SWindow* c : w->m_children) stack.push_back(c);
    }
    return FALSE;
}

// --- the host's message map ---

BOOL SHostWnd::HandleWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult, DWORD dwMsgMapID)
{
    // Only the default message map is handled here.
    if (dwMsgMapID != 0) return FALSE;
    lResult = 0;
    switch (uMsg)
    {
    case WM_CREATE: lResult = OnCreate(reinterpret_cast<LPCREATESTRUCT>(lParam)); return TRUE;
    case WM_DESTROY:
        OnHostDestroy();
        // A main application window ends the thread's message loop when destroyed.
        if (m_bAppMain) PostQuitMessage(1);
        return TRUE;
    case WM_SIZE:
        // Minimizing reports a 0x0 size, which would shrink the target and layout.
        if (wParam != SIZE_MINIMIZED) OnHostSize((short)LOWORD(lParam), (short)HIWORD(lParam));
        return TRUE;
    // The host paints every pixel itself, so erasing is skipped.
    case WM_ERASEBKGND: lResult = 1; return TRUE;
    case WM_PAINT: OnHostPaint(); return TRUE;
    case WM_SHOWWINDOW:
        if (wParam && m_bTranslucent)
        {
            m_bPresentAll = TRUE;
            InvalidateHostRect(RECT{0, 0, m_pRT->GetSize().cx, m_pRT->GetSize().cy});
            UpdateHost();
        }
        // Returning FALSE lets default processing continue.
        return FALSE;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP: OnHostMouse(uMsg, wParam, lParam); return TRUE;
    case WM_MOUSELEAVE:
        m_bMouseTracking = FALSE;
        if (m_pHover && !m_pCapture)
        {
            SWindow* old = m_pHover;
            m_pHover = nullptr;
            SendMouseLeave(old);
        }
        ShowTip(FALSE);
        return TRUE;
    case WM_MOUSEWHEEL: OnHostMouseWheel(wParam, lParam); return TRUE;
    case WM_CAPTURECHANGED:
        // Another window took the mouse: the tree's holder loses capture and its pushed-down look,
        // and the local reference keeps it alive through the message.
        if ((HWND)lParam != m_hWnd && m_pCapture)
        {
            SAutoRefPtr<SWindow> cap = m_pCapture;
            m_pCapture = nullptr;
            if (cap->GetState() & WndState_PushDown) cap->ModifyState(0, WndState_PushDown);
            cap->SendSwndMessage(WM_CAPTURECHANGED);
        }
        return TRUE;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    {
        SWindow* f = m_pFocus;
        // Tab moves focus unless the focused window asks for it via DLGC_WANTTAB.
        if (wParam == VK_TAB && (!f || !(f->SendSwndMessage(WM_GETDLGCODE) & DLGC_WANTTAB)))
        {
            FocusNext(GetKeyState(VK_SHIFT) < 0);
            return TRUE;
        }
        if (f)
        {
            BOOL old = f->m_bMsgHandled;
            f->m_bMsgHandled = FALSE;
            BOOL handled = f->RouteMessage(uMsg, wParam, lParam, &lResult);
            f->m_bMsgHandled = old;
            if (handled) return TRUE;
        }
        if (uMsg == WM_KEYDOWN && ClickAccelerator((UINT)wParam)) return TRUE;
        if (uMsg == WM_KEYDOWN && OnHostKey((UINT)wParam)) return TRUE;
        // An unhandled WM_KEYDOWN counts as handled; WM_SYSKEYDOWN falls through so system keys
        // such as Alt+F4 reach default processing.
        return uMsg == WM_KEYDOWN;
    }
    case WM_KEYUP:
    case WM_CHAR:
        if (m_pFocus) m_pFocus->SendSwndMessage(uMsg, wParam, lParam);
        return TRUE;
    case WM_TIMER:
    {
        if (wParam == TIMER_TIP_SHOW)
        {
            ShowTip(TRUE);
            return TRUE;
        }
        auto it = m_timers.find(wParam);
        // Ids not in the map are left to other handlers.
        if (it == m_timers.end()) return FALSE;
        TimerKey key = it->second;
        // The entry is copied first because the handler may kill the timer and erase it.
        key.pWnd->SendSwndMessage(WM_TIMER, key.id);
        return TRUE;
    }
    case WM_SETCURSOR:
        if (LOWORD(lParam) == HTCLIENT && m_pHover)
        {
            POINT pt;
            GetCursorPos(&pt);
            ScreenToClient(m_hWnd, &pt);
            SetCursor(m_pHover->GetCursor(pt));
            lResult = TRUE;
            return TRUE;
        }
        return FALSE;
    case WM_NCHITTEST:
        // A non-resizable host reports all of itself as client area, so it has no sizing borders.
        if (!m_bResizable)
        {
            lResult = HTCLIENT;
            return TRUE;
        }
        return FALSE;
    case WM_WINDOWPOSCHANGED:
        // Wine maps a layered window only as it is shown, after WM_SHOWWINDOW has presented it:
        // what went to the window before it was on the screen is gone, and the screen shows it
        // black until its thread handles the exposure. Present it again now that it is there.
        if (m_bTranslucent && (reinterpret_cast<const WINDOWPOS*>(lParam)->flags & SWP_SHOWWINDOW))
        {
            m_bPresentAll = TRUE;
            Present();
        }
        return FALSE;
    case WM_MOVE:
        if (m_bTranslucent)
        {
            m_bPresentAll = TRUE;
            Present();
        }
        return FALSE;
    default:
        // The message posted by ScheduleUpdate for translucent windows.
        if (uMsg == UpdateMessage())
        {
            UpdateHost();
            return TRUE;
        }
        return FALSE;
    }
}

} // namespace SOUI
