#pragma once
// The geometry of the measuring scales: where the tick marks, the spine and the labels go in a
// client rectangle at a scale. Marks are float rectangles for GDI+ fills; labels whole pixels.
//
// Quantities: t = the mark thickness, scale / 100 + 0.5; o = the top margin scaled the same way;
// n marks; gap g = (H - 2o - n t) / (n - 1) and step = g + t from one mark's top to the next.
// One mark has no gap: only the first mark is drawn then.
#include <windows.h>
#include <gdiplus.h>

#include <functional>
#include <vector>

namespace SOUI {

struct ScaleSpacing
{
    int n;      // number of marks
    float t;    // thickness of a mark and of the spine
    float o;    // margin above the first mark
    float g;    // gap between two marks (0 for a single mark)
    float step; // g + t
    // Height of the right-edge spine: (n - 1) g + n t truncated toward zero, H - 2o but for
    // float error; 0 for a single mark, which has no spine.
    float SpineHeight() const;
};
ScaleSpacing ScaleSpacingFor(const RECT& rcClient, int nScale, int n, float fOffsetTop);

// The fills of the scale control in drawing order. showType 0: the right-edge column, long and
// short marks alternating, then the spine along the right edge. 1: the top line, the marks from
// the centre line (every second one k = 2 scaled pixels shorter), the last one across the full
// width, then the spine down the centre joining the top line and the last mark. Any other
// showType: the same without the marks between the top line and the last one. Each fill is handed
// to `fill` as it comes (the count is a layout value: nothing is kept per mark).
void ScaleMarks(const RECT& rcClient, int nScale, int n, float fOffsetTop, int nShowType,
                const std::function<void(const Gdiplus::RectF&)>& fill);

// One tick of the labelled scale and the rectangle of the label that goes with it.
struct ScaleTick
{
    Gdiplus::RectF tick;
    RECT label;
    bool hasLabel; // false for the single tick of a one-label scale, which has nothing below it
};
// The ticks of the labelled scale (against the right edge: every second one shorter, each label
// to the left of its tick, its rectangle beginning textOffsetTop scaled above the position of
// the next tick) and its spine along the right edge.
std::vector<ScaleTick> ScaleTextTicks(const RECT& rcClient, int nScale, int n, float fTickWidth, float fOffsetTop,
                                      int nTextOffsetTop, Gdiplus::RectF* pSpine);

} // namespace SOUI
