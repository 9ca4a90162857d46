#pragma once
// The program's slider ("slider"), on the toolkit's slider bar, which keeps the range, the value,
// the orientation and the three skins. It paints and handles the pointer and the keyboard itself:
//   - arrows step by 1, Page Up / Page Down by a fifth of the range, Home to the maximum and End
//     to the minimum; the wheel steps by 1; each raises EventSliderPos, changed or not;
//   - the thumb drags, the value following the pointer from where the drag began; with
//     "clickChangeValue" a press elsewhere moves the value there and drags from there;
//   - "logType" puts a vertical slider's thumb on a frequency axis from 20 to 24000 and drags it
//     on a logarithmic scale;
//   - with the toolkit's "showPercent" the value shows in the shared value tooltip next to the
//     thumb while the pointer rests on it or drags it.
// Every place that needs a part of the slider asks ComputePartRect, so a variant that lays its
// parts out another way changes hit testing, dragging, the tooltip and painting at once.
#include "SProgress.h"
#include "sliders/SliderGeometry.h"

namespace SOUI {

class SSimpleToolTip;

class Slider : public SSliderBar
{
    SOUI_CLASS_NAME(Slider, SSliderBar, L"slider")
public:
    Slider();
    ~Slider() override;

    HRESULT ApplyAttribute(const SStringW& strName, const SStringW& strValue, BOOL bLoading) override;
    BOOL RouteMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    // The rectangle of a part (SliderPart) in host client coordinates, in the out rectangle.
    // Unknown parts have no length; a part that cannot be placed is empty.
    virtual RECT& ComputePartRect(RECT& rc, int nPart);
    // The part under the point (thumb, then selection, then rail), PART_NONE for none.
    int HitTestPart(int x, int y);
    // Shows the value beside (vertical) or under (horizontal) the thumb rectangle, in the shared
    // value tooltip, when "showPercent" is set.
    void ShowValueTip(const RECT& rcThumb);
    void DrawControl(IRenderTarget* pRT);

    void SetLogType(BOOL bLogType) { m_bLogType = bLogType; }
    // Switching input off ends a drag in progress.
    void SetInputEnabled(BOOL bEnabled);
    // Sets or clears the check state and repaints.
    void SetChecked(BOOL bChecked);

    BOOL IsInputEnabled() const { return m_bInputEnabled; }
    BOOL IsClickChangeValue() const { return m_bClickChangeValue; }
    BOOL IsLogType() const { return m_bLogType; }
    BOOL IsDragging() const { return m_bDrag; }
    int GetHoverPart() const { return m_uHtPrev; }
    SSimpleToolTip* GetValueTip() const { return m_pToolTip; }

    // The toolkit slider's own geometry questions answer with this slider's parts.
    RECT GetPartRect(int nPart) const override;
    int HitTestPart(POINT pt) const override;

protected:
    // With "logType": the stored value is held within the range first (written back, without an
    // event), then a vertical slider's selection and thumb go on the frequency axis.
    RECT& ComputeLogPartRect(RECT& rc, int nPart);
    // The skins the slider measures and paints with: each as the layout named it; where the
    // layout named a skin that the skin table lacks, the toolkit's built-in skin of that part, so
    // that such a slider looks and works like one that names no skins (an empty name is no skin).
    struct PartSkins
    {
        ISkinObj* rail;
        ISkinObj* pos;
        ISkinObj* thumb;
    };
    PartSkins ShownSkins();
    // The thumb skin's length and thickness and the rail skin's thickness, for the orientation.
    SliderTrack SkinTrack();
    // The parts laid out linearly by the thumb skin's and the rail skin's sizes.
    RECT LinearPartRect(int nPart);
    // How a value in the upper quarter of the frequency axis moves up: so that the maximum
    // reaches the top, or by two pixels.
    enum UpperQuarterShift
    {
        SHIFT_TO_MAXIMUM,
        SHIFT_TWO_PIXELS,
    };
    // Pulls the stored value into the range; then a vertical slider's selection and thumb stand
    // on the frequency axis over the client height, every other part is laid out linearly.
    RECT& FrequencyAxisPartRect(RECT& rc, int nPart, UpperQuarterShift shift);
    // Holds the stored value within the range, without an event or a repaint.
    void PullValueIntoRange();
    // The state the painters draw: 0x10 disabled; else 2 dragging or checked; else 1 the pointer
    // on the thumb; else 2 focused; else 0.
    DWORD DrawState() const;
    // Draws the skin's image for the state into the rectangle; nothing without a skin or into an
    // empty rectangle.
    static void DrawSkinPart(IRenderTarget* pRT, ISkinObj* pSkin, const RECT& rc, DWORD dwState);
    SliderRange Range() const;

    // The pointer-move step: hover tracking of the thumb, or the drag.
    void OnPointerMove(int x, int y);
    // During a drag: the value at the pointer, on a logarithmic scale for a vertical slider when
    // bLog, else linearly; a change is stored, repainted, raised and shown.
    void DragTo(int x, int y, BOOL bLog);
    void EndDrag();
    void HideValueTip();

    SSimpleToolTip* m_pToolTip; // one reference on the shared tooltip, taken at the first show
    BOOL m_bInputEnabled;
    BOOL m_bClickChangeValue;
    BOOL m_bLogType;

private:
    BOOL OnKeyStep(UINT vk);
    void OnWheelStep(short zDelta);
    void OnButtonDown(UINT nFlags, int x, int y);
    void OnButtonUp(UINT nFlags, int x, int y);
    void OnPointerLeave();
    void OnSliderDestroy();
    // Stores the value through the toolkit's setter (held within the range), repaints and raises
    // EventSliderPos with the stored value.
    void SetValueFromInput(long long value);
    void BeginDrag(int x, int y);
};

} // namespace SOUI
