#pragma once
// Push button ("button"): its skin by state (or its background colour) and its text; a click,
// or Space / Return while it has the focus, raises EventCmd. "accel" names a key ("ctrl+s",
// "F5", "enter") that clicks it while its host has the focus.
#include "SWindow.h"

namespace SOUI {

class SButton : public SWindow
{
    SOUI_CLASS_NAME(SButton, SWindow, L"button")
public:
    SButton();
    HRESULT ApplyAttribute(const SStringW& strName, const SStringW& strValue, BOOL bLoading) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    // The accelerator: virtual key in the low word, MOD_ bits in the high word; 0 for none.
    DWORD GetAccel() const { return m_dwAccel; }
    // Clicks the button from code (repaint, EventCmd).
    void Click();

protected:
    DWORD m_dwAccel;
};

// Image button ("imgbtn"): a button drawn by its skin alone.
class SImageButton : public SButton
{
    SOUI_CLASS_NAME(SImageButton, SButton, L"imgbtn")
public:
    SImageButton() { m_bFocusable = FALSE; }
};

// Image ("img"): draws its skin (the part "iconIndex").
class SImageWnd : public SWindow
{
    SOUI_CLASS_NAME(SImageWnd, SWindow, L"img")
public:
    SImageWnd() : m_iIcon(0) {}
    HRESULT ApplyAttribute(const SStringW& strName, const SStringW& strValue, BOOL bLoading) override;
    void OnPaint(IRenderTarget* pRT) override;
    void MeasureContentSize(SIZE* psz, int nWidthLimit) override;

protected:
    int m_iIcon;
};

} // namespace SOUI
