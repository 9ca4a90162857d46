#pragma once
// Fonts by description at a scale. A description is a list of "key:value" pairs separated by
// commas: face, size (with "dp" it scales), bold, italic, underline, strike, weight. Keys that
// a description leaves out come from the default font of the user-interface definition.
#include "SRenderObj.h"

#include <map>
#include <utility>

namespace SOUI {

class SFontPool
{
public:
    static SFontPool& Instance();
    // The font for the description at the scale; the pool keeps it (no reference for the caller).
    IFont* GetFont(const SStringW& desc, int scale);
    // The LOGFONT a description gives at a scale (default font filled in).
    static LOGFONTW Describe(const SStringW& desc, int scale);
    void Clear() { m_fonts.clear(); }

private:
    std::map<std::pair<SStringW, int>, SAutoRefPtr<IFont>> m_fonts;
};

} // namespace SOUI
