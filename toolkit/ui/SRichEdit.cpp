/*
 * Implements a text edit control drawn by the toolkit itself. The text lives in m_strEdit, and the
 * selection is the range between the anchor and caret indexes. Lines are split only at '\n'.
 * PointFromPos and PosFromPoint convert between indexes and pixels by measuring line prefixes with
 * the font, and painting, mouse hits, arrow keys and scrolling all rely on them. Keys, mouse, the
 * context menu and edit messages end in SetSel or ReplaceSel, which fire EN_CHANGE through Notify.
 * SEdit adds cue text shown while the edit is empty and unfocused.
 */
#include "SRichEdit.h"
#include "SAttrParse.h"
#include "SHostWnd.h"
#include "SMenuEx.h"
#include "SRicheditMenuDef.h"
#include "SUiApplication.h"

#include <algorithm>

#ifndef EM_EXLIMITTEXT
#define EM_EXLIMITTEXT (WM_USER + 53)
#endif

namespace SOUI {

namespace {
// The caret blink timer. OnTimer hands any other id on unhandled.
const UINT_PTR TIMER_CARET = 1;
}

// m_nLimit starts at the largest int, the same value that RouteMessage restores when a limit of
// zero or less is set.
SRichEdit::SRichEdit()
    : m_nCaret(0), m_nAnchor(0), m_nLimit(0x7FFFFFFF), m_bReadOnly(FALSE), m_bPassword(FALSE), m_bWantTab(FALSE),
      m_bAutoSel(FALSE), m_bCaretOn(FALSE), m_bSelecting(FALSE), m_nScrollX(0), m_crSelBk(0xFFD77800),
      m_crDefText(CR_INVALID)
{
    m_bFocusable = TRUE;
    m_evtSet.RegisterEvent<EventRENotify>();
    m_style.m_nVAlign = DT_VCENTER;
    m_style.m_crBkgnd = 0xFFFFFFFF;
}

// Attribute names match without regard to case, and unknown names go to SPanel. Setting maxBuf
// does not cut text already present; only later inserts or SetWindowText respect it. "text" asks
// for relayout because the content size depends on it.
HRESULT SRichEdit::ApplyAttribute(const SStringW& n, const SStringW& v, BOOL bLoading)
{
    HRESULT hr = S_OK;
    if (n.CompareNoCase(L"readOnly") == 0) m_bReadOnly = SAttrParse::Bool(v);
    else if (n.CompareNoCase(L"password") == 0) m_bPassword = SAttrParse::Bool(v);
    else if (n.CompareNoCase(L"wantTab") == 0) m_bWantTab = SAttrParse::Bool(v);
    else if (n.CompareNoCase(L"autoSel") == 0) m_bAutoSel = SAttrParse::Bool(v);
    else if (n.CompareNoCase(L"maxBuf") == 0) m_nLimit = SAttrParse::Int(v);
    else if (n.CompareNoCase(L"colorSelBkgnd") == 0) m_crSelBk = SAttrParse::Color(v);
    else if (n.CompareNoCase(L"text") == 0)
    {
        SetWindowText(SAttrParse::String(v));
        hr = HRET_FLAG_LAYOUT;
    }
    else return SPanel::ApplyAttribute(n, v, bLoading);
    return CompleteAttribute(n, v, bLoading, hr);
}

// Has the same length as m_strEdit, so indexes into either string line up.
SStringW SRichEdit::DisplayText() const
{
    return m_bPassword ? SStringW(L'*', m_strEdit.GetLength()) : m_strEdit;
}

int SRichEdit::LineHeight() const
{
    return GetFont()->TextHeight();
}

void SRichEdit::LineOf(int nPos, int* pLine, int* pLineStart) const
{
    int line = 0, start = 0;
    for (int i = 0; i < nPos && i < m_strEdit.GetLength(); ++i)
        if (m_strEdit[i] == L'\n')
        {
            ++line;
            start = i + 1;
        }
    *pLine = line;
    *pLineStart = start;
}

// Newlines plus one, so an empty text still has one line.
int SRichEdit::LineCount() const
{
    int n = 1;
    for (int i = 0; i < m_strEdit.GetLength(); ++i)
        if (m_strEdit[i] == L'\n') ++n;
    return n;
}

// Width of the characters in [from, to) measured as a single line; an empty or reversed range is
// 0.
static int TextWidth(IFont* font, const SStringW& text, int from, int to)
{
    if (to <= from) return 0;
    return font->MeasureText(text.c_str() + from, to - from, DT_SINGLELINE).cx;
}

POINT SRichEdit::PointFromPos(int nPos) const
{
    RECT rc;
    GetTextArea(&rc);
    int line, start;
    LineOf(nPos, &line, &start);
    SStringW shown = DisplayText();
    int lh = LineHeight();
    int top = m_style.m_bMultiLines ? rc.top + line * lh - m_siVer.nPos : rc.top + ((rc.bottom - rc.top) - lh) / 2;
    return POINT{rc.left - m_nScrollX + TextWidth(GetFont(), shown, start, nPos), top};
}

// Inverse of PointFromPos. The line comes from y, clamped at 0; a y below the last line stays on
// the last line. The result is the first character whose horizontal midpoint lies right of x: with
// prefix widths 10 and 20, x = 14 returns i and x = 16 moves past it. The line height is clamped
// to 1 to avoid dividing by zero.
int SRichEdit::PosFromPoint(POINT pt) const
{
    RECT rc;
    GetTextArea(&rc);
    int lh = std::max(1, LineHeight());
    int line = m_style.m_bMultiLines ? std::max(0, (int)(pt.y - rc.top + m_siVer.nPos) / lh) : 0;
    int start = 0, cur = 0;
    for (int i = 0; i < m_strEdit.GetLength() && cur < line; ++i)
        if (m_strEdit[i] == L'\n')
        {
            ++cur;
            start = i + 1;
        }
    int end = start;
    while (end < m_strEdit.GetLength() && m_strEdit[end] != L'\n') ++end;
    SStringW shown = DisplayText();
    int x = pt.x - rc.left + m_nScrollX;
    IFont* font = GetFont();
    for (int i = start; i < end; ++i)
    {
        int a = TextWidth(font, shown, start, i), b = TextWidth(font, shown, start, i + 1);
        if (x < (a + b) / 2) return i;
    }
    return end;
}

// Scrolls by exactly the overflow. With the left edge at 5 and the caret at -20, m_nScrollX drops
// by 25, and it never goes below 0. Vertical scrolling happens only in multi-line mode with the
// vertical bar shown.
void SRichEdit::EnsureCaretVisible()
{
    RECT rc;
    GetTextArea(&rc);
    POINT p = PointFromPos(m_nCaret);
    int w = rc.right - rc.left;
    if (p.x < rc.left) m_nScrollX -= rc.left - p.x;
    else if (p.x > rc.right - 1) m_nScrollX += p.x - (rc.right - 1);
    if (m_nScrollX < 0 || w <= 0) m_nScrollX = std::max(0, m_nScrollX);
    if (m_style.m_bMultiLines && m_siVer.bShow)
    {
        int lh = LineHeight();
        if (p.y < rc.top) SetScrollPos(TRUE, m_siVer.nPos - (rc.top - p.y), FALSE);
        else if (p.y + lh > rc.bottom) SetScrollPos(TRUE, m_siVer.nPos + (p.y + lh - rc.bottom), FALSE);
    }
}

// The range is in pixels, all lines times the line height, with the text-area height as the page.
void SRichEdit::UpdateScroll()
{
    if (!m_style.m_bMultiLines) return;
    RECT rc;
    GetTextArea(&rc);
    SetScrollRange(TRUE, 0, LineCount() * LineHeight(), rc.bottom - rc.top);
}

void SRichEdit::Notify(DWORD code)
{
    EventRENotify evt(this);
    evt.iNotify = code;
    FireEvent(&evt);
}

// A null text becomes empty. In single-line mode each CRLF pair becomes one space; then every
// remaining '\r' is dropped. Overlong text is cut to the limit without a beep. The caret and
// anchor move to the end, so nothing is selected, and EN_CHANGE fires even during attribute
// loading.
void SRichEdit::SetWindowText(LPCWSTR pszText)
{
    SStringW t = pszText ? pszText : L"";
    if (!m_style.m_bMultiLines) t.Replace(L"\r\n", L" ");
    t.Remove(L'\r');
    if (t.GetLength() > m_nLimit) t = t.Left(m_nLimit);
    m_strEdit = t;
    m_nCaret = m_nAnchor = t.GetLength();
    m_nScrollX = 0;
    UpdateScroll();
    RequestRelayout();
    Invalidate();
    Notify(EN_CHANGE);
}

// A negative start collapses the selection at the end. A negative or too-large end means the end
// of the text. The anchor is clamped, and an end before the start is allowed because GetSel orders
// the pair. SetSel(0, -1) selects all with the caret at the end. The view is not scrolled.
void SRichEdit::SetSel(int nStart, int nEnd)
{
    int len = m_strEdit.GetLength();
    if (nStart < 0)
    {
        m_nAnchor = m_nCaret = len; // -1 removes the selection
    }
    else
    {
        if (nEnd < 0 || nEnd > len) nEnd = len;
        m_nAnchor = std::min(nStart, len);
        m_nCaret = nEnd;
    }
    Invalidate();
}

void SRichEdit::GetSel(int* pnStart, int* pnEnd) const
{
    if (pnStart) *pnStart = std::min(m_nAnchor, m_nCaret);
    if (pnEnd) *pnEnd = std::max(m_nAnchor, m_nCaret);
}

// The room is the limit minus the text left after the selection is removed. With limit 10, text 8
// and 2 selected, the room is 4, so inserting "abcdef" keeps "abcd" and beeps. An empty insert
// with no selection returns without EN_CHANGE. The caret lands after the inserted text.
void SRichEdit::ReplaceSel(LPCWSTR pszText)
{
    SStringW ins = pszText ? pszText : L"";
    ins.Remove(L'\r');
    if (!m_style.m_bMultiLines) ins.Remove(L'\n');
    int a, b;
    GetSel(&a, &b);
    int room = m_nLimit - (m_strEdit.GetLength() - (b - a));
    if (room < 0) room = 0;
    if (ins.GetLength() > room)
    {
        ins = ins.Left(room);
        MessageBeep(MB_OK);
    }
    if (a == b && ins.IsEmpty()) return;
    m_strEdit = m_strEdit.Left(a) + ins + m_strEdit.Mid(b);
    m_nCaret = m_nAnchor = a + ins.GetLength();
    UpdateScroll();
    EnsureCaretVisible();
    Invalidate();
    Notify(EN_CHANGE);
}

void SRichEdit::OnPaint(IRenderTarget* pRT)
{
    RECT client = GetClientRect();
    DrawBackground(pRT, &client);
    PaintText(pRT);
}

// The drawing rectangle reaches far past the right edge so each line is drawn whole; the pushed
// clip still limits output to the text area. The loop runs once more for the empty line after a
// trailing '\n'. The selection background is painted only while focused, and the caret only when
// blinking on and nothing is selected.
void SRichEdit::PaintText(IRenderTarget* pRT)
{
    RECT rc;
    GetTextArea(&rc);
    pRT->PushClipRect(&rc);
    SAutoRefPtr<IRenderObj> oldFont;
    pRT->SelectObject(GetFont(), &oldFont);
    SStringW shown = DisplayText();
    int lh = LineHeight();
    int selA, selB;
    GetSel(&selA, &selB);
    COLORREF crText = GetEditTextColor();
    int lineStart = 0;
    for (int line = 0; lineStart <= shown.GetLength(); ++line)
    {
        int end = shown.Find(L'\n', lineStart);
        if (end < 0) end = shown.GetLength();
        POINT p = PointFromPos(lineStart);
        // selection background of this line
        int a = std::max(selA, lineStart), b = std::min(selB, end);
        if (a < b && IsFocused())
        {
            POINT pa = PointFromPos(a), pb = PointFromPos(b);
            RECT sel = {pa.x, p.y, pb.x, p.y + lh};
            pRT->FillSolidRect(&sel, m_crSelBk);
        }
        RECT tr = {p.x, p.y, rc.right + m_nScrollX + 10000, p.y + lh};
        pRT->SetTextColor(crText);
        pRT->DrawText(shown.c_str() + lineStart, end - lineStart, &tr, DT_SINGLELINE | DT_NOPREFIX | DT_LEFT | DT_TOP);
        if (end >= shown.GetLength()) break;
        lineStart = end + 1;
    }
    if (IsFocused() && m_bCaretOn && selA == selB)
    {
        POINT p = PointFromPos(m_nCaret);
        RECT caret = {p.x, p.y, p.x + std::max(1, ScaleToPixel(1, GetScale())), p.y + lh};
        pRT->FillSolidRect(&caret, crText | 0xFF000000);
    }
    if (oldFont) pRT->SelectObject(oldFont);
    pRT->PopClip();
}

// When enabled, the colour is the normal text colour or opaque black. When disabled, it is the
// disabled colour, else the normal colour, else left unchanged.
void SRichEdit::OnEnableEdit(BOOL bEnable, UINT)
{
    SPanel::OnEnable(bEnable);
    const COLORREF normal = m_style.m_crText[0], disabled = m_style.m_crText[3];
    if (bEnable) m_crDefText = normal != CR_INVALID ? normal : RGBA(0, 0, 0, 255);
    else if (disabled != CR_INVALID) m_crDefText = disabled;
    else if (normal != CR_INVALID) m_crDefText = normal;
    Invalidate();
}

// Empty text is measured as one space so the control keeps a line height.
void SRichEdit::MeasureContentSize(SIZE* psz, int nWidthLimit)
{
    IFont* font = GetFont();
    SStringW shown = DisplayText();
    *psz = font->MeasureText(shown.IsEmpty() ? L" " : shown.c_str(), -1, m_style.m_bMultiLines ? 0 : DT_SINGLELINE);
}

// The caret shows at once. The system blink time is used only when it is between 0 and 5000
// exclusive; otherwise 500 ms is used.
void SRichEdit::OnSetFocus()
{
    m_bCaretOn = TRUE;
    SetTimer(TIMER_CARET, GetCaretBlinkTime() > 0 && GetCaretBlinkTime() < 5000 ? GetCaretBlinkTime() : 500);
    if (m_bAutoSel) SetSel(0, -1);
    SPanel::OnSetFocus();
    Notify(EN_SETFOCUS);
}

// The selection is kept, but PaintText draws its background only while focused.
void SRichEdit::OnKillFocus()
{
    KillTimer(TIMER_CARET);
    m_bCaretOn = FALSE;
    SPanel::OnKillFocus();
    Notify(EN_KILLFOCUS);
}

void SRichEdit::OnTimer(UINT_PTR id)
{
    if (id != TIMER_CARET)
    {
        SetMsgHandled(FALSE);
        return;
    }
    m_bCaretOn = !m_bCaretOn;
    Invalidate();
}

// Clicks on a scroll bar go to SPanel. Otherwise, capture keeps the drag going outside the
// control, and Shift extends from the existing anchor.
void SRichEdit::OnLButtonDown(UINT nFlags, POINT pt)
{
    BOOL vert;
    if (HitTestSb(pt, &vert) >= 0)
    {
        SPanel::OnLButtonDown(nFlags, pt);
        return;
    }
    SetFocus();
    SetCapture();
    m_bSelecting = TRUE;
    m_nCaret = PosFromPoint(pt);
    if (!(nFlags & MK_SHIFT)) m_nAnchor = m_nCaret;
    m_bCaretOn = TRUE;
    Invalidate();
}

// Dragging moves only the caret, so the anchor from the button press fixes the other end.
void SRichEdit::OnMouseMove(UINT nFlags, POINT pt)
{
    if (!m_bSelecting)
    {
        SPanel::OnMouseMove(nFlags, pt);
        return;
    }
    m_nCaret = PosFromPoint(pt);
    EnsureCaretVisible();
    Invalidate();
}

void SRichEdit::OnLButtonUp(UINT nFlags, POINT pt)
{
    if (!m_bSelecting)
    {
        SPanel::OnLButtonUp(nFlags, pt);
        return;
    }
    m_bSelecting = FALSE;
    ReleaseCapture();
}

void SRichEdit::OnLButtonDblClk(UINT, POINT)
{
    SetSel(0, -1);
}

void SRichEdit::OnRButtonDown(UINT, POINT pt)
{
    SetFocus();
    ShowContextMenu(pt);
}

// Cut and clear need a selection and a writable edit, copy needs a selection, and paste needs a
// writable edit. TPM_RETURNCMD returns the chosen id, which is sent back to this control and
// handled by RouteMessage. The select-all item is applied directly with SetSel instead.
void SRichEdit::ShowContextMenu(POINT pt)
{
    pugi::xml_node def = SRicheditMenuDef::getSingleton().GetMenuNode();
    SHostWnd* host = GetContainer();
    if (!def || !host || !host->m_hWnd) return;
    SMenuEx menu;
    if (!menu.LoadMenu(def)) return;
    int a, b;
    GetSel(&a, &b);
    BOOL hasSel = a != b;
    if (SMenuExItem* it = menu.GetMenuItem(WM_CUT)) it->SetAttribute(L"disable", (!hasSel || m_bReadOnly) ? L"1" : L"0");
    if (SMenuExItem* it = menu.GetMenuItem(WM_COPY)) it->SetAttribute(L"disable", hasSel ? L"0" : L"1");
    if (SMenuExItem* it = menu.GetMenuItem(WM_PASTE)) it->SetAttribute(L"disable", m_bReadOnly ? L"1" : L"0");
    if (SMenuExItem* it = menu.GetMenuItem(WM_CLEAR)) it->SetAttribute(L"disable", (!hasSel || m_bReadOnly) ? L"1" : L"0");
    ClientToScreen(host->m_hWnd, &pt);
    UINT cmd = menu.TrackPopupMenu(TPM_RETURNCMD, pt.x, pt.y, host->m_hWnd, GetScale());
    if (cmd == EM_SETSEL) SetSel(0, -1);
    else if (cmd) SendSwndMessage(cmd);
}

BOOL SRichEdit::OnMouseWheel(UINT nFlags, short zDelta, POINT pt)
{
    return SPanel::OnMouseWheel(nFlags, zDelta, pt);
}

// The size includes the terminating zero. After SetClipboardData succeeds, the clipboard owns the
// memory; otherwise it is freed here.
static bool CopyToClipboard(HWND h, const SStringW& text)
{
    if (!OpenClipboard(h)) return false;
    EmptyClipboard();
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, (size_t(text.GetLength()) + 1) * sizeof(wchar_t));
    if (mem)
    {
        memcpy(GlobalLock(mem), text.c_str(), (size_t(text.GetLength()) + 1) * sizeof(wchar_t));
        GlobalUnlock(mem);
        if (!SetClipboardData(CF_UNICODETEXT, mem)) GlobalFree(mem);
    }
    CloseClipboard();
    return mem != nullptr;
}

