#pragma once
// A modal dialog that asks for one short text, such as a name. It shows a title and an input
// field with an initial text; OK accepts the text only when it is not empty (blanks around it
// are trimmed unless empty text is allowed), not longer than the limit and free of the refused
// characters. A refused text is named in a tip beside the field for two seconds and the dialog
// stays open. The layout "LAYOUT:XML_INPUTDLG" must hold a "text" named "txt_title", a
// "richedit" (or "edit") named "txt_input" and the buttons "btnOK" and "btnCancel" (a caption
// close button is "btn_close"); without the two controls the dialog ends at once with IDCANCEL.
//
//   SDlgInput dlg(L"old name", L"Rename", 32);
//   dlg.SetIllegalChars(L"\\/:*?\"<>|");
//   if (dlg.DoModal(hParent) == IDOK) use(dlg.GetText());
#include "DPIZoomDlg.h"

namespace SOUI {

class SRichEdit;
class SStatic;

class SDlgInput : public CDPIZoomDlg
{
public:
    static LPCWSTR StaticTypeName() { return L"dlginput"; }
    static LPCWSTR StaticBaseTypeName() { return CDPIZoomDlg::StaticTypeName(); }
    LPCWSTR GetTypeName() const override { return StaticTypeName(); }
    int GetObjectKind() const override { return StaticObjectKind(); }
    BOOL IsOfType(LPCWSTR pszType) const override
    {
        return IsSameTypeName(pszType, StaticTypeName()) || CDPIZoomDlg::IsOfType(pszType);
    }

    // The tip texts of a refused text.
    static const wchar_t kEmptyText[];    // "Name cannot be empty"
    static const wchar_t kTooLongText[];  // translated; %d: the limit
    static const wchar_t kIllegalText[];  // %s: the whole refused set
    enum { ERROR_TIP_MS = 2000 };

    // Either text may be null (empty); an empty title becomes "Input". nMaxLength counts UTF-16
    // units; -1 means no limit.
    SDlgInput(LPCWSTR pszText, LPCWSTR pszTitle, int nMaxLength);
    ~SDlgInput() override;

    // The characters that the text may not hold (null: none). Before DoModal.
    void SetIllegalChars(LPCWSTR pszChars);
    // Whether empty text is accepted (and blanks around the text kept); not by default.
    void SetAllowEmpty(BOOL bAllow) { m_bAllowEmpty = bAllow; }
    // After IDOK: the accepted text. After a refused OK: the text as read (trimmed when empty
    // text is refused). Before: the initial text.
    const SStringW& GetText() const { return m_strText; }
    const SStringW& GetTitle() const { return m_strTitle; }

    // WM_INITDIALOG: binds and fills the title and the input field, limits the field, focuses it
    // and selects its text. TRUE.
    BOOL OnInitDialog(HWND hWnd, LPARAM lParam);
    // Checks the field's text; ends the dialog with IDOK when it passes.
    void OnOK();
    void OnCancel();
    // Shows the text in the tip window above and right of the field's top-left corner.
    void ShowError(const SStringW& strText);

    BOOL HandleWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult,
                             DWORD dwMsgMapID = 0) override;
    // "btnOK" runs the checks, "btnCancel" and "btn_close" cancel; then the base's ids 1 and 2.
    BOOL ProcessEvent(EventArgs* pEvt) override;

    BOOL IsHandled() const { return m_bHandled; }
    void SetHandled(BOOL bHandled) { m_bHandled = bHandled; }

protected:
    BOOL m_bHandled;
    SStringW m_strTitle;
    SStringW m_strText;
    SStringW m_strIllegalChars;
    int m_nMaxLength;
    BOOL m_bAllowEmpty;
    SRichEdit* m_pTxtInput; // in the window tree while the window exists
    SStatic* m_pTxtTitle;
};

} // namespace SOUI
