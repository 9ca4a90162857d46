#pragma once
// Where the parts of a slider lie, and which value a pointer gives: the arithmetic that every
// slider of the family shares. All of it runs in 64-bit integers (or doubles where a logarithm is
// taken), so no attribute value, however large, can overflow it; a part whose place cannot be
// worked out (an empty range, no logarithm) gets no rectangle, and a pointer that cannot be
// mapped (a rail of no length) gives no value.
#include <windows.h>

namespace SOUI {

// The parts of a slider, as hit tests and part rectangles name them.
enum SliderPart
{
    PART_NONE = -1,
    PART_RAIL = 0,      // the span the thumb's centre travels
    PART_SELECTION = 1, // from the minimum end of the rail to the thumb's centre
    PART_THUMB = 2,
    PART_RAILBACK = 3,  // the whole track with the thumb in the rail, else as the rail
};

// The range and the value that place the thumb.
struct SliderRange
{
    long long nMin;
    long long nMax;
    long long nValue;
    BOOL bThumbInRail;
};

// The sizes that lay the parts out: the thumb's length along the track and its thickness across
// it, and the rail's thickness across it.
struct SliderTrack
{
    long long thumbLength;
    long long thumbThickness;
    long long railThickness;
};

// The span (a, b) of a part along a track of length nLength. With pos = (nLength - thumb length)
// x (value - min) / (max - min): the rail runs from half a thumb to the length less half a thumb,
// the selection from 0 (thumb in the rail) or half a thumb to pos + half a thumb, the thumb from
// pos to pos + its length, the rail background over the whole track (thumb in the rail) or as the
// rail; any other part is (0, 0). False, and no span, for the selection and the thumb when the
// range is empty (max <= min).
bool SliderRangeSpan(long long nLength, long long nThumb, const SliderRange& range, int nPart, long long* pA,
                     long long* pB);

// The rectangle of a part inside the client rectangle: its span laid along the track (from the
// left; for a vertical slider the rail and rail background from the top, the selection and the
// thumb up from the bottom), across the track centred at the larger of the two thicknesses and,
// for every part but the thumb, narrowed again to the rail's thickness. An empty rectangle at
// the client's top-left corner when the part has no place. Coordinates stay within +-2^30.
RECT SliderPartRect(const RECT& rcClient, BOOL bVertical, int nPart, const SliderTrack& track,
                    const SliderRange& range);

// The height above the bottom of a value on the frequency axis that runs from 20 at the bottom to
// 24000 at nLength: (log10(value) - log10(20)) x nLength / (log10(24000) - log10(20)) + 0.5,
// truncated. False when the value or the length is not above 0.
bool FrequencyAxisPixel(long long nLength, double value, long long* pPixel);

// The value a drag on a logarithmic scale gives: the start value's place on an axis from
// log10(min) to log10(24000) over nScaleLength pixels, rounded to a whole pixel, moved by nDelta
// pixels and taken back to a value (truncated), then held within min and max. No movement keeps
// the start value. False when the scale has no length or the axis no logarithm (a minimum or a
// start value not above 0, a minimum of 24000 or more).
bool LogDragValue(long long nScaleLength, int nMin, int nMax, int nStart, long long nDelta, int* pValue);

// base + nSpan x nOffset / nLength, truncated, then held within min and max (below the minimum
// gives the minimum, then above the maximum the maximum): the linear mapping of a pointer offset
// on a rail nLength long onto nSpan values. False when the rail has no length.
bool LinearPointerValue(long long base, long long nSpan, long long nOffset, long long nLength, int nMin, int nMax,
                        int* pValue);

// A value held within the range: below the minimum gives the minimum, then above the maximum the
// maximum.
int ClampToRange(long long value, int nMin, int nMax);

} // namespace SOUI
