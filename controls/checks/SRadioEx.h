#pragma once
// Circle radio button ("radioex"): a radio box whose mark is drawn with GDI+ as a thin ring at
// the left, centred vertically, with a black dot inside when checked. It draws no focus mark.
#include "SCheckBox.h"

namespace SOUI {

class SRadioEx : public SRadioBox
{
    SOUI_CLASS_NAME(SRadioEx, SRadioBox, L"radioex")
public:
    SRadioEx();
    HRESULT ApplyAttribute(const SStringW& strName, const SStringW& strValue, BOOL bLoading) override;
    void PaintFocusMark(IRenderTarget* pRT) override {}
    BOOL RouteMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void DrawControl(IRenderTarget* pRT);

    // The ring's colour for GDI+ (0xAARRGGBB): light blue while disabled or hovered (not pushed),
    // else light grey.
    DWORD GetRingColor() const;

    SIZE m_szCircle; // layout pixels
};

} // namespace SOUI
