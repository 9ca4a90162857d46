/*
 * Reads comma-separated colour attributes into a ColorList and picks the colour of a state.
 */
#include "common/ParseColorList.h"

#include "SAttrParse.h"

namespace SOUI {

void ParseColorList(const SStringW& text, ColorList& list)
{
    // Checked first, so text without a piece leaves the old list as it is instead of emptying it.
    if (SplitString(text, L',').empty()) return;
    list.clear();
    AppendColorList(text, list);
}

void AppendColorList(const SStringW& text, ColorList& list)
{
    for (const SStringW& piece : SplitString(text, L',')) list.push_back(SAttrParse::Color(piece.c_str()));
}

COLORREF ColorForState(const ColorList& list, DWORD state, COLORREF fallback)
{
    // A state past the end, such as 2 in a two-entry list, falls back to entry 0.
    if (state < list.size()) return list[state];
    return list.empty() ? fallback : list[0];
}

} // namespace SOUI
