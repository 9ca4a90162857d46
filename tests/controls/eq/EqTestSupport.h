#pragma once
// Helpers of the equaliser tests: a peaking band record, and comparing and printing rectangles
// and sizes.
#include "eq/EqFilterBand.h"

#include <windows.h>

#include <ostream>

inline bool operator==(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline bool operator==(const SIZE& a, const SIZE& b) { return a.cx == b.cx && a.cy == b.cy; }
inline void PrintTo(const RECT& r, std::ostream* os)
{
    *os << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}
inline void PrintTo(const SIZE& s, std::ostream* os) { *os << s.cx << "x" << s.cy; }

inline SOUI::EqFilterBand Peak(double f, double gain, double q)
{
    SOUI::EqFilterBand b;
    b.m_nFilterType = SOUI::EQ_FILTER_PEAKING;
    b.m_dFreq = f;
    b.m_dGain = gain;
    b.m_dQ = q;
    return b;
}
