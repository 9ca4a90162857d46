#pragma once
// The equaliser's model curves ("eqgraphics"): the first summed curve of further models, one a
// record, each in its own colour and shown or hidden by its id. The record whose id is the
// layout's current index is left out: the response curve draws that model.
#include "eq/EqFilterModel.h"
#include "eq/EqGraphLayout.h"
#include "common/ParseColorList.h"
#include "SWindow.h"

#include <windows.h>

#include <gdiplus.h>

#include <map>
#include <memory>

namespace SOUI {

struct EqCurveRecord
{
    EqFilterModel* m_pModel; // not owned; null (or no storage) draws a flat line at 0 dB
    int m_bVisible;
    COLORREF m_crLine; // fixed when the record is added
};

class SEqGraphics : public SWindow
{
    SOUI_CLASS_NAME(SEqGraphics, SWindow, L"eqgraphics")
public:
    SEqGraphics();

    HRESULT ApplyAttribute(const SStringW& strName, const SStringW& strValue, BOOL bLoading) override;
    void OnPaint(IRenderTarget* pRT) override { DrawControl(pRT); }
    void ApplyScale(int nScale) override;

    // Adds a hidden record for a new id, coloured by "lineColors" (red past its end); an id
    // already held keeps its record, and a negative id is refused.
    void AddCurve(EqFilterModel* pModel, int nId);
    bool IsCurveVisible(int nId) const;
    // Sets the flag of the id's record when there is one; repaints in any case.
    void SetCurveVisible(int nId, int bVisible);
    int AppendLineColors(const SStringW& text);
    // The y of the point buffer for the model's curve (flat on 0 dB without one).
    void ComputeCurveY(const EqFilterModel* pModel);
    void DrawControl(IRenderTarget* pRT);

    RECT m_rcPaint;
    int m_nOffsetX; // "offsetX": kept for layouts that set it; nothing reads it
    ColorList m_lineColors;
    const EqGraphLayout* m_pLayout; // the parent's; not owned
    std::unique_ptr<Gdiplus::PointF[]> m_pPoints;
    std::map<int, EqCurveRecord> m_mapCurves;
};

} // namespace SOUI
