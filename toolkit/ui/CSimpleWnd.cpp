/*
 * Binds a native window to a C++ object through the window's GWLP_USERDATA slot and one shared
 * window procedure. CreateNative passes the object as the creation parameter, and WindowProc
 * attaches it at WM_NCCREATE. From then on every message goes to HandleWindowMessage, falling back
 * to DefWindowProcW. A nesting depth and a destroyed flag hold AfterWindowDestroyed back until the
 * outermost message has returned. The file also registers the window class, remembering the last
 * registered name as the default, centres windows and reflects control notifications back to their
 * senders.
 */
#include "CSimpleWnd.h"

#include <olectl.h>

namespace SOUI {

namespace {
// Each successful RegisterSimpleWndClass overwrites this, truncated to 127 characters.
wchar_t g_szDefaultClass[128] = L"SOUIHOST";
}

// m_msgCur starts zeroed, so GetCurrentMessage outside any message reads zeroes.
CSimpleWnd::CSimpleWnd() : m_hWnd(nullptr), m_nMsgDepth(0), m_bDestroyed(false), m_msgCur{} {}

CSimpleWnd::~CSimpleWnd()
{
    if (m_hWnd && ::IsWindow(m_hWnd))
    {
        // The object goes first: detach so the procedure no longer reaches it.
        SetWindowLongPtrW(m_hWnd, GWLP_USERDATA, 0);
        ::DestroyWindow(m_hWnd);
    }
}

ATOM CSimpleWnd::RegisterSimpleWndClass(HINSTANCE hInst, LPCWSTR pszClassName, UINT style)
{
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    // An existing class returns the nonzero value 1 rather than its atom, and leaves the default
    // name unchanged.
    if (GetClassInfoExW(hInst, pszClassName, &wc)) return (ATOM)1;
    wc.cbSize = sizeof(wc);
    wc.style = style;
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = hInst;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = pszClassName;
    ATOM atom = RegisterClassExW(&wc);
    // A class registered by someone else between the two calls still becomes the default, though 0
    // is returned.
    if (atom || GetLastError() == ERROR_CLASS_ALREADY_EXISTS) lstrcpynW(g_szDefaultClass, pszClassName, 128);
    return atom;
}

LPCWSTR CSimpleWnd::DefaultClassName()
{
    return g_szDefaultClass;
}

HWND CSimpleWnd::CreateNative(LPCWSTR pszClassName, LPCWSTR pszTitle, DWORD dwStyle, DWORD dwExStyle, int x, int y,
                              int cx, int cy, HWND hParent, HMENU hMenu)
{
    if (!pszClassName) pszClassName = DefaultClassName();
    // Clears a flag left by an earlier window, so its deferred cleanup cannot fire for this one.
    m_bDestroyed = false;
    HWND h = CreateWindowExW(dwExStyle, pszClassName, pszTitle, dwStyle, x, y, cx, cy, hParent, hMenu,
                             GetModuleHandleW(nullptr), this);
    return h;
}

BOOL CSimpleWnd::HandleWindowMessage(HWND, UINT, WPARAM, LPARAM, LRESULT&, DWORD)
{
    return FALSE;
}

void CSimpleWnd::AfterWindowDestroyed(HWND) {}

LRESULT CALLBACK CSimpleWnd::WindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    CSimpleWnd* self;
    // Messages arriving before WM_NCCREATE find an empty slot and get default processing.
    if (uMsg == WM_NCCREATE)
    {
        CREATESTRUCTW* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
        self = static_cast<CSimpleWnd*>(cs->lpCreateParams);
        if (self)
        {
            self->m_hWnd = hWnd;
            SetWindowLongPtrW(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        }
    }
    else
        self = reinterpret_cast<CSimpleWnd*>(GetWindowLongPtrW(hWnd, GWLP_USERDATA));
    if (!self) return DefWindowProcW(hWnd, uMsg, wParam, lParam);

    // A message sent from inside a handler nests here; saving and restoring keeps
    // GetCurrentMessage correct for the outer handler.
    MSG saved = self->m_msgCur;
    self->m_msgCur = MSG{hWnd, uMsg, wParam, lParam, (DWORD)GetMessageTime(), {}};
    ++self->m_nMsgDepth;
    LRESULT lr = 0;
    if (!self->HandleWindowMessage(hWnd, uMsg, wParam, lParam, lr, 0)) lr = DefWindowProcW(hWnd, uMsg, wParam, lParam);
    if (uMsg == WM_NCDESTROY)
    {
        // Later stray messages for this handle reach DefWindowProcW, not the object.
        SetWindowLongPtrW(hWnd, GWLP_USERDATA, 0);
        self->m_bDestroyed = true;
    }
    --self->m_nMsgDepth;
    self->m_msgCur = saved;
    // Example: DestroyWindow inside a WM_CLOSE handler. WM_CLOSE runs at depth 1, and WM_NCDESTROY
    // nests at depth 2, so on its return the depth is 1 and the callback waits. When WM_CLOSE
    // returns, the depth is 0 and the callback runs. Nothing touches self after it, because the
    // object may be gone.
    if (self->m_bDestroyed && self->m_nMsgDepth == 0)
    {
        self->m_bDestroyed = false;
        self->m_hWnd = nullptr;
        self->AfterWindowDestroyed(hWnd); // may delete the object
    }
    return lr;
}

BOOL CSimpleWnd::CenterWindow(HWND hWndCenter)
{
    if (!m_hWnd) return FALSE;
    // GW_OWNER yields null for an unowned window, which then centres in the work area.
    if (!hWndCenter) hWndCenter = GetWindow(m_hWnd, GW_OWNER);
    RECT rc;
    ::GetWindowRect(m_hWnd, &rc);
    int w = rc.right - rc.left, h = rc.bottom - rc.top;
    MONITORINFO mi = {sizeof(mi)};
    GetMonitorInfoW(MonitorFromWindow(hWndCenter && hWndCenter != m_hWnd ? hWndCenter : m_hWnd, MONITOR_DEFAULTTONEAREST), &mi);
    RECT area = mi.rcWork;
    RECT ref = area;
    if (hWndCenter && hWndCenter != m_hWnd && ::IsWindowVisible(hWndCenter)) ::GetWindowRect(hWndCenter, &ref);
    // Example: with a work area 1920x1040 at 0,0 and a 400x300 window, x=(1920-400)/2=760 and
    // y=(1040-300)/2=370.
    int x = ref.left + (ref.right - ref.left - w) / 2;
    int y = ref.top + (ref.bottom - ref.top - h) / 2;
    // Right and bottom are clamped before left and top, so a window larger than the work area ends
    // pinned to its left and top edges.
    if (x + w > area.right) x = area.right - w;
    if (y + h > area.bottom) y = area.bottom - h;
    if (x < area.left) x = area.left;
    if (y < area.top) y = area.top;
    return ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CSimpleWnd::ReflectNotifications(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult)
{
    HWND hChild = nullptr;
    switch (uMsg)
    {
    case WM_COMMAND:
        // WM_COMMAND from a menu or accelerator has no control handle in lParam.
        if (lParam) hChild = reinterpret_cast<HWND>(lParam);
        break;
    case WM_NOTIFY: hChild = reinterpret_cast<NMHDR*>(lParam)->hwndFrom; break;
    case WM_PARENTNOTIFY:
        // Other WM_PARENTNOTIFY events put a cursor position in lParam, not a window.
        if (LOWORD(wParam) == WM_CREATE || LOWORD(wParam) == WM_DESTROY) hChild = reinterpret_cast<HWND>(lParam);
        break;
    case WM_DRAWITEM:
        // A zero wParam means the item belongs to a menu, not a control.
        if (wParam) hChild = reinterpret_cast<DRAWITEMSTRUCT*>(lParam)->hwndItem;
        break;
    case WM_MEASUREITEM:
    case WM_COMPAREITEM:
    // These carry no control handle in lParam, so they are not reflected.
    case WM_DELETEITEM: break;
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_HSCROLL:
    case WM_VSCROLL: hChild = reinterpret_cast<HWND>(lParam); break;
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: hChild = reinterpret_cast<HWND>(lParam); break;
    default: break;
    }
    if (!hChild || !::IsWindow(hChild)) return FALSE;
    lResult = ::SendMessageW(hChild, OCM__BASE + uMsg, wParam, lParam);
    // A zero brush from WM_CTLCOLOR* means the child supplied none, so the parent handles the
    // message itself.
    if (uMsg >= WM_CTLCOLORMSGBOX && uMsg <= WM_CTLCOLORSTATIC && lResult == 0) return FALSE;
    return TRUE;
}

} // namespace SOUI
