#pragma once
// Check box ("check") and radio box ("radio"): a state skin (the built-in box by default) at the
// left, the text beside it. A click toggles the check box; a radio box checks itself and
// unchecks the other radio boxes of its group (its siblings with the same "group" name).
// "checked": "0" and "false" uncheck a check box; only "0" unchecks a radio box.
#include "SWindow.h"

namespace SOUI {

class SCheckBox : public SWindow
{
    SOUI_CLASS_NAME(SCheckBox, SWindow, L"check")
public:
    SCheckBox();
    void OnPaint(IRenderTarget* pRT) override;
    void MeasureContentSize(SIZE* psz, int nWidthLimit) override;
    void GetTextArea(RECT* prc) const override;
    void OnLButtonUp(UINT nFlags, POINT pt) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnContainerChanged(SHostWnd* pOld, SHostWnd* pNew) override;
    void PaintFocusMark(IRenderTarget* pRT) override;

protected:
    // The box's rectangle inside the client area.
    RECT GetBoxRect() const;
    virtual void Toggle();
    // The state word that picks the box's image (hover, pushed, checked, disabled bits).
    DWORD GetDrawState() const { return GetState(); }
};

class SRadioBox : public SCheckBox
{
public:
    static LPCWSTR StaticTypeName() { return L"radio"; }
    static LPCWSTR StaticBaseTypeName() { return L"window"; }
    static int StaticObjectKind() { return OT_WINDOW; }
    LPCWSTR GetTypeName() const override { return StaticTypeName(); }
    int GetObjectKind() const override { return OT_WINDOW; }
    // A radio box is not a check box for type tests: "radio", then "window".
    BOOL IsOfType(LPCWSTR pszType) const override
    {
        return IsSameTypeName(pszType, L"radio") || SWindow::IsOfType(pszType);
    }

    SRadioBox();
    HRESULT ApplyAttribute(const SStringW& strName, const SStringW& strValue, BOOL bLoading) override;
    void SetCheck(BOOL bCheck) override;
    BOOL OnWindowStateChange(DWORD dwOldState, DWORD dwNewState) override;

protected:
    void Toggle() override { SetCheck(TRUE); }
    SStringW m_strGroup;
};

} // namespace SOUI