// Returns empty when the clipboard cannot be opened or holds no Unicode text; the text is copied
// before unlocking.
static SStringW PasteFromClipboard(HWND h)
{
    SStringW text;
    if (!OpenClipboard(h)) return text;
    if (HANDLE mem = GetClipboardData(CF_UNICODETEXT))
    {
        if (const wchar_t* p = static_cast<const wchar_t*>(GlobalLock(mem)))
        {
            text = p;
            GlobalUnlock(mem);
        }
    }
    CloseClipboard();
    return text;
}

// Navigation keys compute a new caret and share the tail below. Shift keeps the anchor, and Left
// or Right without Shift collapse an existing selection to its edge. Delete, Back, Enter and the
// Ctrl shortcuts return early through ReplaceSel or messages.
void SRichEdit::OnKeyDown(UINT nChar, UINT, UINT)
{
    bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
    int len = m_strEdit.GetLength();
    int caret = m_nCaret;
    int a, b;
    GetSel(&a, &b);
    switch (nChar)
    {
    case VK_LEFT: caret = (!shift && a != b) ? a : std::max(0, caret - 1); break;
    case VK_RIGHT: caret = (!shift && a != b) ? b : std::min(len, caret + 1); break;
    case VK_HOME:
    {
        int line, start;
        LineOf(caret, &line, &start);
        caret = ctrl ? 0 : start;
        break;
    }
    case VK_END:
    {
        // Ctrl+End or no later '\n' gives the text end; otherwise the caret stops before the next
        // '\n'.
        int end = ctrl ? -1 : m_strEdit.Find(L'\n', caret);
        caret = end < 0 ? len : end;
        break;
    }
    case VK_UP:
    case VK_DOWN:
    {
        if (!m_style.m_bMultiLines)
        {
            SetMsgHandled(FALSE); // a one-line edit leaves them to its parent
            return;
        }
        POINT p = PointFromPos(caret);
        // PointFromPos gives the line top, so with height 16 and top 40, up probes y 32 in the
        // previous line and down probes y 64 in the next line.
        p.y += nChar == VK_UP ? -LineHeight() / 2 : LineHeight() * 3 / 2;
        caret = PosFromPoint(p);
        break;
    }
    case VK_DELETE:
        if (m_bReadOnly) return;
        // With no selection, the one character after the caret is selected so ReplaceSel deletes
        // it. At the end of the text, ReplaceSel returns without change.
        if (a == b && a < len) m_nAnchor = a + 1, m_nCaret = a;
        ReplaceSel(L"");
        return;
    case VK_BACK:
        if (m_bReadOnly) return;
        if (a == b && a > 0) m_nAnchor = a - 1, m_nCaret = a;
        ReplaceSel(L"");
        return;
    case VK_RETURN:
        if (m_style.m_bMultiLines && !m_bReadOnly)
        {
            ReplaceSel(L"\n");
            return;
        }
        SetMsgHandled(FALSE);
        return;
    default:
        if (ctrl && (nChar == 'A' || nChar == 'C' || nChar == 'X' || nChar == 'V'))
        {
            // Routed through RouteMessage; Ctrl+A sends EM_SETSEL 0, -1, which selects all.
            SendSwndMessage(nChar == 'A' ? EM_SETSEL : nChar == 'C' ? WM_COPY : nChar == 'X' ? WM_CUT : WM_PASTE, 0, -1);
            return;
        }
        SetMsgHandled(FALSE);
        return;
    }
    m_nCaret = caret;
    if (!shift) m_nAnchor = caret;
    m_bCaretOn = TRUE;
    EnsureCaretVisible();
    Invalidate();
}

