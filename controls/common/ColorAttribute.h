#pragma once
// A single-colour attribute of the program's controls: an empty value is refused and the colour
// keeps its value; any other value is read by the toolkit's colour parser ("@color/name" from the
// colour table, else a literal).
#include "SAttrParse.h"
#include "SString.h"

namespace SOUI {

// E_FAIL for an empty value (nothing stored), else the colour is stored and hrStored returned.
inline HRESULT ApplyColorAttribute(const SStringW& value, COLORREF& field, HRESULT hrStored)
{
    if (value.IsEmpty()) return E_FAIL;
    field = SAttrParse::Color(value);
    return hrStored;
}

} // namespace SOUI
