#pragma once
// The equaliser's response curve ("eqcurve"): the first summed curve of the model SEQ shows, as a
// line over a translucent area down to just below the grid, and the second summed curve as a
// translucent green line while the model has a second crossover pair. Draws only once SEQ has
// given it its point buffers (SetFilterModels) and while its layout is valid.
#include "eq/EqFilterModel.h"
#include "eq/EqGraphLayout.h"
#include "common/ParseColorList.h"
#include "SWindow.h"

#include <windows.h>

#include <gdiplus.h>

#include <memory>

namespace SOUI {

class SEqCurve : public SWindow
{
    SOUI_CLASS_NAME(SEqCurve, SWindow, L"eqcurve")
public:
    SEqCurve();

    HRESULT ApplyAttribute(const SStringW& strName, const SStringW& strValue, BOOL bLoading) override;
    void OnPaint(IRenderTarget* pRT) override { DrawControl(pRT); }
    // Places itself in the equaliser by the scale, instead of the window's own scale handling.
    void ApplyScale(int nScale) override;

    // Point buffers for nCount models (the first 1024, 1024 and 1026 points are used) and the
    // model; nothing changes for a count of 0 or less. The old buffers go first; when a new one
    // cannot be had there are none (and the exception passes on).
    void SetFilterModels(EqFilterModel* pModels, int nCount);
    int AppendLineColors(const SStringW& text);
    // ARGB of the curve-1 line for the layout's current index: opaque black for a negative
    // index, the fallback colour past the end of "lineColors", always opaque.
    DWORD GetLineColor() const;
    void DrawControl(IRenderTarget* pRT);
    // The y of every point from the layout and the model (flat on the 0 dB row without a model).
    void UpdateCurvePoints();

    const EqGraphLayout* m_pLayout; // the parent's; not owned
    EqFilterModel* m_pModel;        // not owned
    std::unique_ptr<Gdiplus::PointF[]> m_ptsCurve1;
    std::unique_ptr<Gdiplus::PointF[]> m_ptsCurve2;
    std::unique_ptr<Gdiplus::PointF[]> m_ptsFill;
    COLORREF m_crLineDefault;
    COLORREF m_crCurrLine; // "colorCurrLine": the area under curve 1 and its outline
    ColorList m_lineColors; // "lineColors": the curve-1 line by model index
    RECT m_rcPaint;
};

} // namespace SOUI
