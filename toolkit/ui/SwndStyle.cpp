/*
 * Holds a window's look and turns style attributes into it. ApplyAttribute parses each name and
 * value into colours, alignment flags and per-side sizes, and its return code tells the caller
 * whether a repaint is enough or a new layout is needed. The getters read that state back: they
 * pick a text colour for a state word, build DT_* flags for drawing, and convert padding and
 * margin to pixels at a given scale.
 */
#include "SwndStyle.h"
#include "SAttrParse.h"

namespace SOUI {

// The -1 in vertical alignment and text mode marks them as unset, and GetTextAlign checks for it
// before choosing defaults.
SwndStyle::SwndStyle()
    : m_crBkgnd(CR_INVALID), m_crBorder(CR_INVALID), m_crText{CR_INVALID, CR_INVALID, CR_INVALID, CR_INVALID},
      m_nAlign(DT_LEFT), m_nVAlign(-1), m_nTextMode((UINT)-1), m_bMultiLines(false), m_bEndEllipsis(false)
{
}

// Fills four sides in the order left, top, right, bottom. One value sets all four, and two values
// give left and right, then top and bottom ("4,8" gives 4, 8, 4, 8). Four or more take the first
// four, and exactly three leave every side as it was.
static void ParseRect4(const SStringW& value, SLayoutSize* out)
{
    std::vector<SStringW> parts = SplitString(value, L',');
    if (parts.size() == 1)
        for (int i = 0; i < 4; ++i) out[i] = SLayoutSize::Parse(parts[0]);
    else if (parts.size() == 2)
    {
        out[0] = out[2] = SLayoutSize::Parse(parts[0]);
        out[1] = out[3] = SLayoutSize::Parse(parts[1]);
    }
    else if (parts.size() >= 4)
        for (int i = 0; i < 4; ++i) out[i] = SLayoutSize::Parse(parts[i]);
}

HRESULT SwndStyle::ApplyAttribute(const SStringW& name, const SStringW& value)
{
    static const LPCWSTR textColors[] = {L"colorText", L"colorTextHover", L"colorTextPush", L"colorTextDisable"};
    // The four text colour names map by position into m_crText, so their order must stay normal,
    // hover, pushed, disabled.
    for (int i = 0; i < 4; ++i)
        if (name.CompareNoCase(textColors[i]) == 0)
        {
            m_crText[i] = SAttrParse::Color(value);
            return S_OK;
        }
    // Colour and alignment changes fall through to S_OK, which means a repaint only; branches that
    // can change the size return HRET_FLAG_LAYOUT early.
    if (name.CompareNoCase(L"colorBkgnd") == 0) m_crBkgnd = SAttrParse::Color(value);
    else if (name.CompareNoCase(L"colorBorder") == 0) m_crBorder = SAttrParse::Color(value);
    else if (name.CompareNoCase(L"font") == 0)
    {
        m_strFont = value;
        return HRET_FLAG_LAYOUT;
    }
    else if (name.CompareNoCase(L"align") == 0)
    {
        if (value.CompareNoCase(L"center") == 0) m_nAlign = DT_CENTER;
        else if (value.CompareNoCase(L"right") == 0) m_nAlign = DT_RIGHT;
        else m_nAlign = DT_LEFT;
    }
    else if (name.CompareNoCase(L"valign") == 0)
    {
        if (value.CompareNoCase(L"middle") == 0 || value.CompareNoCase(L"center") == 0) m_nVAlign = DT_VCENTER;
        else if (value.CompareNoCase(L"bottom") == 0) m_nVAlign = DT_BOTTOM;
        else m_nVAlign = DT_TOP;
    }
    else if (name.CompareNoCase(L"textMode") == 0) m_nTextMode = (UINT)SAttrParse::Int(value);
    else if (name.CompareNoCase(L"multiLines") == 0 || name.CompareNoCase(L"multiline") == 0)
    {
        m_bMultiLines = SAttrParse::Bool(value);
        return HRET_FLAG_LAYOUT;
    }
    else if (name.CompareNoCase(L"endEllipsis") == 0) m_bEndEllipsis = SAttrParse::Bool(value);
    else if (name.CompareNoCase(L"padding") == 0 || name.CompareNoCase(L"inset") == 0)
    {
        ParseRect4(value, m_padding);
        return HRET_FLAG_LAYOUT;
    }
    else if (name.CompareNoCase(L"padding_left") == 0) m_padding[0] = SLayoutSize::Parse(value);
    else if (name.CompareNoCase(L"padding_top") == 0) m_padding[1] = SLayoutSize::Parse(value);
    else if (name.CompareNoCase(L"padding_right") == 0) m_padding[2] = SLayoutSize::Parse(value);
    else if (name.CompareNoCase(L"padding_bottom") == 0) m_padding[3] = SLayoutSize::Parse(value);
    else if (name.CompareNoCase(L"margin") == 0)
    {
        ParseRect4(value, m_margin);
        return HRET_FLAG_LAYOUT;
    }
    else if (name.CompareNoCase(L"margin-x") == 0) m_margin[0] = m_margin[2] = SLayoutSize::Parse(value);
    else if (name.CompareNoCase(L"margin-y") == 0) m_margin[1] = m_margin[3] = SLayoutSize::Parse(value);
    else if (name.CompareNoCase(L"cursor") == 0) m_strCursor = value;
    else return E_NOTIMPL;
    return S_OK;
}

COLORREF SwndStyle::GetTextColor(DWORD st) const
{
    // Disabled wins over every other bit, so a disabled checked window uses index 3. Hover plus
    // checked gives index 2, and if that colour is CR_INVALID the normal colour at index 0 is
    // returned instead.
    int i = 0;
    if (st & WndState_Disable) i = 3;
    else if (st & (WndState_PushDown | WndState_Check)) i = 2; // a checked window looks pushed
    else if (st & WndState_Hover) i = 1;
    return m_crText[i] != CR_INVALID ? m_crText[i] : m_crText[0];
}

UINT SwndStyle::GetTextAlign() const
{
    // An explicit textMode replaces every flag built below, alignment and ellipsis included.
    if (m_nTextMode != (UINT)-1) return m_nTextMode;
    UINT fmt = (UINT)m_nAlign | DT_NOPREFIX;
    if (m_bMultiLines)
    {
        fmt |= DT_WORDBREAK;
        // DrawText centres vertically only single lines; the painter handles it for several.
    }
    else
    {
        fmt |= DT_SINGLELINE;
        // Without a valign a single line is centred vertically; multi-line text never reads
        // m_nVAlign here.
        fmt |= m_nVAlign == -1 ? DT_VCENTER : (UINT)m_nVAlign;
    }
    if (m_bEndEllipsis) fmt |= DT_END_ELLIPSIS;
    return fmt;
}

// Each side is converted on its own at the given scale, giving left, top, right, bottom in pixels.
RECT SwndStyle::GetPadding(int scale) const
{
    return RECT{m_padding[0].ToPixel(scale), m_padding[1].ToPixel(scale), m_padding[2].ToPixel(scale),
                m_padding[3].ToPixel(scale)};
}

RECT SwndStyle::GetMargin(int scale) const
{
    return RECT{m_margin[0].ToPixel(scale), m_margin[1].ToPixel(scale), m_margin[2].ToPixel(scale),
                m_margin[3].ToPixel(scale)};
}

} // namespace SOUI
