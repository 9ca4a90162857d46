#pragma once
// A native window owned by a C++ object. Every message goes to the virtual HandleWindowMessage;
// what it leaves unhandled gets the default window processing. When the window is destroyed
// from inside one of its own messages, AfterWindowDestroyed runs only after that outermost
// message has returned, so an object may delete itself there.
#include <windows.h>

namespace SOUI {

class CSimpleWnd
{
public:
    CSimpleWnd();
    virtual ~CSimpleWnd();
    CSimpleWnd(const CSimpleWnd&) = delete;
    CSimpleWnd& operator=(const CSimpleWnd&) = delete;

    // Registers a window class whose procedure serves CSimpleWnd objects.
    static ATOM RegisterSimpleWndClass(HINSTANCE hInst, LPCWSTR pszClassName, UINT style = CS_DBLCLKS);
    // The class registered by the toolkit's application object (the host window class).
    static LPCWSTR DefaultClassName();

    // Creates the native window of this object (class: the default one when null).
    HWND CreateNative(LPCWSTR pszClassName, LPCWSTR pszTitle, DWORD dwStyle, DWORD dwExStyle, int x, int y, int cx, int cy,
                      HWND hParent, HMENU hMenu = nullptr);

    virtual BOOL HandleWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult,
                                     DWORD dwMsgMapID = 0);
    // Runs after the window's last message (WM_NCDESTROY) has been handled; the handle is no
    // longer attached to the object then.
    virtual void AfterWindowDestroyed(HWND hWnd);

    HWND GetHwnd() const { return m_hWnd; }
    BOOL IsWindow() const { return m_hWnd && ::IsWindow(m_hWnd); }
    BOOL DestroyWindow() { return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE; }
    BOOL ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }
    BOOL SetWindowPos(HWND hAfter, int x, int y, int cx, int cy, UINT flags)
    {
        return ::SetWindowPos(m_hWnd, hAfter, x, y, cx, cy, flags);
    }
    LRESULT SendMessage(UINT uMsg, WPARAM wParam = 0, LPARAM lParam = 0) { return ::SendMessageW(m_hWnd, uMsg, wParam, lParam); }
    BOOL PostMessage(UINT uMsg, WPARAM wParam = 0, LPARAM lParam = 0) { return ::PostMessageW(m_hWnd, uMsg, wParam, lParam); }
    UINT_PTR SetTimer(UINT_PTR id, UINT uElapse, TIMERPROC proc = nullptr) { return ::SetTimer(m_hWnd, id, uElapse, proc); }
    BOOL KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }
    // Centres the window on another window (its owner when null); a window without one, or
    // centred on itself, is centred in the work area of its monitor and kept inside it.
    BOOL CenterWindow(HWND hWndCenter = nullptr);

    // Sends a notification that names a child control (WM_COMMAND from a control, WM_NOTIFY,
    // WM_CTLCOLOR*, WM_DRAWITEM...) back to that child as OCM_ message; true when reflected.
    static BOOL ReflectNotifications(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult);

    // The message being handled (for handlers that want its time or point).
    const MSG* GetCurrentMessage() const { return &m_msgCur; }

    HWND m_hWnd;

protected:
    static LRESULT CALLBACK WindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

private:
    int m_nMsgDepth;
    bool m_bDestroyed;
    MSG m_msgCur;
};

} // namespace SOUI
