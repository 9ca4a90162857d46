/*
 * Builds fonts from comma-separated "key:value" descriptions and caches them in one process-wide
 * pool keyed by description and scale. Describe fills a LOGFONTW from fixed defaults, then the UI
 * definition's default description, then the caller's, so a later key overrides an earlier one.
 * GetFont calls Describe only when the pair is not cached.
 */
#include "SFontPool.h"
#include "SAttrParse.h"
#include "SLayout.h"
#include "SUiDef.h"

namespace SOUI {

SFontPool& SFontPool::Instance()
{
    static SFontPool s_pool;
    return s_pool;
}

static void ApplyDesc(LOGFONTW& lf, const SStringW& desc, int scale)
{
    for (const SStringW& item : SplitString(desc, L','))
    {
        int colon = item.Find(L':');
        // Items with no colon, or a colon first (empty key), are skipped, and so are unknown keys.
        if (colon <= 0) continue;
        SStringW key = item.Left(colon), value = item.Mid(colon + 1);
        key.Trim();
        value.Trim();
        if (key.CompareNoCase(L"face") == 0) lstrcpynW(lf.lfFaceName, value, LF_FACESIZE);
        else if (key.CompareNoCase(L"size") == 0)
        {
            int px = SLayoutSize::Parse(value).ToPixel(scale);
            // A size that gives zero or less pixels keeps the earlier height; a negative lfHeight
            // asks GDI for character height.
            if (px > 0) lf.lfHeight = -px;
        }
        else if (key.CompareNoCase(L"bold") == 0) lf.lfWeight = SAttrParse::Int(value) ? FW_BOLD : FW_NORMAL;
        else if (key.CompareNoCase(L"weight") == 0) lf.lfWeight = SAttrParse::Int(value);
        else if (key.CompareNoCase(L"italic") == 0) lf.lfItalic = SAttrParse::Int(value) ? 1 : 0;
        else if (key.CompareNoCase(L"underline") == 0) lf.lfUnderline = SAttrParse::Int(value) ? 1 : 0;
        else if (key.CompareNoCase(L"strike") == 0) lf.lfStrikeOut = SAttrParse::Int(value) ? 1 : 0;
    }
}

LOGFONTW SFontPool::Describe(const SStringW& desc, int scale)
{
    LOGFONTW lf = {};
    lf.lfHeight = -12;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfQuality = ANTIALIASED_QUALITY; // no colour fringes on translucent windows
    lstrcpynW(lf.lfFaceName, L"Tahoma", LF_FACESIZE);
    ApplyDesc(lf, SUiDef::Instance().GetDefaultFontDesc(), scale);
    ApplyDesc(lf, desc, scale);
    return lf;
}

IFont* SFontPool::GetFont(const SStringW& desc, int scale)
{
    // The key is the exact description text, so "bold:1" and "bold: 1" are cached as two separate
    // fonts.
    auto key = std::make_pair(desc, scale);
    auto it = m_fonts.find(key);
    if (it != m_fonts.end()) return it->second;
    LOGFONTW lf = Describe(desc, scale);
    IFont* font = new SFont(lf);
    // Attach makes the map entry own the new font's first reference; the returned pointer lives
    // while the entry does, until Clear.
    m_fonts[key].Attach(font);
    return font;
}

} // namespace SOUI
