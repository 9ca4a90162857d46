#pragma once
// The equaliser's filter arithmetic at 192 kHz: the process-wide frequency grid, the design of a
// filter into sections (peaking here, crossovers in EqCrossoverDesign), the four section forms
// and the magnitude response of a filter on the grid.
#include "eq/EqFilterBand.h"

namespace SOUI {

// Start frequency of the grid in Hz, or -1 while the grid is not built.
extern double g_dEqStartFreq;
// The grid as angular frequencies (radians per sample), rising by a constant ratio from the start
// frequency towards 24000 Hz (pi/4), which a 1025th point would reach.
extern double g_adEqGridOmega[EQ_POINTS];

// Fills pOmega with the grid for a start frequency clamped to 10..20 Hz (NaN counts as 10);
// returns the start frequency used.
double EqComputeGrid(double dStartFreq, double* pOmega);
// Builds the process-wide grid on the first call; later calls change nothing.
void EqBuildGrid(double dStartFreq);

// Designs the band from its type, frequency, gain, Q and slope. A type that designs nothing
// (filter type outside 0..3, or a crossover type with a pass type other than high or low)
// leaves the band as it was. A frequency that is not finite or not inside (0, 96000) Hz, and a
// peaking filter whose gain or Q is not finite or whose Q is not above 0, leave it flat (no
// section counted).
void EqDesignFilter(EqFilterBand& band);
// The band's response in dB at every grid point into m_pResponse (nothing without a buffer):
// all 0 while the grid is not built or when the gain lies within 0.001 of 0.
void EqComputeResponse(EqFilterBand& band);

// Bilinear transforms s = k(1 - z^-1)/(1 + z^-1) of the analog prototypes, each writing one
// section's den {a0, a1, a2} and num {b0, b1, b2}:
// w^2/(s^2 + c w s + w^2) with k = 2, w = W;
void EqSectionLowPass2(double* den, double* num, double W, double c);
// w/(s + w) with k = 2, w = p q;
void EqSectionLowPass1(double* den, double* num, double p, double q);
// s^2/(s^2 + c w s + w^2);
void EqSectionHighPass2(double* den, double* num, double k, double w, double c);
// s/(s + w) with k = p r.
void EqSectionHighPass1(double* den, double* num, double p, double w, double r);

} // namespace SOUI
