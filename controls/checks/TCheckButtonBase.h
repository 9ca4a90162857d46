#pragma once
// What the check button ("checkbtn") and the radio button ("radiobtn") share, on the toolkit's
// check box or radio box: a flat drawn look while the control has no state skin (top border,
// background, right and bottom borders from per-state colour lists, an optional small arrow, the
// text), a tip, a text and a text colour of their own for the unchecked and the checked state,
// checking by the user only with "autoCheck", and the text over the whole client rectangle.
#include "common/ParseColorList.h"
#include "SCheckBox.h"

namespace SOUI {

template <class TBase> class TCheckButtonBase : public TBase
{
public:
    // The default background and top border lists (eight entries each).
    TCheckButtonBase(const ColorList& bkgnd, const ColorList& topBorder);

    HRESULT ApplyAttribute(const SStringW& strName, const SStringW& strValue, BOOL bLoading) override;
    // A change of the checked flag swaps in the tip, text and text colour of the new state.
    BOOL OnWindowStateChange(DWORD dwOldState, DWORD dwNewState) override;
    // The state skin's size when it has one, else the text's extent.
    void MeasureContentSize(SIZE* psz, int nWidthLimit) override;
    // The whole client rectangle: the text is not set beside a box image.
    void GetTextArea(RECT* prc) const override;
    // The focus skin over the client rectangle, or the toolkit's focus mark.
    void PaintFocusMark(IRenderTarget* pRT) override;
    BOOL RetranslateTexts() override;

    // The painter that WM_PAINT runs. With a state skin: the skin by draw state, the text and the
    // focus mark. Without one: the drawn look. The variants paint their own picture instead.
    virtual void DrawControl(IRenderTarget* pRT);

    // The box's draw state: 0 normal, 1 hover, 2 pushed, 3 disabled, 4 to 7 the same checked.
    int GetDrawState() const;

    STrText m_strTip1;  // unchecked
    STrText m_strTip2;  // checked
    STrText m_strText2; // checked
    STrText m_strText1; // unchecked
    int m_bMultiTip;
    int m_bMultiText;
    int m_bMultiColor;
    COLORREF m_crText1; // CR_INVALID until given: the style's colour is left alone
    COLORREF m_crText2;
    int m_nAutoCheck;
    int m_nBorderSize;
    ColorList m_vecBkgndColors;             // never empty
    ColorList m_vecTopBorderColors;         // never empty
    ColorList m_vecRightBottomBorderColors; // no entry for the index: opaque black
    int m_bShowArrow;
    COLORREF m_crArrowBkgnd;
    int m_nOffsetRight;
    int m_nOffsetBottom;

protected:
    // The entry of the colour lists that the drawn look uses.
    virtual DWORD GetColorIndex() const = 0;
    // Whether a left-button release at the point ends a press that began here, inside the window.
    BOOL IsClickRelease(POINT pt) const
    {
        return (this->GetState() & WndState_PushDown) && PtInRect(&this->m_rcWindow, pt);
    }
    // The plain window painting: the text in the text area, then the focus mark when focused.
    void DrawTextAndFocus(IRenderTarget* pRT);
    // Shows the tip, text or text colour of the checked or the unchecked state.
    void ShowTip(BOOL bChecked);
    void ShowText(BOOL bChecked);
    void ShowTextColor(BOOL bChecked);

private:
    void DrawFlat(IRenderTarget* pRT);
    // "multi<what>", "<what>1" and "<what>2" of the tips or the texts; FALSE for another name.
    BOOL ApplyPerStateText(const SStringW& strName, const SStringW& strValue, LPCWSTR pszWhat, int& bMulti,
                           STrText& unchecked, STrText& checked, void (TCheckButtonBase::*show)(BOOL));
};

extern template class TCheckButtonBase<SCheckBox>;
extern template class TCheckButtonBase<SRadioBox>;

} // namespace SOUI
