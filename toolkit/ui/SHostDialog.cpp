/*
 * Runs a host window as a modal dialog with its own message loop inside DoModal, which creates,
 * shows and finally destroys the window. EndDialog, called by WM_CLOSE, Escape or an IDOK/IDCANCEL
 * command, stores the result and sets the exit flag that the loop checks after each message.
 */
#include "SHostDialog.h"

namespace SOUI {

SHostDialog::SHostDialog(LPCWSTR pszResName) : SHostWnd(pszResName), m_nRetCode(IDCANCEL), m_bExitModal(FALSE), m_bInLoop(FALSE) {}

INT_PTR SHostDialog::DoModal(HWND hParent)
{
    if (!hParent) hParent = GetActiveWindow();
    m_bExitModal = FALSE;
    // Reset per call so a window closed by other means returns IDCANCEL.
    m_nRetCode = IDCANCEL;
    HWND h = Create(hParent, WS_POPUP | WS_CLIPCHILDREN, 0, 0, 0, 0, 0);
    // -1 means the native window could not be created.
    if (!h) return -1;
    ::SendMessageW(h, WM_INITDIALOG, 0, 0);
    OnBeforeShowModal();
    BOOL parentWasEnabled = FALSE;
    if (hParent && ::IsWindowEnabled(hParent))
    {
        parentWasEnabled = TRUE;
        ::EnableWindow(hParent, FALSE);
    }
    // EndDialog called from WM_INITDIALOG or OnBeforeShowModal ends the dialog before it is ever
    // shown.
    if (!m_bExitModal && ::IsWindow(h)) ::ShowWindow(h, SW_SHOWNORMAL);
    m_bInLoop = TRUE;
    MSG msg;
    while (!m_bExitModal && ::IsWindow(h))
    {
        BOOL r = GetMessageW(&msg, nullptr, 0, 0);
        if (r == 0)
        {
            // GetMessage consumed WM_QUIT; posting it again lets the caller's loop also end.
            PostQuitMessage((int)msg.wParam); // keep the quit for the outer loop
            break;
        }
        if (r < 0) break;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    m_bInLoop = FALSE;
    // The owner is enabled again before the dialog is destroyed, since a disabled window cannot
    // take the activation back.
    if (parentWasEnabled) ::EnableWindow(hParent, TRUE);
    if (::IsWindow(h))
    {
        if (hParent && ::GetActiveWindow() == h) ::SetActiveWindow(hParent);
        ::DestroyWindow(h);
    }
    return m_nRetCode;
}

void SHostDialog::EndDialog(INT_PTR nResult)
{
    m_nRetCode = nResult;
    m_bExitModal = TRUE;
    // GetMessage blocks until a message arrives; WM_NULL makes it return so the loop sees
    // m_bExitModal.
    if (m_hWnd) ::PostMessageW(m_hWnd, WM_NULL, 0, 0); // wake the loop
}

BOOL SHostDialog::HandleWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult, DWORD dwMsgMapID)
{
    if (dwMsgMapID != 0) return FALSE;
    if (uMsg == WM_CLOSE)
    {
        // Ends the loop instead of destroying the window here; DoModal destroys it after the loop.
        EndDialog(IDCANCEL);
        lResult = 0;
        return TRUE;
    }
    return SHostWnd::HandleWindowMessage(hWnd, uMsg, wParam, lParam, lResult, dwMsgMapID);
}

BOOL SHostDialog::OnHostKey(UINT vk)
{
    if (vk == VK_ESCAPE)
    {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    return FALSE;
}

BOOL SHostDialog::ProcessEvent(EventArgs* pEvt)
{
    if (pEvt->GetObjectId() != EVT_CMD) return FALSE;
    if (pEvt->idFrom == IDOK || pEvt->idFrom == IDCANCEL)
    {
        // The command stops here so parents do not also handle IDOK or IDCANCEL.
        pEvt->bubbleUp = false;
        EndDialog(pEvt->idFrom);
        return TRUE;
    }
    return FALSE;
}

} // namespace SOUI
