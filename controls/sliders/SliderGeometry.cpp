/*
 * Lays out the parts of a slider and turns pointer positions into values, using free functions
 * that share no state. SliderRangeSpan finds where a part lies along the track. SliderPartRect
 * turns that span into a rectangle in client coordinates and adds the inset across the track. The
 * three pointer mappings (frequency pixel, logarithmic drag, linear offset) end in ClampToRange.
 * Each input is first held within fixed limits by Bound.
 */
#include "sliders/SliderGeometry.h"

#include <algorithm>
#include <cmath>

namespace SOUI {

namespace {

// Far beyond any screen, and small enough that sums and products of a few of them stay well
// inside 64 bits (and differences of two coordinates inside 32 bits).
const long long kCoordLimit = 1LL << 30;
const long long kValueLimit = 1LL << 32;

// Clamps v to the range from -limit to limit; for example, Bound(5000000000, kValueLimit) gives
// 4294967296.
long long Bound(long long v, long long limit)
{
    return std::max(-limit, std::min(limit, v));
}

// These are the ends of the fixed frequency axis that FrequencyAxisPixel spans; LogDragValue uses
// only the upper end and puts nMin in place of the lower one.
const double kLowestFrequency = 20.0;
const double kHighestFrequency = 24000.0;

} // namespace

bool SliderRangeSpan(long long nLength, long long nThumb, const SliderRange& range, int nPart, long long* pA,
                     long long* pB)
{
    const long long length = Bound(nLength, kCoordLimit);
    const long long thumb = Bound(nThumb, kCoordLimit);
    long long a = 0, b = 0;
    switch (nPart)
    {
    case PART_RAIL:
    case PART_RAILBACK:
        if (nPart == PART_RAILBACK && range.bThumbInRail)
            b = length;
        else
        {
            // Example: a length of 200 and a thumb of 10 give a rail of 5..195, the path of the
            // thumb's centre.
            a = thumb / 2;
            b = length - thumb / 2;
        }
        break;
    case PART_SELECTION:
    case PART_THUMB:
    {
        const long long span = range.nMax - range.nMin;
        if (span <= 0) return false;
        // Example: length 200, thumb 10, range 0..100 and value 50 give pos = 190 x 50 / 100 = 95,
        // so the thumb spans 95..105 and the selection 5..100 (0..100 with the thumb in the rail);
        // a value outside the range puts pos outside 0..190.
        const long long pos = (length - thumb) * Bound(range.nValue - range.nMin, kValueLimit) / span;
        if (nPart == PART_THUMB)
        {
            a = pos;
            b = pos + thumb;
        }
        else
        {
            a = range.bThumbInRail ? 0 : thumb / 2;
            b = pos + thumb / 2;
        }
        break;
    }
    // An unknown part keeps the span (0, 0) and still returns true.
    default: break;
    }
    *pA = a;
    *pB = b;
    return true;
}

RECT SliderPartRect(const RECT& rcClient, BOOL bVertical, int nPart, const SliderTrack& track,
                    const SliderRange& range)
{
    const long long w = (long long)rcClient.right - rcClient.left;
    const long long h = (long long)rcClient.bottom - rcClient.top;
    long long a = 0, b = 0;
    // The span runs along the height for a vertical slider and along the width otherwise; when the
    // span fails (an empty range), the result is the zero-size rectangle.
    if (!SliderRangeSpan(bVertical ? h : w, track.thumbLength, range, nPart, &a, &b))
        return RECT{rcClient.left, rcClient.top, rcClient.left, rcClient.top};

    long long l = rcClient.left, t = rcClient.top, r = rcClient.right, btm = rcClient.bottom;
    if (!bVertical)
    {
        l = rcClient.left + a;
        r = rcClient.left + b;
    }
    else if (nPart == PART_SELECTION || nPart == PART_THUMB)
    {
        // The value grows upward.
        t = rcClient.bottom - b;
        // Example: with a bottom of 300, a span of 95..105 gives a top of 195 and a bottom of 205.
        btm = rcClient.bottom - a;
    }
    else
    {
        t = rcClient.top + a;
        btm = rcClient.top + b;
    }

    const long long thumbThick = Bound(track.thumbThickness, kCoordLimit);
    const long long railThick = Bound(track.railThickness, kCoordLimit);
    const long long thick = std::max(thumbThick, railThick);
    // Example: height 20, thumb thickness 12 and rail thickness 4 give thick = 12 and an inset of
    // (20 - 12) / 2 = 4 for the thumb; other parts add (12 - 4) / 2 = 4 more, for 8, so the rail
    // is 4 pixels thick in the middle.
    long long inset = ((bVertical ? w : h) - thick) / 2;
    if (nPart != PART_THUMB) inset += (thick - railThick) / 2;
    if (bVertical)
    {
        l += inset;
        r -= inset;
    }
    else
    {
        t += inset;
        btm -= inset;
    }
    return RECT{(LONG)Bound(l, kCoordLimit), (LONG)Bound(t, kCoordLimit), (LONG)Bound(r, kCoordLimit),
                (LONG)Bound(btm, kCoordLimit)};
}

bool FrequencyAxisPixel(long long nLength, double value, long long* pPixel)
{
    // The negated test also rejects NaN. Example: with nLength 300, a value of 20 maps to 0 and
    // 24000 maps to 300; values below 20 give negative pixels.
    if (!(value > 0) || nLength <= 0) return false;
    const double lo = std::log10(kLowestFrequency);
    const double perDecade = (double)nLength / (std::log10(kHighestFrequency) - lo);
    *pPixel = (long long)((std::log10(value) - lo) * perDecade + 0.5);
    return true;
}

bool LogDragValue(long long nScaleLength, int nMin, int nMax, int nStart, long long nDelta, int* pValue)
{
    if (nDelta == 0)
    {
        // A press or a move back to where the drag began: the value the user had, not the one
        // its rounded pixel would give back.
        *pValue = ClampToRange(nStart, nMin, nMax);
        return true;
    }
    if (nScaleLength <= 0 || nMin <= 0 || nMin >= kHighestFrequency || nStart <= 0) return false;
    const double lo = std::log10((double)nMin);
    const double perDecade = (double)nScaleLength / (std::log10(kHighestFrequency) - lo);
    // The start value goes through the same rounding to a whole pixel before the delta is added;
    // the resulting f is later truncated, not rounded.
    const long long startPixel = (long long)((std::log10((double)nStart) - lo) * perDecade + 0.5);
    const double f = std::pow(10.0, (double)(startPixel + Bound(nDelta, kCoordLimit)) / perDecade + lo);
    // The negated test also catches NaN. nMin is tested before nMax, so when nMin is above nMax, a
    // low f gives nMin.
    if (!(f >= nMin)) *pValue = nMin;
    else if (f > nMax) *pValue = nMax;
    else *pValue = (int)f;
    return true;
}

bool LinearPointerValue(long long base, long long nSpan, long long nOffset, long long nLength, int nMin, int nMax,
                        int* pValue)
{
    if (nLength <= 0) return false;
    // A span of at most 2^32 values times an offset of at most 2^30 pixels stays inside 64 bits.
    const long long moved = Bound(nSpan, kValueLimit) * Bound(nOffset, kCoordLimit) / nLength;
    *pValue = ClampToRange(Bound(base, kValueLimit) + moved, nMin, nMax);
    return true;
}

int ClampToRange(long long value, int nMin, int nMax)
{
    if (value < nMin) value = nMin;
    if (value > nMax) value = nMax;
    // After the two tests, value is nMin, nMax or lies between them, so the narrowing cast keeps
    // it intact.
    return (int)value;
}

} // namespace SOUI
