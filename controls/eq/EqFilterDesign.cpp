/*
 * Holds the process-wide frequency grid and turns a band's parameters into cascaded biquad
 * sections and a dB response. EqBuildGrid fills g_adEqGridOmega once, and g_dEqStartFreq tells the
 * other functions whether it exists. EqDesignFilter checks the frequency, then sends crossover
 * types to EqDesignCrossover and peaking filters to DesignPeaking. EqComputeResponse evaluates the
 * cascade's magnitude at each grid point. The four EqSection functions each write one section from
 * an analog prototype.
 */
#include "eq/EqFilterDesign.h"

#include "eq/EqCrossoverDesign.h"

#include <cmath>

namespace SOUI {

double g_dEqStartFreq = -1.0;
double g_adEqGridOmega[EQ_POINTS];

namespace {
const double PI = 3.141592653589793;
const double TWO_PI = 6.283185307179586;
} // namespace

double EqComputeGrid(double dStartFreq, double* pOmega)
{
    double f = dStartFreq;
    if (std::isnan(f) || f < 10.0) f = 10.0;
    else if (f > 20.0) f = 20.0;
    // The start frequency as an angle per sample: f × 2π / 192000 = f × π / 96000, so 10 Hz gives
    // about 3.27e-4. The right end, π/4, is 24000 Hz.
    const double l0 = std::log10(f * PI / 96000.0);
    const double l1 = std::log10(PI / 4.0);
    const double step = (l1 - l0) * 0.0009765625;
    // The exponent advances by repeated addition, as the curves that are drawn from it expect.
    double x = l0 - step;
    for (int k = 0; k < EQ_POINTS; ++k)
    {
        x = x + step;
        pOmega[k] = std::pow(10.0, x);
    }
    return f;
}

void EqBuildGrid(double dStartFreq)
{
    // Once built, the grid is never rebuilt, so start frequencies passed to later calls are
    // ignored.
    if (g_dEqStartFreq >= 0.0) return;
    g_dEqStartFreq = EqComputeGrid(dStartFreq, g_adEqGridOmega);
}

namespace {

bool IsCrossoverType(const EqFilterBand& b)
{
    return b.m_nFilterType >= EQ_FILTER_BUTTERWORTH && b.m_nFilterType <= EQ_FILTER_LINKWITZ_RILEY &&
           (b.m_nPassType == EQ_PASS_HIGH || b.m_nPassType == EQ_PASS_LOW);
}

// The peaking filter of the audio-EQ cookbook, one section, 0 dB far from its centre.
void DesignPeaking(EqFilterBand& b)
{
    const double w0 = b.m_dFreq * TWO_PI / EQ_SAMPLE_RATE;
    const double sn = std::sin(w0), cs = std::cos(w0);
    const double A = std::pow(10.0, b.m_dGain / 40.0);
    const double alpha = sn / (2.0 * b.m_dQ);
    // Every coefficient is divided by d, so that a0 comes out as 1. For example, gain 6 dB gives A
    // ≈ 1.41.
    const double d = alpha / A + 1.0;
    b.m_nSections = 1;
    double* den = b.m_aDen[0];
    double* num = b.m_aNum[0];
    den[0] = 1.0;
    den[1] = -2.0 * cs / d;
    den[2] = (1.0 - alpha / A) / d;
    const double g = 1.0 / d; // an overall linear gain of 1 (0 dB) over d
    num[0] = (alpha * A + 1.0) * g;
    num[1] = -2.0 * cs * g;
    num[2] = (1.0 - alpha * A) * g;
}

} // namespace

void EqDesignFilter(EqFilterBand& b)
{
    const bool crossover = IsCrossoverType(b);
    if (!crossover && b.m_nFilterType != EQ_FILTER_PEAKING) return;
    // Checked before dispatching, so crossover designs also get a frequency strictly between 0 and
    // the 96000 Hz Nyquist limit.
    if (!std::isfinite(b.m_dFreq) || b.m_dFreq <= 0.0 || b.m_dFreq >= EQ_SAMPLE_RATE / 2.0)
    {
        b.m_nSections = 0;
        return;
    }
    if (crossover)
    {
        EqDesignCrossover(b);
        return;
    }
    if (!std::isfinite(b.m_dGain) || !std::isfinite(b.m_dQ) || b.m_dQ <= 0.0)
    {
        b.m_nSections = 0;
        return;
    }
    DesignPeaking(b);
}

void EqComputeResponse(EqFilterBand& b)
{
    if (!b.m_pResponse) return;
    for (int k = 0; k < EQ_POINTS; ++k) b.m_pResponse[k] = 0.0;
    if (g_dEqStartFreq < 0.0) return;
    // This applies to crossover records too: a gain near 0 leaves their response all zero.
    if (b.m_dGain > -0.001 && b.m_dGain < 0.001) return;
    int n = b.m_nSections;
    // A section count outside 0..4 is clamped, so the loop never reads past m_aNum or m_aDen.
    if (n < 0) n = 0;
    if (n > EQ_MAX_SECTIONS) n = EQ_MAX_SECTIONS;
    for (int k = 0; k < EQ_POINTS; ++k)
    {
        const double w = g_adEqGridOmega[k];
        // z^-1 = e^{-jw} = cos(-w) + j sin(-w), and z^-2 uses the doubled angle.
        const double c1 = std::cos(-w), s1 = std::sin(-w);
        const double c2 = std::cos(-2.0 * w), s2 = std::sin(-2.0 * w);
        double m = 1.0;
        for (int s = 0; s < n; ++s)
        {
            const double* num = b.m_aNum[s];
            const double* den = b.m_aDen[s];
            const double nr = num[0] + num[1] * c1 + num[2] * c2, ni = num[1] * s1 + num[2] * s2;
            const double dr = den[0] + den[1] * c1 + den[2] * c2, di = den[1] * s1 + den[2] * s2;
            // The cascade's magnitude is the product of |N| / |D| over its sections. A product of
            // 2 gives about 6.02 dB below.
            m = (std::sqrt(nr * nr + ni * ni) / std::sqrt(dr * dr + di * di)) * m;
        }
        b.m_pResponse[k] = 20.0 * std::log10(m);
    }
}

void EqSectionLowPass2(double* den, double* num, double W, double c)
{
    const double t = (c + c) * W;
    // This is the bilinear denominator k² + c·w·k + w² with k = 2. Every coefficient is divided by
    // it, so a0 = 1.
    const double D = t + 4.0 + W * W;
    den[0] = 1.0;
    den[1] = (W * W - 4.0) * 2.0 / D;
    den[2] = (4.0 - t + W * W) / D;
    num[0] = W * W / D;
    num[1] = num[0] + num[0];
    num[2] = num[0];
}

void EqSectionLowPass1(double* den, double* num, double p, double q)
{
    const double W = p * q;
    den[0] = 1.0;
    den[1] = (W - 2.0) / (W + 2.0);
    den[2] = 0.0;
    num[0] = W / (W + 2.0);
    num[1] = num[0];
    num[2] = 0.0;
}

void EqSectionHighPass2(double* den, double* num, double k, double w, double c)
{
    const double t = w * c * k;
    const double D = t + w * w + k * k;
    den[0] = 1.0;
    den[1] = -((k * k - w * w) * 2.0 / D);
    den[2] = (w * w - t + k * k) / D;
    num[0] = k * k / D;
    num[1] = num[0] * -2.0;
    num[2] = num[0];
}

void EqSectionHighPass1(double* den, double* num, double p, double w, double r)
{
    const double k = p * r;
    den[0] = 1.0;
    den[1] = -((k - w) / (w + k));
    den[2] = 0.0;
    num[0] = k / (w + k);
    num[1] = -num[0];
    num[2] = 0.0;
}

} // namespace SOUI
