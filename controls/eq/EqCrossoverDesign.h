#pragma once
// Crossover filters: Butterworth, Bessel and Linkwitz-Riley high- and low-pass cascades of 6 to
// 48 dB per octave (order = slope / 6), by the bilinear transform with a tangent prewarp so that
// the prototype's corner lands on the band's frequency.
//
// Each design reads the band's frequency and slope (its magnitude) and writes the section count
// and the sections. An unsupported slope sets the count to 1 and writes no coefficient.
#include "eq/EqFilterBand.h"

namespace SOUI {

void EqDesignLowPassButterworth(EqFilterBand& band);
void EqDesignLowPassBessel(EqFilterBand& band);
void EqDesignLowPassLinkwitzRiley(EqFilterBand& band);
void EqDesignHighPassButterworth(EqFilterBand& band);
void EqDesignHighPassBessel(EqFilterBand& band);
void EqDesignHighPassLinkwitzRiley(EqFilterBand& band);

// The design of the band's filter type (0..2) and pass type (high or low); nothing otherwise.
void EqDesignCrossover(EqFilterBand& band);

} // namespace SOUI
