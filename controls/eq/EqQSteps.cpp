#include "eq/EqQSteps.h"

#include "eq/EqGraphLayout.h"

namespace SOUI {

const unsigned short g_awEqQSteps[EQ_Q_STEPS] = {
    40,   42,   45,   47,   50,   53,   56,   59,   63,    67,    71,    75,    79,    84,    89,    94,    100,
    106,  112,  119,  126,  130,  140,  150,  160,  170,   180,   190,   200,   210,   220,   240,   250,   270,
    280,  300,  320,  340,  360,  380,  400,  420,  450,   480,   500,   530,   570,   600,   630,   670,   710,
    760,  800,  850,  900,  950,  1010, 1070, 1130, 1200,  1270,  1350,  1400,  1500,  1600,  1700,  1800,  1900,
    2000, 2100, 2300, 2400, 2500, 2700, 2900, 3000, 3200,  3400,  3600,  3800,  4000,  4300,  4500,  4800,  5100,
    5400, 5700, 6000, 6400, 6800, 7200, 7600, 8100, 8500,  9100,  9600,  10200, 10800, 11400, 12100, 12800,
};

unsigned short EqQKey(double dQ)
{
    // The Q of a side handle can be any double: the key is held within the table's 16 bits
    // instead of wrapping (a Q of 218.46 or more would otherwise come back as a small one).
    const int k = EqTruncToInt((dQ * 100.0) * 3.0);
    if (k < 0) return 0;
    if (k > 65535) return 65535;
    return static_cast<unsigned short>(k);
}

int FindNearestQStep(unsigned short wKey)
{
    int lo, hi;
    if (wKey <= 200) lo = 0, hi = 29;
    else if (wKey <= 1350) lo = 28, hi = 62;
    else lo = 61, hi = 100;
    for (;;)
    {
        const int mid = (lo + hi) / 2;
        if (mid == lo || mid == hi) break;
        if (wKey == g_awEqQSteps[mid]) return mid;
        if (wKey < g_awEqQSteps[mid]) hi = mid;
        else lo = mid;
    }
    if (lo == hi) return lo;
    const int dLo = wKey > g_awEqQSteps[lo] ? wKey - g_awEqQSteps[lo] : g_awEqQSteps[lo] - wKey;
    const int dHi = wKey > g_awEqQSteps[hi] ? wKey - g_awEqQSteps[hi] : g_awEqQSteps[hi] - wKey;
    return dHi < dLo ? hi : lo;
}

} // namespace SOUI
