#pragma once
// Colour lists of the program's controls: one colour per window state, read from an attribute
// written as a comma-separated list.
#include "SString.h"

#include <windows.h>

#include <vector>

namespace SOUI {

typedef std::vector<COLORREF> ColorList;

// Splits text at every ",", drops empty pieces and, when at least one piece remains, replaces
// the list by the colours of the pieces in order ("@color/name" from the colour table, else a
// literal; an unreadable piece gives 0x00FFFFFF). Without a piece the list stays as it was.
void ParseColorList(const SStringW& text, ColorList& list);
// The same pieces appended after the colours the list already holds (nothing for no piece).
void AppendColorList(const SStringW& text, ColorList& list);

// Entry `state` of the list when it has one, else entry 0 (fallback when the list is empty).
COLORREF ColorForState(const ColorList& list, DWORD state, COLORREF fallback);

} // namespace SOUI
