#include "edit/SComboBoxEx.h"

#include "common/PaintCheckBox.h"
#include "SAttrParse.h"
#include "SRichEdit.h"
#include "common/ScaleToPixels.h"

#include <gdiplus.h>

namespace SOUI {

SComboBoxEx::SComboBoxEx() : m_nBorderSize(2), m_dwHover(0)
{
    // The face covers the whole window, margin included; the combo box's own frame, which the
    // toolkit draws in the margin after the face, would hide the face's frame.
    m_style.m_crBorder = CR_INVALID;
}

HRESULT SComboBoxEx::ApplyAttribute(const SStringW& strName, const SStringW& strValue, BOOL bLoading)
{
    if (_wcsicmp(strName, L"borderSize") == 0)
    {
        m_nBorderSize = SAttrParse::Int(strValue);
        if (!bLoading) UpdateChildrenPosition(); // the edit part stays inside the frame
    }
    else if (_wcsicmp(strName, L"defaultText") == 0)
        m_strDefaultText = SAttrParse::String(strValue);
    else
        return SComboBox::ApplyAttribute(strName, strValue, bLoading);
    return CompleteAttribute(strName, strValue, bLoading, S_FALSE);
}

BOOL SComboBoxEx::RouteMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    switch (uMsg) {
    case WM_PAINT:
        DrawControl(reinterpret_cast<IRenderTarget*>(wParam));
        break;
    case WM_MOUSEMOVE:
        if (!(m_dwHover & 1)) {
            m_dwHover |= 1;
            Invalidate();
        }
        break;
    case WM_MOUSELEAVE:
        Invalidate();
        m_dwHover = 0;
        EndHover();
        break;
    default:
        return SComboBox::RouteMessage(uMsg, wParam, lParam, pResult);
    }
    SetMsgHandled(TRUE);
    if (pResult) *pResult = 0;
    return TRUE;
}

RECT SComboBoxEx::GetEditRect() const
{
    const RECT rc = GetWindowRect();
    const int b = ScaleToPixels(m_nBorderSize, GetScale());
    RECT field = {rc.left + b, rc.top + b, GetDropBtnRect().left, rc.bottom - b};
    if (field.right < field.left) field.right = field.left;
    if (field.bottom < field.top) field.bottom = field.top;
    return field;
}

void SComboBoxEx::EndHover()
{
    // The pointer has left the box, from its frame or straight from its edit part (which hands
    // its leave on to the box): the box's hover ends as well, its hover text colour and all, and
    // the leave answers the hover event that the toolkit raised when the pointer came.
    if (!(GetState() & WndState_Hover)) return;
    ModifyState(0, WndState_Hover);
    EventSwndMouseLeave evt(this);
    FireEvent(&evt);
}

bool SComboBoxEx::ShowsDefaultText() const
{
    return !m_strDefaultText.IsEmpty() && GetCurSel() == -1 && GetWindowText().IsEmpty();
}

SStringW SComboBoxEx::GetShownText() const
{
    return ShowsDefaultText() ? TR(m_strDefaultText) : GetWindowText();
}

void SComboBoxEx::DrawControl(IRenderTarget* pRT)
{
    const RECT rc = GetWindowRect();
    const int scale = GetScale();
    const int b = ScaleToPixels(m_nBorderSize, scale);
    const int m = ScaleToPixels(4, scale);

    PaintFramedBox(pRT, rc, b, (m_dwHover & 1) != 0);

    DrawDropMark(pRT, rc, scale, m);

    SEdit* edit = GetEditPart();
    if (edit && edit->IsVisible())
    {
        // The edit part paints its own text over the field, which shows through it. While the
        // edit is empty and nothing is selected the default text stands where the user's text
        // will, as the edit would place it.
        if (!ShowsDefaultText()) return;
        RECT area;
        edit->GetTextArea(&area);
        const int line = edit->GetFont()->TextHeight();
        RECT first = {area.left, area.top + (area.bottom - area.top - line) / 2, area.right, 0};
        first.bottom = first.top + line;
        pRT->PushClipRect(&area);
        DrawWindowText(pRT, TR(m_strDefaultText), &first, DT_SINGLELINE | DT_NOPREFIX | DT_LEFT | DT_TOP);
        pRT->PopClip();
        return;
    }
    const RECT text = {rc.left, rc.top, rc.right - m - b, rc.bottom - b / 2};
    const SStringW shown = GetShownText();
    if (!shown.IsEmpty()) DrawWindowText(pRT, shown, &text);
}

void SComboBoxEx::DrawDropMark(IRenderTarget* pRT, const RECT& rc, int scale, int margin)
{
    const float w = scale * 5.5f / 100.0f + 0.5f;
    const float h = scale * 3.0f / 100.0f + 0.5f;
    const float r = static_cast<float>(rc.right - margin), d = static_cast<float>(rc.bottom - margin);
    const Gdiplus::PointF pts[3] = {Gdiplus::PointF(r - w, d - h), Gdiplus::PointF(r, d - h),
                                    Gdiplus::PointF(r - w * 0.5f, d)};
    HDC hdc = pRT->GetDC(0);
    {
        Gdiplus::Graphics graphics(hdc);
        graphics.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
        Gdiplus::SolidBrush brush{Gdiplus::Color(static_cast<Gdiplus::ARGB>(0xFFFFFFFF))};
        graphics.FillPolygon(&brush, pts, 3, Gdiplus::FillModeAlternate);
    }
    pRT->ReleaseDC(hdc);
}

} // namespace SOUI
