#pragma once
// A length designed for scale 100 (96 dpi), in pixels at another scale.
namespace SOUI {

// floor(value x scale / 100 + 0.5), the product exact and the rest in single precision: halves
// go up, also for negative values ((5, 150) is 8, (-5, 125) is -6). A result beyond the range of
// int is clamped to INT_MAX or INT_MIN.
int ScaleToPixels(int value, int scale);
// The same without the floor: scale x value / 100 + 0.5 in single precision.
float ScaleToFloat(float value, int scale);

// Whole pixels from a computed coordinate: truncated toward zero (ClampToInt) and clamped to the
// range of int, so that a hostile size can never make an out-of-range conversion.
int ClampToInt(double value);
int TruncToInt(float value);

} // namespace SOUI
