/*
 * Implements a modal text-input dialog. OnInitDialog fills the title and the rich edit from the
 * constructor's text and sets the length limit. OnOK checks the entry for emptiness, length and
 * forbidden characters, and shows the first failure as a tip near the edit box. OK, Cancel and the
 * close button end the dialog. Messages not handled here go on to the scaled host dialog's map.
 */
#include "SDlgInput.h"

#include "DiagLog.h"
#include "MessageMap.h"
#include "SRichEdit.h"
#include "SStatic.h"
#include "SUiApplication.h"
#include "tips/TipWnd.h"

#include <richedit.h>

namespace SOUI {

const wchar_t SDlgInput::kEmptyText[] = L"Name cannot be empty";
const wchar_t SDlgInput::kTooLongText[] = L"The number of characters entered is greater than %d";
const wchar_t SDlgInput::kIllegalText[] = L"Name contains illegal charactors\u201C%s\u201D";

namespace {

// The text with its first placeholder replaced by the value, everything else as it stands: a
// translation is text, never a format.
SStringW ReplaceFirst(const SStringW& text, LPCWSTR pszPlaceholder, const SStringW& value)
{
    const int at = text.Find(pszPlaceholder);
    if (at < 0) return text;
    // "greater than %d" with "20" gives "greater than 20"; a translation without the placeholder
    // comes back unchanged.
    return text.Left(at) + value + text.Mid(at + static_cast<int>(wcslen(pszPlaceholder)));
}

bool IsBlank(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n';
}

// Removes spaces, tabs, carriage returns and line feeds from both ends.
void TrimBlanks(SStringW& text)
{
    int first = 0, end = text.GetLength();
    while (first < end && IsBlank(text[first])) ++first;
    while (end > first && IsBlank(text[end - 1])) --end;
    // Copies only when something was trimmed; an all-blank text ends up empty.
    if (first != 0 || end != text.GetLength()) text = text.Mid(first, end - first);
}

} // namespace

SDlgInput::SDlgInput(LPCWSTR pszText, LPCWSTR pszTitle, int nMaxLength)
    : CDPIZoomDlg(L"LAYOUT:XML_INPUTDLG"), m_bHandled(FALSE), m_strTitle(pszTitle ? pszTitle : L""),
      m_strText(pszText ? pszText : L""), m_nMaxLength(nMaxLength), m_bAllowEmpty(FALSE), m_pTxtInput(nullptr),
      m_pTxtTitle(nullptr)
{
    // A null or empty title becomes "Input".
    if (m_strTitle.IsEmpty()) m_strTitle = L"Input";
}

SDlgInput::~SDlgInput() {}

void SDlgInput::SetIllegalChars(LPCWSTR pszChars)
{
    m_strIllegalChars = pszChars ? pszChars : L"";
}

BOOL SDlgInput::OnInitDialog(HWND, LPARAM)
{
    m_pTxtTitle = FindChildByName2<SStatic>(L"txt_title");
    m_pTxtInput = FindChildByName2<SRichEdit>(L"txt_input");
    if (!m_pTxtTitle || !m_pTxtInput) {
        // The lookup has logged which control is missing; a dialog without them cannot work.
        DIAG_LOGT(LOG_LEVEL_DEBUG, "The input dialog's layout lacks txt_title or txt_input: the dialog is cancelled");
        // Cleared so that OnOK and ShowError find no controls and then cancel or do nothing.
        m_pTxtTitle = nullptr;
        m_pTxtInput = nullptr;
        EndDialog(IDCANCEL);
        return TRUE;
    }
    m_pTxtTitle->SetWindowText(m_strTitle);
    // The text goes in before the limit, so a longer initial text stays whole.
    m_pTxtInput->SetWindowText(m_strText);
    m_pTxtInput->SendSwndMessage(EM_EXLIMITTEXT, static_cast<WPARAM>(m_nMaxLength), 0);
    m_pTxtInput->SetFocus();
    // Selects from the start to position 0xFFFF, which covers the whole initial text when it is
    // shorter than that, so typing replaces it.
    m_pTxtInput->SendSwndMessage(EM_SETSEL, 0, 0xFFFF);
    return TRUE;
}

void SDlgInput::OnOK()
{
    if (!m_pTxtInput) {
        EndDialog(IDCANCEL);
        return;
    }
    m_strText = m_pTxtInput->GetWindowText();
    SStringW error;
    // Blanks are trimmed only when an empty entry is refused; when empty is allowed, the text is
    // kept exactly as typed.
    if (!m_bAllowEmpty) {
        TrimBlanks(m_strText);
        if (m_strText.IsEmpty()) error = kEmptyText;
    }
    // Each check runs only while no earlier one has failed, so only one message is shown. A limit
    // of -1 turns the length check off; 25 characters against a limit of 20 gives the too-long
    // message with 20.
    if (error.IsEmpty() && m_nMaxLength != -1 && m_strText.GetLength() > m_nMaxLength) {
        SStringW limit;
        limit.Format(L"%d", m_nMaxLength);
        error = ReplaceFirst(SUiApplication::Tr(kTooLongText, L""), L"%d", limit);
    }
    // FindOneOf looks for any single character of m_strIllegalChars. The message lists the whole
    // set and, unlike the too-long text, is not passed through the translator.
    if (error.IsEmpty() && !m_strIllegalChars.IsEmpty() && m_strText.FindOneOf(m_strIllegalChars) >= 0)
        error = ReplaceFirst(kIllegalText, L"%s", m_strIllegalChars);
    if (!error.IsEmpty()) {
        ShowError(error);
        // The dialog stays open, with focus back on the edit box.
        m_pTxtInput->SetFocus();
        return;
    }
    EndDialog(IDOK);
}

void SDlgInput::OnCancel()
{
    EndDialog(IDCANCEL);
}

void SDlgInput::ShowError(const SStringW& strText)
{
    if (!m_pTxtInput || !m_hWnd) return;
    const RECT rc = m_pTxtInput->GetWindowRect();
    // A point 50 and 15 pixels inside the edit box's top-left corner, converted from client to
    // screen coordinates for the tip.
    POINT pt = {rc.left + 50, rc.top + 15};
    ::ClientToScreen(m_hWnd, &pt);
    CTipWnd::ShowTip(pt.x, pt.y, CTipWnd::ANCHOR_BOTTOMLEFT, strText, ERROR_TIP_MS);
}

BOOL SDlgInput::HandleWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult,
                                    DWORD dwMsgMapID)
{
    CFlagKeeper keep(m_bHandled);
    if (dwMsgMapID != 0) return FALSE;
    // RunMapEntry returns TRUE unless the handler cleared m_bHandled; in that case the message
    // goes on to the maps below.
    if (uMsg == WM_CREATE &&
        RunMapEntry(m_bHandled, lResult, [&] { return CDPIZoomDlg::OnCreate(reinterpret_cast<LPCREATESTRUCT>(lParam)); }))
        return TRUE;
    if (uMsg == WM_INITDIALOG &&
        RunMapEntry(m_bHandled, lResult, [&] { return OnInitDialog(reinterpret_cast<HWND>(wParam), lParam); }))
        return TRUE;
    // The host dialog's map, the base's DPI entry and the reflection; WM_CREATE and
    // WM_INITDIALOG never get this far, so nothing of the base's own entries is skipped.
    CFlagKeeper keepBase(CDPIZoomDlg::m_bHandled);
    // keepBase restores the base's own handled flag after the base map runs, just as keep does for
    // m_bHandled.
    return HandleScaledHostMessage(hWnd, uMsg, wParam, lParam, lResult);
}

BOOL SDlgInput::ProcessEvent(EventArgs* pEvt)
{
    // Only command events from controls with a non-empty name are checked; all others go straight
    // to the base.
    if (pEvt && pEvt->GetObjectId() == EVT_CMD && pEvt->nameFrom && *pEvt->nameFrom) {
        const bool ok = wcscmp(pEvt->nameFrom, L"btnOK") == 0;
        const bool cancel = wcscmp(pEvt->nameFrom, L"btnCancel") == 0 || wcscmp(pEvt->nameFrom, L"btn_close") == 0;
        if (ok || cancel) {
            pEvt->bubbleUp = false;
            if (ok)
                OnOK();
            else
                OnCancel();
            // TRUE unless the handler set bubbleUp again, in which case the event travels on.
            return !pEvt->bubbleUp;
        }
    }
    return CDPIZoomDlg::ProcessEvent(pEvt);
}

} // namespace SOUI
