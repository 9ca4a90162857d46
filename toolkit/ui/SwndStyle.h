#pragma once
// The look of a window: background and border colours, text colours by state, font, text
// alignment, inner padding ("padding"/"inset") and border widths ("margin").
// Text colour and font that a window leaves unset are taken from its parent.
#include "SLayout.h"
#include "SString.h"
#include "SUiDefs.h"

#include <windows.h>

namespace SOUI {

class SwndStyle
{
public:
    SwndStyle();

    // Takes a style attribute; returns its result code (0 repaint, HRET_FLAG_LAYOUT when the
    // size may change) or E_NOTIMPL when the name is not a style attribute.
    HRESULT ApplyAttribute(const SStringW& name, const SStringW& value);

    // Text colour for a state word (disabled, then pushed or checked, then hover, else normal);
    // the normal colour where the style sets none for that state, CR_INVALID when it sets none.
    COLORREF GetTextColor(DWORD dwState) const;
    // DT_* format for drawing the text.
    UINT GetTextAlign() const;
    RECT GetPadding(int scale) const;
    RECT GetMargin(int scale) const;

    COLORREF m_crBkgnd;
    COLORREF m_crBorder;
    COLORREF m_crText[4]; // normal, hover, pushed, disabled
    SStringW m_strFont;   // font description, empty: the parent's
    int m_nAlign;         // DT_LEFT / DT_CENTER / DT_RIGHT
    int m_nVAlign;        // DT_TOP / DT_VCENTER / DT_BOTTOM, -1 when not set
    UINT m_nTextMode;     // explicit DT_* flags, or -1 when not set
    bool m_bMultiLines;
    bool m_bEndEllipsis;
    SLayoutSize m_padding[4];
    SLayoutSize m_margin[4];
    SStringW m_strCursor;
};

} // namespace SOUI
