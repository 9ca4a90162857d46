#pragma once
// Text input ("richedit", and "edit" with a cue text): a caret, selection with the mouse and
// Shift, the clipboard (Ctrl+C/X/V, the context menu of the edit-menu template), a length limit,
// read-only and password modes, one line or several ("multiLines"; lines break at "\n" and
// scroll with the wheel). It answers the edit messages EM_SETSEL, EM_GETSEL, EM_LIMITTEXT,
// EM_EXLIMITTEXT, EM_SCROLLCARET, EM_REPLACESEL, EM_SETREADONLY, WM_GETTEXT(LENGTH), WM_SETTEXT,
// WM_CUT/COPY/PASTE/CLEAR, and raises EventRENotify (EN_CHANGE, EN_SETFOCUS, EN_KILLFOCUS).
#include "SPanel.h"

namespace SOUI {

class SRichEdit : public SPanel
{
    SOUI_CLASS_NAME(SRichEdit, SPanel, L"richedit")
public:
    SRichEdit();
    HRESULT ApplyAttribute(const SStringW& strName, const SStringW& strValue, BOOL bLoading) override;
    BOOL RouteMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    // The background, then the text (PaintText).
    void OnPaint(IRenderTarget* pRT) override;
    // The text with its selection and caret, without the background.
    virtual void PaintText(IRenderTarget* pRT);
    void OnLButtonDown(UINT nFlags, POINT pt) override;
    void OnLButtonUp(UINT nFlags, POINT pt) override;
    void OnLButtonDblClk(UINT nFlags, POINT pt) override;
    void OnRButtonDown(UINT nFlags, POINT pt) override;
    void OnMouseMove(UINT nFlags, POINT pt) override;
    BOOL OnMouseWheel(UINT nFlags, short zDelta, POINT pt) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnSetFocus() override;
    void OnKillFocus() override;
    void OnTimer(UINT_PTR id) override;
    UINT OnGetDlgCode() const override { return DLGC_WANTCHARS | DLGC_WANTARROWS | (m_bWantTab ? DLGC_WANTTAB : 0); }
    HCURSOR GetCursor(POINT pt) const override { return LoadCursorW(nullptr, IDC_IBEAM); }
    void MeasureContentSize(SIZE* psz, int nWidthLimit) override;

    SStringW GetWindowText(BOOL bRawText = FALSE) const override { return m_strEdit; }
    void SetWindowText(LPCWSTR pszText) override;
    void SetSel(int nStart, int nEnd);
    void GetSel(int* pnStart, int* pnEnd) const;
    void ReplaceSel(LPCWSTR pszText);
    void SetLimitText(int nLimit) { m_nLimit = nLimit; }
    int GetLimitText() const { return m_nLimit; }
    void SetReadOnly(BOOL bReadOnly) { m_bReadOnly = bReadOnly; }
    // The edit's enable handling: the window's, then the text takes the colour of the style for
    // the new state: enabled, "colorText" (black when the style sets none); disabled,
    // "colorTextDisable", else "colorText" (kept when the style sets neither). Until it first
    // runs the text follows the style's colour for the window's state. The edit's own routing
    // leaves WM_ENABLE to the window; a derived edit calls this where it wants it.
    void OnEnableEdit(BOOL bEnable, UINT nStatus);
    // The colour the text is drawn in now.
    COLORREF GetEditTextColor() const { return m_crDefText != CR_INVALID ? m_crDefText : GetTextColor(); }

protected:
    int PosFromPoint(POINT pt) const;
    POINT PointFromPos(int nPos) const; // top-left of the caret
    void Notify(DWORD code);
    void EnsureCaretVisible();
    void UpdateScroll();
    void ShowContextMenu(POINT pt);
    SStringW DisplayText() const;
    int LineHeight() const;
    void LineOf(int nPos, int* pLine, int* pLineStart) const;
    int LineCount() const;

    SStringW m_strEdit;
    int m_nCaret, m_nAnchor; // selection = [min, max) of the two
    int m_nLimit;
    BOOL m_bReadOnly, m_bPassword, m_bWantTab, m_bAutoSel, m_bCaretOn, m_bSelecting;
    int m_nScrollX;
    COLORREF m_crSelBk;
    COLORREF m_crDefText; // set by OnEnableEdit; CR_INVALID: the style's colour for the state
};

// Edit box ("edit"): a rich edit that shows a cue text ("cueText", "cueColor") while empty.
class SEdit : public SRichEdit
{
    SOUI_CLASS_NAME(SEdit, SRichEdit, L"edit")
public:
    SEdit();
    HRESULT ApplyAttribute(const SStringW& strName, const SStringW& strValue, BOOL bLoading) override;
    // The text, or the cue text while the edit is empty and has no focus.
    void PaintText(IRenderTarget* pRT) override;
    BOOL RetranslateTexts() override;

protected:
    STrText m_strCue;
    COLORREF m_crCue;
};

} // namespace SOUI
