/*
 * Splits comma-separated colour text into a colour list and picks a list entry by control state.
 */
#include "ParseColorList.h"

#include "SAttrParse.h"

namespace SOUI {

// Empty pieces are dropped, so "a,,b" gives two colours; text with no pieces leaves the list as it
// was.
void ParseColorList(const SStringW& text, ColorList& list)
{
    std::vector<SStringW> pieces;
    const wchar_t* p = text.c_str();
    while (*p) {
        const wchar_t* start = p;
        while (*p && *p != L',') ++p;
        if (p > start) pieces.push_back(SStringW(start, static_cast<int>(p - start)));
        if (*p == L',') ++p;
    }
    if (pieces.empty()) return;
    list.clear();
    for (const SStringW& piece : pieces) list.push_back(SAttrParse::Color(piece.c_str()));
}

COLORREF ColorForState(const ColorList& list, DWORD state, COLORREF fallback)
{
    if (state < list.size()) return list[state];
    // A state past the end falls back to entry 0.
    return list.empty() ? fallback : list[0];
}

} // namespace SOUI