void SRichEdit::OnChar(UINT nChar, UINT, UINT)
{
    // Control characters, DEL and Ctrl combinations are not inserted. Tab is inserted only with
    // wantTab, and Enter is handled in OnKeyDown.
    if (m_bReadOnly || nChar < 0x20 || nChar == 0x7F || GetKeyState(VK_CONTROL) < 0)
    {
        if (nChar == L'\t' && m_bWantTab && !m_bReadOnly) ReplaceSel(L"\t");
        return;
    }
    wchar_t s[2] = {(wchar_t)nChar, 0};
    ReplaceSel(s);
}

// Emulates the standard edit messages on m_strEdit. Handled messages store their result in pResult
// and are marked handled; others go to SPanel.
BOOL SRichEdit::RouteMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    LRESULT lr = 0;
    HWND host = GetContainer() ? GetContainer()->m_hWnd : nullptr;
    switch (uMsg)
    {
    case EM_SETSEL: SetSel((int)wParam, (int)lParam); break;
    case EM_GETSEL:
    {
        int a, b;
        GetSel(&a, &b);
        if (wParam) *reinterpret_cast<DWORD*>(wParam) = a;
        if (lParam) *reinterpret_cast<DWORD*>(lParam) = b;
        // MAKELRESULT keeps only the low word of each position.
        lr = MAKELRESULT(a, b);
        break;
    }
    case EM_LIMITTEXT:
    case EM_EXLIMITTEXT:
        // EM_EXLIMITTEXT takes lParam, or wParam when lParam is zero. The current text is not cut.
        m_nLimit = (int)(uMsg == EM_LIMITTEXT ? wParam : lParam ? lParam : wParam);
        if (m_nLimit <= 0) m_nLimit = 0x7FFFFFFF;
        break;
    case EM_GETLIMITTEXT: lr = m_nLimit; break;
    case EM_SCROLLCARET: EnsureCaretVisible(); Invalidate(); break;
    case EM_REPLACESEL: ReplaceSel(reinterpret_cast<LPCWSTR>(lParam)); break;
    case EM_SETREADONLY: m_bReadOnly = (BOOL)wParam; lr = TRUE; break;
    case WM_GETTEXTLENGTH: lr = m_strEdit.GetLength(); break;
    case WM_GETTEXT:
        if (wParam && lParam)
        {
            // wParam counts characters including the terminator. With wParam 4 and "hello", the
            // copy is "hel" and the result is 3.
            int n = std::min((int)wParam - 1, m_strEdit.GetLength());
            memcpy(reinterpret_cast<wchar_t*>(lParam), m_strEdit.c_str(), n * sizeof(wchar_t));
            reinterpret_cast<wchar_t*>(lParam)[n] = 0;
            lr = n;
        }
        break;
    case WM_SETTEXT: SetWindowText(reinterpret_cast<LPCWSTR>(lParam)); lr = TRUE; break;
    case WM_COPY:
    case WM_CUT:
    {
        int a, b;
        GetSel(&a, &b);
        // Password text is never copied, but a cut still deletes the selection.
        if (a != b && !m_bPassword) CopyToClipboard(host, m_strEdit.Mid(a, b - a));
        if (uMsg == WM_CUT && !m_bReadOnly) ReplaceSel(L"");
        break;
    }
    case WM_PASTE:
        if (!m_bReadOnly) ReplaceSel(PasteFromClipboard(host));
        break;
    case WM_CLEAR:
        if (!m_bReadOnly) ReplaceSel(L"");
        break;
    default: return SPanel::RouteMessage(uMsg, wParam, lParam, pResult);
    }
    if (pResult) *pResult = lr;
    SetMsgHandled(TRUE);
    return TRUE;
}

