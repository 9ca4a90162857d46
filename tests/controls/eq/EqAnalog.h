#pragma once
// Reference values for the equaliser tests, computed without the code under test: analog
// prototypes evaluated at the prewarped frequency, Bessel poles from the Bessel polynomial, and
// direct evaluation of a band's sections at any frequency.
#include "eq/EqFilterBand.h"

#include <vector>

namespace EqAnalog {

const double FS = 192000.0;
const double PI = 3.14159265358979323846;

// The analog frequency, relative to the corner f, at which the bilinear transform with a tangent
// prewarp at f maps the digital frequency (Hz).
double PrewarpedRatio(double dFreq, double dCorner);

// Low-pass magnitudes in dB of the analog prototypes at the relative frequency w (the high-pass
// of each family is its low-pass at 1/w).
double ButterworthLowDb(int nOrder, double w);
// Two Butterworth cascades in a row, of the orders the family's slope is made of.
double LinkwitzRileyLowDb(int nSlope, double w);
// The Bessel polynomial's poles normalised to the Butterworth asymptote, taken without their
// magnitudes: pairs 1/(s^2 + 2|Re p| s + 1), the real pole |p|/(s + |p|).
double BesselLowDb(int nOrder, double w);

// Poles of the normalised Bessel polynomial of the order (upper half plane and the real one).
struct BesselPole
{
    double re, im;
};
std::vector<BesselPole> BesselPoles(int nOrder);

// The cookbook peaking filter's analog prototype at the relative frequency w (relative to the
// prewarped centre): (s^2 + s A/Q + 1) / (s^2 + s/(A Q) + 1).
double PeakingDb(double dGain, double dQ, double w);

// Magnitude in dB of a band's first n sections at the frequency (direct biquad evaluation).
double SectionsDb(const SOUI::EqFilterBand& band, int nSections, double dFreq);

// The grid frequency in Hz of an angular frequency.
inline double OmegaToHz(double w) { return w * FS / (2.0 * PI); }

} // namespace EqAnalog
