/*
 * Routes the command events of a dialog's standard caption and OK/Cancel buttons to actions:
 * ProcessEvent filters an event by source, type and sender name, looks the name up in a fixed
 * table and calls the matching member, which ends the dialog through the bound host or sends it a
 * system command. Until Init binds a host every event is refused.
 */
#include "CommonEventHandler.h"

#include "SHostDialog.h"

CCommonEventHandler::CCommonEventHandler() : m_pHost(nullptr), m_hWnd(nullptr) {}

CCommonEventHandler::~CCommonEventHandler() {}

void CCommonEventHandler::Init(SOUI::SHostDialog* pHost)
{
    m_pHost = pHost;
    // A snapshot only; the actions go through m_pHost, so a window created later is still reached.
    m_hWnd = pHost ? pHost->m_hWnd : nullptr;
}

bool CCommonEventHandler::IsFromOwnHost(const SOUI::EventArgs* pEvt) const
{
    const SOUI::SWindow* sender = SOUI::sobj_cast<SOUI::SWindow>(pEvt->sender);
    if (!pEvt->sender || !sender) return true; // not a window: the name decides
    // Walks from the sender up through its parents; a window of another dialog reaches the root
    // without meeting the host.
    for (const SOUI::SWindow* w = sender; w; w = w->GetParent())
        if (w == m_pHost) return true;
    return false;
}

BOOL CCommonEventHandler::ProcessEvent(SOUI::EventArgs* pEvt)
{
    if (!m_pHost || !pEvt) return FALSE;
    if (!IsFromOwnHost(pEvt)) return FALSE;
    if (pEvt->GetObjectId() != SOUI::EVT_CMD) return FALSE;
    if (!pEvt->nameFrom || !*pEvt->nameFrom) return FALSE;

    typedef void (CCommonEventHandler::*Action)();
    static const struct
    {
        const wchar_t* name;
        Action action;
    } kButtons[] = {
        {L"btn_close", &CCommonEventHandler::OnCancel},    {L"btn_min", &CCommonEventHandler::OnMinimize},
        {L"btn_max", &CCommonEventHandler::OnMaximize},    {L"btn_restore", &CCommonEventHandler::OnRestore},
        {L"btnOK", &CCommonEventHandler::OnOK},            {L"btnCancel", &CCommonEventHandler::OnCancel},
    };
    // The first exact, case-sensitive match wins; two names lead to OnCancel.
    for (const auto& button : kButtons) {
        if (wcscmp(pEvt->nameFrom, button.name) != 0) continue;
        // Cleared before the action so the result tells whether the event was consumed; the
        // actions shown leave it cleared, giving TRUE.
        pEvt->bubbleUp = false;
        (this->*button.action)();
        return !pEvt->bubbleUp;
    }
    return FALSE;
}

void CCommonEventHandler::EndHostDialog(INT_PTR nResult)
{
    if (m_pHost) m_pHost->EndDialog(nResult);
}

void CCommonEventHandler::SendSysCommand(WPARAM nCommand)
{
    // SendMessageW runs the command before returning.
    if (m_pHost && m_pHost->m_hWnd) ::SendMessageW(m_pHost->m_hWnd, WM_SYSCOMMAND, nCommand, 0);
}

void CCommonEventHandler::OnOK()
{
    EndHostDialog(IDOK);
}

void CCommonEventHandler::OnCancel()
{
    EndHostDialog(IDCANCEL);
}

void CCommonEventHandler::OnClose()
{
    OnCancel();
}

void CCommonEventHandler::OnMinimize()
{
    SendSysCommand(SC_MINIMIZE);
}

void CCommonEventHandler::OnMaximize()
{
    SendSysCommand(SC_MAXIMIZE);
}

void CCommonEventHandler::OnRestore()
{
    SendSysCommand(SC_RESTORE);
}
