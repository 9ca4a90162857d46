/*
 * Computes reference magnitudes in dB for the equaliser tests by formula, not through the filter
 * design code. The analog prototypes are read at a relative frequency, usually one from
 * PrewarpedRatio: Butterworth, Linkwitz-Riley as two Butterworth cascades, Bessel and the peaking
 * filter. SectionsDb gives a designed band's actual response from its biquad coefficients on the
 * unit circle. Bessel poles are solved numerically once per order and cached.
 */
#include "EqAnalog.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace EqAnalog {

typedef std::complex<double> cplx;

double PrewarpedRatio(double dFreq, double dCorner)
{
    return std::tan(PI * dFreq / FS) / std::tan(PI * dCorner / FS);
}

double ButterworthLowDb(int nOrder, double w)
{
    return -10.0 * std::log10(1.0 + std::pow(w, 2.0 * nOrder));
}

double LinkwitzRileyLowDb(int nSlope, double w)
{
    // Unlisted slopes keep a=1, b=0, a single first-order stage. Example: 24 gives two
    // second-order stages, each -3.01 dB at w = 1, so -6.02 dB there.
    int a = 1, b = 0;
    switch (nSlope)
    {
    case 12: a = 1, b = 1; break;
    case 18: a = 2, b = 1; break;
    case 24: a = 2, b = 2; break;
    case 30: a = 4, b = 1; break;
    case 36: a = 4, b = 2; break;
    case 42: a = 6, b = 1; break;
    case 48: a = 4, b = 4; break;
    default: break;
    }
    return ButterworthLowDb(a, w) + (b ? ButterworthLowDb(b, w) : 0.0);
}

std::vector<BesselPole> BesselPoles(int n)
{
    // Coefficients of the reverse Bessel polynomial: a_k = (2n - k)! / (2^(n-k) k! (n-k)!).
    std::vector<double> a(n + 1);
    for (int k = 0; k <= n; ++k)
    {
        double v = 1.0;
        for (int i = 2; i <= 2 * n - k; ++i) v *= i;
        for (int i = 2; i <= k; ++i) v /= i;
        for (int i = 2; i <= n - k; ++i) v /= i;
        a[k] = v / std::pow(2.0, n - k);
    }
    // Roots by Durand-Kerner (the polynomial is monic: a_n = 1).
    std::vector<cplx> z(n);
    // Distinct starting guesses off the real axis; the sweeps that follow run a fixed 2000 times
    // with no convergence test, each root updated in place from the others' latest values.
    for (int i = 0; i < n; ++i) z[i] = std::pow(cplx(0.4, 0.9), i);
    auto eval = [&](cplx s) {
        cplx v = 0.0;
        for (int k = n; k >= 0; --k) v = v * s + a[k];
        return v;
    };
    for (int it = 0; it < 2000; ++it)
        for (int i = 0; i < n; ++i)
        {
            cplx d = 1.0;
            for (int j = 0; j < n; ++j)
                if (j != i) d *= z[i] - z[j];
            z[i] -= eval(z[i]) / d;
        }
    // Normalised so that the high-frequency asymptote is the Butterworth one: the product of the
    // pole magnitudes becomes 1.
    const double g = std::pow(a[0], 1.0 / n);
    std::vector<BesselPole> poles;
    // Conjugate pairs are kept once, by their upper member; an imaginary part within 1e-9 of zero
    // is stored as exactly 0.0, the test BesselLowDb uses for the real pole.
    for (const cplx& p : z)
        if (p.imag() >= -1e-9) poles.push_back(BesselPole{p.real() / g, std::fabs(p.imag()) < 1e-9 ? 0.0 : p.imag() / g});
    return poles;
}

double BesselLowDb(int nOrder, double w)
{
    static std::vector<BesselPole> cache[9];
    if (cache[nOrder].empty()) cache[nOrder] = BesselPoles(nOrder);
    const cplx s(0.0, w);
    cplx h = 1.0;
    for (const BesselPole& p : cache[nOrder])
    {
        if (p.im == 0.0)
        {
            const double r = std::fabs(p.re);
            h *= r / (s + r);
        }
        else
            h *= 1.0 / (s * s + 2.0 * std::fabs(p.re) * s + 1.0);
    }
    return 20.0 * std::log10(std::abs(h));
}

double PeakingDb(double dGain, double dQ, double w)
{
    // At w = 1 the ratio reduces to (A/Q)/(1/(AQ)) = A^2, so a 6 dB gain gives exactly 6 dB at the
    // centre.
    const double A = std::pow(10.0, dGain / 40.0);
    const cplx s(0.0, w);
    return 20.0 * std::log10(std::abs((s * s + s * (A / dQ) + 1.0) / (s * s + s / (A * dQ) + 1.0)));
}

double SectionsDb(const SOUI::EqFilterBand& band, int nSections, double dFreq)
{
    const cplx z1 = std::exp(cplx(0.0, -2.0 * PI * dFreq / FS));
    cplx h = 1.0;
    for (int s = 0; s < nSections; ++s)
    {
        const double* b = band.m_aNum[s];
        const double* a = band.m_aDen[s];
        h *= (b[0] + b[1] * z1 + b[2] * z1 * z1) / (a[0] + a[1] * z1 + a[2] * z1 * z1);
    }
    return 20.0 * std::log10(std::abs(h));
}

} // namespace EqAnalog
