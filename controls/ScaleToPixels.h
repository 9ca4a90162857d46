#pragma once
// A length designed for scale 100 (96 dpi), in pixels at another scale.
namespace SOUI {

// floor(value x scale / 100 + 0.5), the product in 32-bit integers and the rest in single
// precision: halves go up, also for negative values ((5, 150) is 8, (-5, 125) is -6).
int ScaleToPixels(int value, int scale);
// The same without the floor: scale x value / 100 + 0.5 in single precision.
float ScaleToFloat(float value, int scale);

} // namespace SOUI
