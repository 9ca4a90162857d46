#pragma once
// A frequency slider ("freqSlider"), painted with the slider's skins. Vertical, its selection and
// thumb stand on a logarithmic axis from 20 at the bottom of the control to 24000 at the top
// (values in the upper quarter two pixels higher), whatever its range, and dragging the thumb
// moves the value on a logarithmic scale from the minimum to 24000 over the rail. A horizontal
// one is laid out and dragged linearly. Pointer moves outside a drag change nothing: no hover
// look and no value tooltip until the thumb is dragged.
#include "sliders/Slider.h"

namespace SOUI {

class SFreqSlider : public Slider
{
    SOUI_CLASS_NAME(SFreqSlider, Slider, L"freqSlider")
public:
    SFreqSlider();

    BOOL RouteMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    // Holds the stored value within the range first (written back, without an event).
    RECT& ComputePartRect(RECT& rc, int nPart) override;
};

} // namespace SOUI
