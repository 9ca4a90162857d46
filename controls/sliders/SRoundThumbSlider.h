#pragma once
// A slider that needs no skins ("roundThumbSlider"): a flat dark rail "bkSize" thick (scaled), a
// green selection up to the thumb and a round thumb coloured by the state (white, light blue
// under the pointer, blue while dragged, checked or focused). "showDisable" dims the selection and
// the thumb whatever the state. The thumb is as long as the slider is thick (less two pixels for
// a vertical one); the layout is always linear.
#include "sliders/Slider.h"

namespace SOUI {

class SRoundThumbSlider : public Slider
{
    SOUI_CLASS_NAME(SRoundThumbSlider, Slider, L"roundThumbSlider")
public:
    SRoundThumbSlider();

    HRESULT ApplyAttribute(const SStringW& strName, const SStringW& strValue, BOOL bLoading) override;
    BOOL RouteMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    RECT& ComputePartRect(RECT& rc, int nPart) override;
    void DrawControl(IRenderTarget* pRT);

    int m_nBkSize;       // rail thickness at scale 100
    BOOL m_bShowDisable; // the dimmed look
};

} // namespace SOUI
