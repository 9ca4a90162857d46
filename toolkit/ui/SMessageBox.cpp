/*
 * Shows a message box from an XML layout template instead of the system dialog. A template set by
 * the program is preferred over the default one, and the system box is used only when neither is
 * set. MessageBox loads the template, stores the text, caption, scale and button ids, then runs
 * DoModal. OnBeforeShowModal fills in the named controls from that state. The result comes back
 * through OnHostKey or ProcessEvent, each of which ends the dialog with a button id.
 */
#include "SMessageBox.h"
#include "STabCtrl.h"
#include "SUiApplication.h"

namespace SOUI {

namespace {
pugi::xml_document& ProgramTemplate()
{
    static pugi::xml_document doc;
    return doc;
}
pugi::xml_document& DefaultTemplate()
{
    static pugi::xml_document doc;
    return doc;
}
pugi::xml_node CurrentTemplate()
{
    // The program's template shadows the default one. Resetting the program template brings the
    // default back.
    if (ProgramTemplate().first_child()) return ProgramTemplate().first_child();
    return DefaultTemplate().first_child();
}
} // namespace

BOOL SMessageBoxImpl::SetMsgTemplate(pugi::xml_node xmlNode)
{
    // A rejected node leaves any earlier program template in place.
    if (!xmlNode || wcscmp(xmlNode.name(), L"SOUI") != 0 || !xmlNode.attribute(L"minSize")) return FALSE;
    ProgramTemplate().reset();
    ProgramTemplate().append_copy(xmlNode);
    return TRUE;
}

void SMessageBoxImpl::SetDefaultTemplate(pugi::xml_node xmlNode)
{
    DefaultTemplate().reset();
    if (xmlNode) DefaultTemplate().append_copy(xmlNode);
}

void SMessageBoxImpl::ResetTemplate()
{
    ProgramTemplate().reset();
    DefaultTemplate().reset();
}

SMessageBoxImpl::SMessageBoxImpl() : m_uType(MB_OK), m_nScale(100) {}

INT_PTR SMessageBoxImpl::MessageBox(HWND hOwner, LPCWSTR pszText, LPCWSTR pszCaption, UINT uType, int nScale)
{
    pugi::xml_node tpl = CurrentTemplate();
    // With neither template set, the call goes to the Win32 MessageBoxW with the same arguments.
    if (!tpl) return ::MessageBoxW(hOwner, pszText, pszCaption, uType);
    SetLayoutXml(tpl);
    m_strText = pszText ? pszText : L"";
    m_strCaption = pszCaption ? pszCaption : L"";
    m_uType = uType;
    // Scales below 100 are raised to 100, so 75 becomes 100.
    m_nScale = nScale < 100 ? 100 : nScale;
    switch (uType & MB_TYPEMASK)
    {
    case MB_OKCANCEL: m_buttons = {IDOK, IDCANCEL}; break;
    case MB_ABORTRETRYIGNORE: m_buttons = {IDABORT, IDRETRY, IDIGNORE}; break;
    case MB_YESNOCANCEL: m_buttons = {IDYES, IDNO, IDCANCEL}; break;
    case MB_YESNO: m_buttons = {IDYES, IDNO}; break;
    case MB_RETRYCANCEL: m_buttons = {IDRETRY, IDCANCEL}; break;
    default: m_buttons = {IDOK}; break;
    }
    INT_PTR r = DoModal(hOwner);
    // Only the plain OK box has one button. Cancelling it (close button, Escape) therefore reports
    // IDOK.
    if (r == IDCANCEL && m_buttons.size() == 1) r = m_buttons[0];
    return r;
}

void SMessageBoxImpl::OnBeforeShowModal()
{
    pugi::xml_node texts = CurrentTemplate().child(L"buttonText");
    if (SWindow* title = FindChildByName(L"msgtitle")) title->SetWindowText(m_strCaption);
    if (SWindow* text = FindChildByName(L"msgtext")) text->SetWindowText(m_strText);
    static const LPCWSTR names[] = {L"button1st", L"button2nd", L"button3rd"};
    if (STabCtrl* tab = FindChildByName2<STabCtrl>(L"btnSwitch"))
    {
        // The tab page index is the button count minus one. MB_YESNOCANCEL, with three buttons,
        // shows page index 2.
        tab->SetCurSel((int)m_buttons.size() - 1);
        STabPage* page = tab->GetPage((int)m_buttons.size() - 1);
        for (size_t i = 0; page && i < m_buttons.size() && i < 3; ++i)
        {
            SWindow* btn = page->FindChildByName(names[i]);
            if (!btn) continue;
            // IDOK keeps this default key.
            LPCWSTR key = L"ok";
            switch (m_buttons[i])
            {
            case IDCANCEL: key = L"cancel"; break;
            case IDABORT: key = L"abort"; break;
            case IDRETRY: key = L"retry"; break;
            case IDIGNORE: key = L"ignore"; break;
            case IDYES: key = L"yes"; break;
            case IDNO: key = L"no"; break;
            }
            btn->SetID(m_buttons[i]);
            // When "buttonText" lacks the key, or the template has no such child, as_string
            // returns the key itself, so the button reads "yes", for example.
            btn->SetWindowText(texts.attribute(key).as_string(key));
        }
    }
    // The box at its scale, centred on its owner.
    SDispatchMessage(UM_SETSCALE, m_nScale);
    SIZE sz = GetLayoutSize(m_nScale);
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, sz.cx, sz.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CenterWindow(GetWindow(m_hWnd, GW_OWNER));
    UpdateLayout();
}

BOOL SMessageBoxImpl::OnHostKey(UINT vk)
{
    if (vk == VK_RETURN)
    {
        // Return always picks the first button. MB_YESNO answers IDYES.
        EndDialog(m_buttons.front());
        return TRUE;
    }
    return SHostDialog::OnHostKey(vk);
}

BOOL SMessageBoxImpl::ProcessEvent(EventArgs* pEvt)
{
    if (pEvt->GetObjectId() != EVT_CMD) return FALSE;
    int id = pEvt->idFrom;
    for (int b : m_buttons)
        if (b == id)
        {
            pEvt->bubbleUp = false;
            EndDialog(id);
            return TRUE;
        }
    // IDCANCEL ends the box even when it is not one of the buttons.
    if (id == IDCANCEL)
    {
        pEvt->bubbleUp = false;
        EndDialog(IDCANCEL);
        return TRUE;
    }
    return FALSE;
}

INT_PTR SMessageBox(HWND hOwner, LPCWSTR pszText, LPCWSTR pszCaption, UINT uType, int nScale)
{
    SMessageBoxImpl box;
    return box.MessageBox(hOwner, pszText, pszCaption, uType, nScale);
}

} // namespace SOUI
