#pragma once
// One filter of the equaliser model: its design parameters, up to four cascaded sections and its
// magnitude response on the model's frequency grid.
//
// Section n is H(z) = (b0 + b1 z^-1 + b2 z^-2) / (a0 + a1 z^-1 + a2 z^-2) with {a0, a1, a2} in
// m_aDen[n] and {b0, b1, b2} in m_aNum[n]; a1 and a2 carry the sign they have in that
// denominator. The filter is the cascade of its first m_nSections sections.

namespace SOUI {

enum
{
    EQ_POINTS = 1024,    // grid points, response values and curve values
    EQ_MAX_SECTIONS = 4, // sections per filter
    EQ_XOVER_SLOTS = 4,  // crossover filters after the EQ bands of a model
};

enum EqFilterType
{
    EQ_FILTER_BUTTERWORTH = 0,
    EQ_FILTER_BESSEL = 1,
    EQ_FILTER_LINKWITZ_RILEY = 2,
    EQ_FILTER_PEAKING = 3,
};

enum EqPassType
{
    EQ_PASS_HIGH = 1,
    EQ_PASS_LOW = 2,
};

const double EQ_SAMPLE_RATE = 192000.0;

// Every field starts defined: no slope, no section counted, and every section the identity
// (a0 = b0 = 1), so a record that no design has filled responds flat.
struct EqFilterBand
{
    int m_nPassType = 0;   // EQ_PASS_HIGH or EQ_PASS_LOW; only crossover types read it
    int m_nFilterType = 0; // EqFilterType
    int m_nSlope = 0;      // crossover slope in dB per octave (its magnitude counts)
    int m_nSections = 0;   // sections filled by the last design, 0 to 4
    double m_dFreq = 0.0;  // centre (peaking) or corner (crossover) frequency, Hz
    double m_dGain = 0.0;  // dB; within 0.001 of 0 the response is flat
    double m_dQ = 0.0;     // quality factor of a peaking filter
    double m_dReserved = 0.0;
    double m_aDen[EQ_MAX_SECTIONS][3] = {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}};
    double m_aNum[EQ_MAX_SECTIONS][3] = {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}};
    double* m_pResponse = nullptr; // EQ_POINTS values in dB, owned by the model
};

} // namespace SOUI
