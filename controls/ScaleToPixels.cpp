/*
 * Converts lengths designed for scale 100 to pixels, rounding halves up.
 */
#include "ScaleToPixels.h"

#include <cmath>

namespace SOUI {

int ScaleToPixels(int value, int scale)
{
    const int product = value * scale;
    const float f = static_cast<float>(product) / 100.0f + 0.5f;
    // Uses floor rather than a cast: (3, 150) gives 4.5 + 0.5 = 5.
    return static_cast<int>(static_cast<float>(std::floor(static_cast<double>(f))));
}

float ScaleToFloat(float value, int scale)
{
    return static_cast<float>(scale) * value / 100.0f + 0.5f;
}

} // namespace SOUI
