#pragma once
// A host window: a real Win32 window built from a layout resource ("LAYOUT:NAME") whose "SOUI"
// node gives the window's attributes and whose "root" node becomes the root of its window tree
// (the host itself). The host paints the tree into a render target and presents it (with
// UpdateLayeredWindow when the layout asks for "translucent"), routes mouse, keyboard, focus,
// capture and timers to the tree, and hands the tree's events to its ProcessEvent.
//
// Repainting: windows invalidate rectangles; the host keeps them as a few pieces, repaints only
// those pieces (the render target clipped to them, for drawing through the toolkit and through a
// lent device context alike) and presents only their bounding box to a translucent window. The
// whole window is presented after its size or scale changed, when it is shown or moved, and after
// a present failed.
#include "CSimpleWnd.h"
#include "SWindow.h"

#include <map>
#include <vector>

namespace SOUI {

class SHostWnd : public SWindow, public CSimpleWnd
{
public:
    static LPCWSTR StaticTypeName() { return L"hostwnd"; }
    static LPCWSTR StaticBaseTypeName() { return L"window"; }
    static int StaticObjectKind() { return OT_WINDOW; }
    LPCWSTR GetTypeName() const override { return StaticTypeName(); }
    BOOL IsOfType(LPCWSTR pszType) const override
    {
        return IsSameTypeName(pszType, L"hostwnd") || IsSameTypeName(pszType, L"SwndContainerImpl") ||
               SWindow::IsOfType(pszType);
    }

    explicit SHostWnd(LPCWSTR pszResName = nullptr);
    ~SHostWnd() override;

    // Creates the native window. With a zero size the window takes its size from the layout and
    // is centred on its parent (in its creation step). Style WS_POPUP | WS_CLIPCHILDREN unless given.
    HWND Create(HWND hParent, DWORD dwStyle, DWORD dwExStyle, int x, int y, int nWidth, int nHeight);
    HWND Create(HWND hParent = nullptr, int x = 0, int y = 0, int nWidth = 0, int nHeight = 0);
    void SetLayoutId(LPCWSTR pszResName) { m_strLayout = pszResName ? pszResName : L""; }
    // Builds the window from a copy of this "SOUI" node instead of a layout resource.
    void SetLayoutXml(pugi::xml_node xmlSoui);
    // Builds the host from a "SOUI" node: window attributes, then the "root" tree.
    BOOL InitFromXml(pugi::xml_node xmlNode) override;

    // The host window's creation step (WM_CREATE): loads the layout, gives a window created
    // without a size its layout size at the host's scale (centred on its parent), lays out.
    int OnCreate(LPCREATESTRUCT lpCreateStruct);

    BOOL HandleWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult,
                             DWORD dwMsgMapID = 0) override;
    // The host's event map: every event raised in the tree that still bubbles reaches it.
    virtual BOOL ProcessEvent(EventArgs* pEvt) { return FALSE; }

    // Native-window operations (the SWindow ones of the same names act on the tree).
    using CSimpleWnd::DestroyWindow;
    using CSimpleWnd::KillTimer;
    using CSimpleWnd::SetTimer;
    using CSimpleWnd::ShowWindow;
    using CSimpleWnd::IsWindow;

    // --- the tree's container ---
    int GetHostScale() const { return m_nScale; }
    SStringW GetHostTrCtx() const { return m_strHostTrCtx; }
    IRenderTarget* GetRenderTarget() const { return m_pRT; }
    void InvalidateHostRect(const RECT& rc);
    void RequestHostRelayout();
    // Lays the tree out now when a relayout is pending (a wrap-content host is resized).
    void UpdateLayout();
    // Paints what is invalid into the render target now (and presents a translucent window).
    void UpdateHost();
    // Whether something waits to be repainted.
    BOOL HasInvalidArea() const { return !m_invalid.empty(); }
    BOOL IsTranslucent() const { return m_bTranslucent; }
    // The layout size of the window at a scale (the "width"/"height" of the layout; a
    // wrap-content side takes the root's content).
    SIZE GetLayoutSize(int nScale);

