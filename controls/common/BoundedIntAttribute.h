#pragma once
// An integer attribute of the program's controls whose value must lie in a range, as a count that
// paint loops over or a size it draws: a value outside the range is refused and the field keeps its
// value. The text is read as SAttrParse::Int reads it (decimal, or hexadecimal after "0x"; 0 when
// it holds no number).
#include "SAttrParse.h"
#include "SString.h"

namespace SOUI {

// E_FAIL for a value outside [lo, hi] (nothing stored), else the value is stored and hrStored returned.
inline HRESULT ApplyBoundedIntAttribute(const SStringW& value, int& field, int lo, int hi, HRESULT hrStored)
{
    const int v = SAttrParse::Int(value);
    if (v < lo || v > hi) return E_FAIL;
    field = v;
    return hrStored;
}

} // namespace SOUI
