#pragma once
// The standard buttons of a host dialog in one reusable handler: "btn_close" and "btnCancel" end
// the dialog with IDCANCEL, "btnOK" with IDOK, and "btn_min", "btn_max" and "btn_restore" send
// the matching system command to the dialog's window. A dialog binds it with Init and hands it
// the events that its own event map leaves; only events raised inside the dialog (or by objects
// that are not windows) count.
//
//   BOOL CMyDlg::ProcessEvent(EventArgs* e) { return OwnEntries(e) || m_commonHandler.ProcessEvent(e); }
#include "EventArgs.h"

#include <windows.h>

namespace SOUI {
class SHostDialog;
}

class CCommonEventHandler
{
public:
    CCommonEventHandler();
    virtual ~CCommonEventHandler();
    CCommonEventHandler(const CCommonEventHandler&) = delete;
    CCommonEventHandler& operator=(const CCommonEventHandler&) = delete;

    // Binds the handler to a host dialog, which must outlive the handler's use; may bind anew.
    void Init(SOUI::SHostDialog* pHost);
    // The command events of the six buttons, by the sender's exact name; TRUE when acted on.
    virtual BOOL ProcessEvent(SOUI::EventArgs* pEvt);

    // The actions; each does nothing while the handler is unbound.
    void OnOK();
    void OnCancel();
    void OnClose();
    void OnMinimize();
    void OnMaximize();
    void OnRestore();

    SOUI::SHostDialog* m_pHost; // not owned
    HWND m_hWnd;                // the host's window when Init ran; the actions read the host's own

private:
    void EndHostDialog(INT_PTR nResult);
    void SendSysCommand(WPARAM nCommand);
    // Whether an event counts: a window sender must be the host or lie inside it.
    bool IsFromOwnHost(const SOUI::EventArgs* pEvt) const;
};
