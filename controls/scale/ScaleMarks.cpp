#include "scale/ScaleMarks.h"

#include "common/ScaleToPixels.h"

#include <cmath>

namespace SOUI {

float ScaleSpacing::SpineHeight() const
{
    if (n == 1) return 0;
    return std::trunc(((float)n - 1) * g + (float)n * t);
}

ScaleSpacing ScaleSpacingFor(const RECT& rc, int nScale, int n, float fOffsetTop)
{
    ScaleSpacing s;
    s.n = n;
    s.t = ScaleToFloat(1, nScale);
    s.o = ScaleToFloat(fOffsetTop, nScale);
    const float H = (float)(rc.bottom - rc.top);
    // A single mark has nothing to keep a gap to (the division would be by zero).
    s.g = n == 1 ? 0.0f : (H - 2 * s.o - (float)n * s.t) / ((float)n - 1);
    s.step = s.g + s.t;
    return s;
}

void ScaleMarks(const RECT& rc, int nScale, int n, float fOffsetTop, int nShowType,
                const std::function<void(const Gdiplus::RectF&)>& fill)
{
    const ScaleSpacing s = ScaleSpacingFor(rc, nScale, n, fOffsetTop);
    const float L = (float)rc.left, T = (float)rc.top, R = (float)rc.right, W = (float)(rc.right - rc.left);
    const float t = s.t;
    if (nShowType == 0)
    {
        const float shortWidth = W * 0.5f + 2 - t;
        float y = T + s.o;
        for (int i = 0; i < n; ++i)
        {
            if (i % 2 == 0)
                fill(Gdiplus::RectF(L, y, W - t, t)); // from the left edge to the spine
            else
                fill(Gdiplus::RectF(R - shortWidth, y, shortWidth, t)); // ends at the right edge
            y += s.step;
        }
        if (n != 1) fill(Gdiplus::RectF(R - t, T + s.o, t, s.SpineHeight()));
        return;
    }

    fill(Gdiplus::RectF(L, T, W - t, t)); // the top line, which is also a single mark
    if (n == 1) return;
    const float k = (float)ScaleToPixels(2, nScale);
    float y = T;
    for (int i = 0; i < n; ++i)
    {
        if (i == n - 1)
        {
            fill(Gdiplus::RectF(L, y, W - t, t)); // the last mark, full width
            break;
        }
        if (nShowType == 1)
            fill(Gdiplus::RectF(L + W * 0.5f, y, W * 0.5f - t - (i % 2 ? k : 0), t));
        y += s.step;
    }
    // The spine joins the top line and the last mark: from T to the last mark's lower edge.
    const int cx = rc.left + (rc.right - rc.left) / 2;
    fill(Gdiplus::RectF((float)cx, T, t, ((float)n - 1) * s.step + t));
}

std::vector<ScaleTick> ScaleTextTicks(const RECT& rc, int nScale, int n, float fTickWidth, float fOffsetTop,
                                      int nTextOffsetTop, Gdiplus::RectF* pSpine)
{
    const ScaleSpacing s = ScaleSpacingFor(rc, nScale, n, fOffsetTop);
    const float T = (float)rc.top, R = (float)rc.right;
    const long long labelHeight = ScaleToPixels(10, nScale), d = ScaleToPixels(nTextOffsetTop, nScale);
    const long long k = ScaleToPixels(2, nScale), oPixels = TruncToInt(s.o);
    const float longTick = ScaleToFloat(fTickWidth, nScale);
    std::vector<ScaleTick> ticks;
    float y = T + s.o;
    for (int i = 0; i < n; ++i)
    {
        const float length = i % 2 == 0 ? longTick : longTick * 0.5f + 2;
        const float w = length - s.t;
        ScaleTick tick;
        tick.tick = Gdiplus::RectF(R - w, y, w, s.t);
        tick.hasLabel = n != 1;
        tick.label = RECT{0, 0, 0, 0};
        y += s.step; // where the next tick goes
        if (tick.hasLabel)
        {
            const long long top = (long long)TruncToInt(y) - oPixels - d;
            tick.label = RECT{rc.left, ClampToInt((double)top), ClampToInt((double)TruncToInt(R - w) - k),
                              ClampToInt((double)(top + labelHeight))};
        }
        ticks.push_back(tick);
    }
    if (pSpine) *pSpine = n == 1 ? Gdiplus::RectF() : Gdiplus::RectF(R - s.t, T + s.o, s.t, s.SpineHeight());
    return ticks;
}

} // namespace SOUI
