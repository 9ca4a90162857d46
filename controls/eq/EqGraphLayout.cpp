/*
 * Provides clamped conversions from double to int and the test that decides whether a layout can
 * be drawn from.
 */
#include "eq/EqGraphLayout.h"

#include <climits>
#include <cmath>

namespace SOUI {

const double g_dLogMaxFreq = std::log10(24000.0);

int EqTruncToInt(double v)
{
    if (std::isnan(v)) return 0;
    // Converting a double outside the int range with static_cast is undefined behaviour, so the
    // value is clamped first.
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(v);
}

int EqTruncToPixel(double v)
{
    if (std::isnan(v)) return 0;
    if (v >= EQ_PIXEL_LIMIT) return EQ_PIXEL_LIMIT;
    if (v <= -EQ_PIXEL_LIMIT) return -EQ_PIXEL_LIMIT;
    return static_cast<int>(v);
}

bool EqGraphLayout::IsValid() const
{
    // Every divisor the readers use is non-zero here, and the logarithmic axis has positive width.
    return m_nKedu >= 1 && m_nDbKeduVal != 0 && m_nDbMax > m_nDbMin && m_fZeroXFreq > 0.0f &&
           m_fZeroXFreq < 24000.0f && m_nPlotWidth > 0 && m_nGridHeight > 0 && m_nRowHeight > 0 &&
           std::isfinite(m_dLogZeroXFreq) && m_dLogZeroXFreq < g_dLogMaxFreq;
}

} // namespace SOUI
