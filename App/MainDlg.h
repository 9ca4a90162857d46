#pragma once
// The main window: a host window built from "LAYOUT:XML_MAINWND". It sets its icon, title and
// scale when initialised, turns its caption buttons into system commands, follows DPI changes,
// can restart the program, and hands every other message and event to its handler.
#include "DpiHandler.h"
#include "SHostWnd.h"
#include "UIEventHandler.h"

// Restarts the program (nothing in the program sends it; any sender may post it).
const UINT UM_RESTART = WM_USER + 104; // 1128

class CMainDlg : public SOUI::SHostWnd, public SOUI::SDpiHandler<CMainDlg>
{
public:
    explicit CMainDlg(LPCWSTR pszLayout);
    ~CMainDlg() override;

    BOOL HandleWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult,
                             DWORD dwMsgMapID = 0) override;
    BOOL ProcessEvent(SOUI::EventArgs* pEvt) override;

    // Resizes the window to nScale percent of its layout size and centres it on the primary
    // display; a scale below 100 changes nothing.
    void SetScale(int nScale);
    // A DPI change: the new scale becomes the program's scale and the window's.
    void ApplyDpiScale(WORD nScale, const RECT* pRect) override;

    BOOL IsHandled() const { return m_bHandled; }
    void SetHandled(BOOL bHandled) { m_bHandled = bHandled; }
    CUIEventHandler& Handler() { return m_uiHandler; }

    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    BOOL OnInitDialog(HWND hWnd, LPARAM lParam);
    LRESULT OnRestart();
    void OnClose();
    LRESULT OnMinimize();
    LRESULT OnMaximize();
    LRESULT OnRestore();

protected:
    void AfterWindowDestroyed(HWND hWnd) override;

private:
    void FitRootToClient(int cx, int cy);
    void ReleaseIcon();

    BOOL m_bHandled;
    BOOL m_bInitDone;
    HICON m_hIcon; // the window's big icon, loaded for it and destroyed with it
    CUIEventHandler m_uiHandler;
};
