/*
 * Implements the shared check and radio button behaviour for the two bases instantiated at the
 * end. Attributes fill the per-state texts, the colours and the drawing fields.
 * OnWindowStateChange swaps the shown tip, text and colour when the checked flag flips.
 * DrawControl paints either the state skin or the flat look from the colour lists, and the flat
 * look reads its list entry from the derived class's GetColorIndex.
 */
#include "checks/TCheckButtonBase.h"

#include "common/ColorAttribute.h"
#include "common/FillArrow.h"
#include "SAttrParse.h"
#include "common/ScaleToPixels.h"

namespace SOUI {

namespace {

const COLORREF kBlack = 0xFF000000;

// The per-state switches: exactly "0" turns one off; every other value, "false" and the empty
// one included, turns it on.
int ExactSwitch(const SStringW& value)
{
    return value == L"0" ? 0 : 1;
}

} // namespace

template <class TBase>
TCheckButtonBase<TBase>::TCheckButtonBase(const ColorList& bkgnd, const ColorList& topBorder)
    : m_bMultiTip(0), m_bMultiText(0), m_bMultiColor(0), m_crText1(CR_INVALID), m_crText2(CR_INVALID),
      m_nAutoCheck(0), m_nBorderSize(2), m_vecBkgndColors(bkgnd), m_vecTopBorderColors(topBorder), m_bShowArrow(0),
      m_crArrowBkgnd(0xFFFFFFFF), m_nOffsetRight(7), m_nOffsetBottom(5)
{
    // Centred text and focusability are set before any attribute is read.
    this->m_style.m_nAlign = DT_CENTER;
    this->m_bFocusable = TRUE;
    // No focus skin: the toolkit's focus mark, unless a layout names one.
    this->m_strFocusSkin = L"";
    this->m_pFocusSkin = nullptr;
}

template <class TBase>
HRESULT TCheckButtonBase<TBase>::ApplyAttribute(const SStringW& strName, const SStringW& strValue, BOOL bLoading)
{
    // Tips and texts are tried first. Each call returns TRUE only for its own three names, so a
    // match stops here.
    if (ApplyPerStateText(strName, strValue, L"tip", m_bMultiTip, m_strTip1, m_strTip2, &TCheckButtonBase::ShowTip) ||
        ApplyPerStateText(strName, strValue, L"text", m_bMultiText, m_strText1, m_strText2, &TCheckButtonBase::ShowText))
        return this->CompleteAttribute(strName, strValue, bLoading, S_FALSE);

    // The checked flag is read once, so that a changed per-state colour is shown at once only when
    // it belongs to the current state.
    const BOOL checked = this->IsChecked();
    HRESULT hr = S_FALSE;
    if (strName.CompareNoCase(L"autoCheck") == 0)
    {
        m_nAutoCheck = SAttrParse::Int(strValue);
        // autoCheck and the two text colours report S_OK. arrowBkgnd reports E_FAIL for an empty
        // value, and the other names handled here report S_FALSE.
        hr = S_OK;
    }
    else if (strName.CompareNoCase(L"multicolor") == 0)
    {
        m_bMultiColor = ExactSwitch(strValue);
        if (m_bMultiColor) ShowTextColor(checked);
    }
    else if (strName.CompareNoCase(L"colortext1") == 0 || strName.CompareNoCase(L"colortext2") == 0)
    {
        const BOOL forChecked = strName.CompareNoCase(L"colortext2") == 0;
        (forChecked ? m_crText2 : m_crText1) = SAttrParse::Color(strValue);
        if (m_bMultiColor && !!checked == !!forChecked) ShowTextColor(checked); // the state in force
        hr = S_OK;
    }
    else if (strName.CompareNoCase(L"borderSize") == 0)
        m_nBorderSize = SAttrParse::Int(strValue);
    else if (strName.CompareNoCase(L"bkgndColor") == 0)
        ParseColorList(strValue, m_vecBkgndColors);
    else if (strName.CompareNoCase(L"topBorderColor") == 0)
        ParseColorList(strValue, m_vecTopBorderColors);
    else if (strName.CompareNoCase(L"rightbottomBorderColor") == 0)
        ParseColorList(strValue, m_vecRightBottomBorderColors);
    else if (strName.CompareNoCase(L"showArrow") == 0)
        m_bShowArrow = SAttrParse::Bool(strValue) ? 1 : 0;
    else if (strName.CompareNoCase(L"arrowBkgnd") == 0)
        hr = ApplyColorAttribute(strValue, m_crArrowBkgnd, S_FALSE);
    else if (strName.CompareNoCase(L"offsetRight") == 0)
        m_nOffsetRight = SAttrParse::Int(strValue);
    else if (strName.CompareNoCase(L"offsetBottom") == 0)
        m_nOffsetBottom = SAttrParse::Int(strValue);
    else
        return TBase::ApplyAttribute(strName, strValue, bLoading);
    return this->CompleteAttribute(strName, strValue, bLoading, hr);
}

template <class TBase>
BOOL TCheckButtonBase<TBase>::ApplyPerStateText(const SStringW& strName, const SStringW& strValue, LPCWSTR pszWhat,
                                                int& bMulti, STrText& unchecked, STrText& checked,
                                                void (TCheckButtonBase::*show)(BOOL))
{
    // Builds the three names from pszWhat: for "tip" they are multitip, tip1 and tip2, compared
    // without case.
    const SStringW what(pszWhat);
    const BOOL isChecked = this->IsChecked();
    if (strName.CompareNoCase(L"multi" + what) == 0)
    {
        bMulti = ExactSwitch(strValue);
        if (bMulti) (this->*show)(isChecked);
        return TRUE;
    }
    // Once the multi name has been tested, only <what>1 and <what>2 remain. For example, text2
    // given while the box is checked and multitext is on is shown at once.
    const BOOL forChecked = strName.CompareNoCase(what + L"2") == 0;
    if (!forChecked && strName.CompareNoCase(what + L"1") != 0) return FALSE;
    (forChecked ? checked : unchecked).SetText(SAttrParse::String(strValue), this->GetTrCtx());
    if (bMulti && !!isChecked == !!forChecked) (this->*show)(isChecked); // the state in force
    return TRUE;
}

template <class TBase> void TCheckButtonBase<TBase>::ShowTip(BOOL bChecked)
{
    // The source text goes to the toolkit, which shows its translation and translates it again
    // when the language changes.
    this->SetToolTipText((bChecked ? m_strTip2 : m_strTip1).GetText(TRUE));
}

template <class TBase> void TCheckButtonBase<TBase>::ShowText(BOOL bChecked)
{
    this->SetWindowText((bChecked ? m_strText2 : m_strText1).GetText(TRUE));
}

template <class TBase> void TCheckButtonBase<TBase>::ShowTextColor(BOOL bChecked)
{
    const COLORREF cr = bChecked ? m_crText2 : m_crText1;
    // An unset colour leaves the style's normal-state text colour as it is, so turning multicolor
    // on without colortext1 keeps the layout's colour.
    if (cr != CR_INVALID) this->m_style.m_crText[0] = cr;
}

template <class TBase> BOOL TCheckButtonBase<TBase>::OnWindowStateChange(DWORD dwOldState, DWORD dwNewState)
{
    const BOOL was = (dwOldState & WndState_Check) != 0;
    const BOOL now = (dwNewState & WndState_Check) != 0;
    // Other state changes, such as hover or push, leave the texts alone, but the base still sees
    // every change.
    if (was != now)
    {
        if (m_bMultiTip) ShowTip(now);
        if (m_bMultiText) ShowText(now);
        if (m_bMultiColor) ShowTextColor(now);
    }
    return TBase::OnWindowStateChange(dwOldState, dwNewState);
}

template <class TBase> void TCheckButtonBase<TBase>::MeasureContentSize(SIZE* psz, int nWidthLimit)
{
    if (this->m_pBgSkin)
    {
        const SIZE sz = this->m_pBgSkin->GetSkinSize();
        // A skin that reports a zero width or height is treated as no skin, and the text's extent
        // is measured instead.
        if (sz.cx && sz.cy)
        {
            *psz = sz;
            return;
        }
    }
    SWindow::MeasureContentSize(psz, nWidthLimit);
}

template <class TBase> void TCheckButtonBase<TBase>::GetTextArea(RECT* prc) const
{
    this->GetClientRect(prc);
}

template <class TBase> void TCheckButtonBase<TBase>::PaintFocusMark(IRenderTarget* pRT)
{
    // The focus skin, else the toolkit's focus mark, over the client rectangle.
    SWindow::PaintFocusMark(pRT);
}

template <class TBase> BOOL TCheckButtonBase<TBase>::RetranslateTexts()
{
    // Each stored text is retranslated in the window's context, then the base retranslates its
    // own.
    const SStringW ctx = this->GetTrCtx();
    m_strTip2.Retranslate(ctx);
    m_strTip1.Retranslate(ctx);
    m_strText2.Retranslate(ctx);
    m_strText1.Retranslate(ctx);
    return TBase::RetranslateTexts();
}

template <class TBase> int TCheckButtonBase<TBase>::GetDrawState() const
{
    const DWORD st = this->GetState();
    // Checked adds 4 to the unchecked index. Disabled outranks pushed, which outranks hover, so a
    // box that is checked, pushed and hovered gives 6.
    const int base = (st & WndState_Check) ? 4 : 0;
    if (st & WndState_Disable) return base + 3;
    if (st & WndState_PushDown) return base + 2;
    if (st & WndState_Hover) return base + 1;
    return base;
}

template <class TBase> void TCheckButtonBase<TBase>::DrawTextAndFocus(IRenderTarget* pRT)
{
    this->DrawWindowText(pRT);
    if (this->IsFocused() && this->m_bDrawFocusRect && this->m_bFocusable) this->PaintFocusMark(pRT);
}

template <class TBase> void TCheckButtonBase<TBase>::DrawControl(IRenderTarget* pRT)
{
    // Without a background skin the flat look draws the text itself, and no focus mark is painted
    // on this path.
    if (!this->m_pBgSkin)
    {
        DrawFlat(pRT);
        return;
    }
    const RECT rc = this->GetClientRect();
    this->m_pBgSkin->DrawByIndex(pRT, &rc, GetDrawState());
    DrawTextAndFocus(pRT);
}

template <class TBase> void TCheckButtonBase<TBase>::DrawFlat(IRenderTarget* pRT)
{
    const RECT rc = this->GetClientRect();
    const int scale = this->GetScale();
    const int b = ScaleToPixels(m_nBorderSize, scale);
    const DWORD i = GetColorIndex();

    // The top border stops b short of the right edge, where the right border goes.
    const RECT top = {rc.left, rc.top, rc.right - b, rc.top + b};
    pRT->FillSolidRect(&top, ColorForState(m_vecTopBorderColors, i, kBlack));
    // The background covers the last row of the top border.
    const RECT face = {rc.left, rc.top + b - 1, rc.right - b, rc.bottom - 1};
    pRT->FillSolidRect(&face, ColorForState(m_vecBkgndColors, i, kBlack));

    // The triangle's wide edge is on top and its point below, set back offsetRight and
    // offsetBottom from the inner corner at (r, d). With a right of 100 and a bottom of 30, and
    // with border, width, height and offsets that scale to 2, 6, 4, 7 and 5, the points are (85,
    // 20), (91, 20) and (88, 24).
    if (m_bShowArrow)
    {
        const int w = ScaleToPixels(6, scale), h = ScaleToPixels(4, scale);
        const int x0 = ScaleToPixels(m_nOffsetRight, scale), y0 = ScaleToPixels(m_nOffsetBottom, scale);
        const int r = rc.right - b, d = rc.bottom - 1;
        const Gdiplus::PointF pts[3] = {
            Gdiplus::PointF(static_cast<float>(r - w - x0), static_cast<float>(d - h - y0)),
            Gdiplus::PointF(static_cast<float>(r - x0), static_cast<float>(d - h - y0)),
            Gdiplus::PointF(static_cast<float>(r - w / 2 - x0), static_cast<float>(d - y0))};
        GdipCanvas canvas(pRT, Gdiplus::SmoothingModeAntiAlias);
        FillArrow(canvas, pts, m_crArrowBkgnd);
    }

    // The right and bottom borders cover the arrow where they meet it.
    const COLORREF edge = i < m_vecRightBottomBorderColors.size() ? m_vecRightBottomBorderColors[i] : kBlack;
    // Both borders end one pixel inside the client's right and bottom edges, and the right one
    // starts on the top border's last row.
    const RECT right = {rc.right - b - 1, rc.top + b - 1, rc.right - 1, rc.bottom - 1};
    pRT->FillSolidRect(&right, edge);
    const RECT bottom = {rc.left, rc.bottom - b - 1, rc.right - b, rc.bottom - 1};
    pRT->FillSolidRect(&bottom, edge);

    // The text box leaves out the right border and half the border size at the bottom.
    RECT text = {rc.left, rc.top, rc.right - b, rc.bottom - b / 2};
    this->DrawWindowText(pRT, nullptr, &text);
}

// Only these two bases are built here. The header declares them extern, so other files do not
// instantiate the members again.
template class TCheckButtonBase<SCheckBox>;
template class TCheckButtonBase<SRadioBox>;

} // namespace SOUI
