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

void SComboBoxEx::OnEditPartCreated(SEdit* pEdit)
{
    pEdit->GetStyle().m_crBkgnd = 0xFF000000;
}

SStringW SComboBoxEx::GetShownText() const
{
    if (!m_strDefaultText.IsEmpty() && GetCurSel() == -1) return TR(m_strDefaultText);
    return GetWindowText();
}

void SComboBoxEx::DrawControl(IRenderTarget* pRT)
{
    const RECT rc = GetWindowRect();
    const int scale = GetScale();
    const int b = ScaleToPixels(m_nBorderSize, scale);
    const int m = ScaleToPixels(4, scale);

    PaintFramedBox(pRT, rc, b, (m_dwHover & 1) != 0);

    DrawDropMark(pRT, rc, scale, m);

    const RECT text = {rc.left, rc.top, rc.right - m - b, rc.bottom - b / 2};
    const SStringW shown = GetShownText();
    if (shown.IsEmpty()) return;
    // The edit part of an editable box paints its own text over this one; what lies outside it
    // (the first pixels of the text, over the frame) would show beside it as a stray sliver.
    SEdit* edit = GetEditPart();
    const bool underEdit = edit && edit->IsVisible();
    if (underEdit)
    {
        const RECT field = edit->GetWindowRect();
        pRT->PushClipRect(&field);
    }
    DrawWindowText(pRT, shown, &text);
    if (underEdit) pRT->PopClip();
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