    void OnFireEvent(EventArgs* pEvt) { ProcessEvent(pEvt); }
    void SetSwndFocus(SWindow* pWnd);
    SWindow* GetSwndFocus() const { return m_pFocus; }
    // The window that holds the mouse. A window that loses it (released, taken by another window
    // of the tree, or by another native window) is sent WM_CAPTURECHANGED (wParam and lParam 0).
    void SetSwndCapture(SWindow* pWnd);
    void ReleaseSwndCapture(SWindow* pWnd);
    SWindow* GetSwndCapture() const { return m_pCapture; }
    SWindow* GetSwndHover() const { return m_pHover; }
    BOOL SetSwndTimer(SWindow* pWnd, UINT_PTR id, UINT uElapse);
    void KillSwndTimer(SWindow* pWnd, UINT_PTR id);
    void OnSwndDetached(SWindow* pWnd); // a window leaves the tree or is destroyed
    void OnSwndHidden(SWindow* pWnd);   // a window is hidden or disabled
    void OnSwndTipChanged(SWindow* pWnd);
    // Moves the focus to the next (or previous) focusable window in tree order.
    void FocusNext(BOOL bPrev);

    void ApplyScale(int nScale) override;

protected:
    virtual HRESULT ApplyHostAttribute(const SStringW& name, const SStringW& value);
    // Keys the focused window did not take (Escape, Return...); true when used.
    virtual BOOL OnHostKey(UINT vk) { return FALSE; }
    // Clicks the visible, enabled button whose "accel" is the key with the modifiers held now.
    BOOL ClickAccelerator(UINT vk);
    void OnHostSize(int cx, int cy);
    void OnHostPaint();
    void OnHostMouse(UINT uMsg, WPARAM wParam, LPARAM lParam);
    void OnHostMouseWheel(WPARAM wParam, LPARAM lParam);
    void UpdateHover(POINT pt, WPARAM wParam);
    // Tells the window that the pointer left it and clears its hover state.
    void SendMouseLeave(SWindow* pWnd);
    void ScheduleUpdate();
    void AddInvalidPiece(RECT rc);
    // Repaints the invalid pieces and presents them.
    void PaintInvalid();
    void Present();
    void PaintTree(SWindow* pWnd, IRenderTarget* pRT);
    // Whether the window's own painting covers rc with opaque colour.
    static BOOL PaintsOpaqueOver(SWindow* pWnd, const RECT& rc);
    // The window painted last of those whose own painting covers box with opaque colour.
    static SWindow* FindCover(SWindow* pWnd, const RECT& rcVisible, const RECT& box);
    void ShowTip(BOOL bShow);
    void OnHostDestroy();

    SStringW m_strLayout;
    pugi::xml_document m_xmlLayout;
    SStringW m_strHostTrCtx;
    SStringW m_strTitle;
    SLayoutSize m_szLayoutW{0.0f}, m_szLayoutH{0.0f}; // -1: follows its content
    SStringW m_strBigIcon, m_strSmallIcon;
    BOOL m_bTranslucent;
    BOOL m_bAppMain;
    BOOL m_bToolWindow;
    BOOL m_bSendWheel2Hover;
    BOOL m_bResizable;
    int m_nScale;
    SAutoRefPtr<IRenderTarget> m_pRT;
    std::vector<RECT> m_invalid; // pieces to repaint, none inside another
    RECT m_rcUnpresented;        // repainted since the last present
    BOOL m_bPresentAll;          // the next present sends the whole window
    BOOL m_bLayoutDirty;
    BOOL m_bUpdatePending;
    BOOL m_bMouseTracking;
    BOOL m_bInLayout;
    SWindow* m_pPaintCover; // while painting: the window that paints over what comes before it
    SWindow* m_pFocus;
    SWindow* m_pCapture;
    SWindow* m_pHover;
    struct TimerKey
    {
        SWindow* pWnd;
        UINT_PTR id;
        bool operator<(const TimerKey& o) const { return pWnd != o.pWnd ? pWnd < o.pWnd : id < o.id; }
    };
    std::map<UINT_PTR, TimerKey> m_timers; // native id -> window timer
    UINT_PTR m_nNextTimerId;
    HWND m_hTip;
    SWindow* m_pTipOwner;
    HICON m_hBigIcon, m_hSmallIcon;
};

} // namespace SOUI
