#include "common/ScaleToPixels.h"

#include <climits>
#include <cmath>

namespace SOUI {

int ClampToInt(double value)
{
    if (!(value == value)) return 0; // NaN
    if (value >= 2147483647.0) return INT_MAX;
    if (value <= -2147483648.0) return INT_MIN;
    return static_cast<int>(value);
}

int ScaleToPixels(int value, int scale)
{
    // The product in 64 bits: a layout value such as 0x7fffffff must not wrap. Every product that
    // fits 32 bits gives the same float as before.
    const long long product = static_cast<long long>(value) * scale;
    const float f = static_cast<float>(product) / 100.0f + 0.5f;
    return ClampToInt(std::floor(static_cast<double>(f)));
}

float ScaleToFloat(float value, int scale)
{
    return static_cast<float>(scale) * value / 100.0f + 0.5f;
}

int TruncToInt(float value)
{
    return ClampToInt(std::trunc(static_cast<double>(value)));
}

} // namespace SOUI
