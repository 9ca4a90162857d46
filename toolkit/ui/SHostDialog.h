#pragma once
// A modal host window: DoModal creates the window, sends WM_INITDIALOG, shows it and runs a
// message loop until EndDialog; the owner is disabled meanwhile. WM_CLOSE and Escape end it
// with IDCANCEL; a command from the control with id 1 ends it with IDOK, id 2 with IDCANCEL.
#include "SHostWnd.h"

namespace SOUI {

class SHostDialog : public SHostWnd
{
public:
    static LPCWSTR StaticTypeName() { return L"hostdlg"; }
    static LPCWSTR StaticBaseTypeName() { return L"hostwnd"; }
    LPCWSTR GetTypeName() const override { return StaticTypeName(); }
    BOOL IsOfType(LPCWSTR pszType) const override
    {
        return IsSameTypeName(pszType, StaticTypeName()) || SHostWnd::IsOfType(pszType);
    }

    explicit SHostDialog(LPCWSTR pszResName = nullptr);

    INT_PTR DoModal(HWND hParent = nullptr);
    void EndDialog(INT_PTR nResult);
    BOOL IsInModalLoop() const { return m_bInLoop; }

    BOOL HandleWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult,
                             DWORD dwMsgMapID = 0) override;
    BOOL ProcessEvent(EventArgs* pEvt) override;

protected:
    BOOL OnHostKey(UINT vk) override;
    // Called after the window exists and before it is shown (creation hook for subclasses).
    virtual void OnBeforeShowModal() {}

    INT_PTR m_nRetCode;
    BOOL m_bExitModal;
    BOOL m_bInLoop;
};

} // namespace SOUI
