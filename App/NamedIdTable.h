#pragma once
// Constant tables of the program's own user-interface resources: every control name of the
// layouts with its id (registered with the toolkit before the first layout loads), the names
// alone, and the program's resources in the toolkit's "TYPE:NAME" form.
#include "SNamedID.h"

const int kNamedIdCount = 17;
const int kUiResourceCount = 15;

// Sorted by name in code-unit order, as the toolkit's binary search expects.
extern const SOUI::SNamedIdEntry g_namedIdTable[kNamedIdCount];
extern const wchar_t* const g_namedIdNames[kNamedIdCount];
extern const wchar_t* const g_uiResourceNames[kUiResourceCount];
