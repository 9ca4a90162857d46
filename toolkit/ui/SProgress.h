#pragma once
// Progress bar ("progress"): "bkgndSkin" over the whole bar, "posSkin" over the part up to the
// value; "min", "max", "value", "vertical", "showPercent" (the value as "n%" in the middle); the
// two flags are integers.
#include "SWindow.h"

namespace SOUI {

class SProgress : public SWindow
{
    SOUI_CLASS_NAME(SProgress, SWindow, L"progress")
public:
    SProgress();
    HRESULT ApplyAttribute(const SStringW& strName, const SStringW& strValue, BOOL bLoading) override;
    void OnPaint(IRenderTarget* pRT) override;
    void MeasureContentSize(SIZE* psz, int nWidthLimit) override;
    void ApplyScale(int nScale) override;

    BOOL SetValue(int nValue); // clamped into the range; repaints
    int GetValue() const { return m_nValue; }
    void SetRange(int nMin, int nMax);
    void GetRange(int* pMin, int* pMax) const;
    BOOL IsVertical() const { return m_bVertical; }
    BOOL IsShowPercent() const { return m_bShowPercent; }

protected:
    int m_nMinValue, m_nMaxValue, m_nValue;
    BOOL m_bVertical;
    BOOL m_bShowPercent;
    SStringW m_strBkSkin, m_strPosSkin;
    SAutoRefPtr<ISkinObj> m_pSkinBg, m_pSkinPos;
};

// Slider ("sliderbar"): a progress bar with a thumb ("thumbSkin", the built-in one by default)
// that the mouse drags; each change of the value raises EventSliderPos.
class SSliderBar : public SProgress
{
    SOUI_CLASS_NAME(SSliderBar, SProgress, L"sliderbar")
public:
    enum
    {
        SC_RAIL = 0,     // the whole track
        SC_SELECT = 1,   // the track up to the value
        SC_THUMB = 2,    // the thumb
        SC_RAILBACK = 3, // the track's background
    };

    // The built-in skins a new slider draws with: rail, bar and thumb.
    static const wchar_t kSysRailSkin[];
    static const wchar_t kSysPosSkin[];
    static const wchar_t kSysThumbSkin[];

    SSliderBar();
    HRESULT ApplyAttribute(const SStringW& strName, const SStringW& strValue, BOOL bLoading) override;
    void OnPaint(IRenderTarget* pRT) override;
    void OnLButtonDown(UINT nFlags, POINT pt) override;
    void OnLButtonUp(UINT nFlags, POINT pt) override;
    void OnMouseMove(UINT nFlags, POINT pt) override;
    void OnMouseLeave() override;
    BOOL OnMouseWheel(UINT nFlags, short zDelta, POINT pt) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void ApplyScale(int nScale) override;
    void MeasureContentSize(SIZE* psz, int nWidthLimit) override;

    // The rectangle of a part (SC_*), host coordinates.
    virtual RECT GetPartRect(int nPart) const;
    // The part under the point, -1 for none.
    virtual int HitTestPart(POINT pt) const;
    // Stores the value and raises EventSliderPos when it changed.
    void SetValueAndNotify(int nValue);
    // Raises EventSliderPos with the value as it stands.
    void NotifyPos();

protected:
    // Looks the rail, bar and thumb skins up by their names where they are not resolved yet (a
    // window made outside a layout, or painted before a scale was applied).
    void ResolveSkins();
    int ValueFromPoint(POINT pt) const;
    SIZE GetThumbSize() const;

    BOOL m_bDrag;
    POINT m_ptDrag;
    int m_nDragValue;
    int m_uHtPrev;
    BOOL m_bThumbInRail;
    SStringW m_strThumbSkin;
    SAutoRefPtr<ISkinObj> m_pSkinThumb;
};

} // namespace SOUI
