#pragma once
// A slider drawn as wedges (type "triangleSlider", made by code only: no layout tag creates it):
// over the rail a right triangle rising to the rail's full thickness at its far end, in
// "bkColor"; over it a steeper one in "posColor" that reaches the full thickness at the thumb's
// far edge; a one-pixel grey line under the rail; the thumb skin and the focus mark on top. The
// rail is "bkSize" pixels thick, never scaled; the layout is always linear.
#include "sliders/Slider.h"

namespace SOUI {

class STriangleSlider : public Slider
{
    SOUI_CLASS_NAME(STriangleSlider, Slider, L"triangleSlider")
public:
    STriangleSlider();

    HRESULT ApplyAttribute(const SStringW& strName, const SStringW& strValue, BOOL bLoading) override;
    BOOL RouteMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    RECT& ComputePartRect(RECT& rc, int nPart) override;
    void DrawControl(IRenderTarget* pRT);

    COLORREF m_crBkColor;  // toolkit colour (red in the low byte)
    COLORREF m_crPosColor;
    int m_nBkSize;         // pixels
};

} // namespace SOUI