// --- SEdit ---

SEdit::SEdit() : m_crCue(0xFF808080) {}

// The cue text goes through the translation context. An empty cueColor is rejected with E_FAIL.
HRESULT SEdit::ApplyAttribute(const SStringW& n, const SStringW& v, BOOL bLoading)
{
    if (n.CompareNoCase(L"cueText") == 0)
    {
        m_strCue.SetText(SAttrParse::String(v), GetTrCtx());
        return CompleteAttribute(n, v, bLoading, S_OK);
    }
    if (n.CompareNoCase(L"cueColor") == 0)
    {
        if (v.IsEmpty()) return CompleteAttribute(n, v, bLoading, E_FAIL);
        m_crCue = SAttrParse::Color(v);
        return CompleteAttribute(n, v, bLoading, S_OK);
    }
    return SRichEdit::ApplyAttribute(n, v, bLoading);
}

void SEdit::PaintText(IRenderTarget* pRT)
{
    SRichEdit::PaintText(pRT);
    // Drawn over the text area only when the edit is empty, a cue exists and the edit is
    // unfocused. Horizontal alignment comes from the style.
    if (m_strEdit.IsEmpty() && !m_strCue.GetText().IsEmpty() && !IsFocused())
    {
        RECT rc;
        GetTextArea(&rc);
        SAutoRefPtr<IRenderObj> oldFont;
        pRT->SelectObject(GetFont(), &oldFont);
        COLORREF old = pRT->SetTextColor(m_crCue);
        SStringW cue = m_strCue.GetText();
        pRT->DrawText(cue, cue.GetLength(), &rc, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | (UINT)m_style.m_nAlign);
        pRT->SetTextColor(old);
        if (oldFont) pRT->SelectObject(oldFont);
    }
}

BOOL SEdit::RetranslateTexts()
{
    // Only the cue is retranslated.
    m_strCue.Retranslate(GetTrCtx());
    Invalidate();
    return TRUE; // the edit's own text is the user's, never translated
}

} // namespace SOUI
