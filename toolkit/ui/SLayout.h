#pragma once
// Layout of a window's children.
//  - Position layout (the default): each child's "pos" gives up to four values. A number is
//    from the parent's left/top, a negative number (and "-0") from its right/bottom, "[n" is n
//    after the previous sibling's right/bottom, "]n" n after its left/top, "%n" n percent of the
//    parent. Two values place the child and "size" (or width/height) sizes it.
//  - Linear layout ("layout" hbox or vbox): children follow each other; "weight" shares the
//    space that is left, "extend_left/top/right/bottom" keep space around a child, the parent's
//    "gravity" aligns children across the line, "interval" keeps space between them.
// Sizes: -1 fits the content, -2 fills the parent; values may carry "dp" (scaled as
// floor(value * scale / 100 + 0.5)) or "px" (never scaled; the default). Attributes that take
// a named size ("@dim/name") say so.
#include "SString.h"

#include <windows.h>

namespace SOUI {

struct SLayoutSize
{
    enum Unit
    {
        px = 0,
        dp = 1,
    };
    enum
    {
        SIZE_WRAP_CONTENT = -1,
        SIZE_MATCH_PARENT = -2,
    };

    float fSize;
    Unit unit;

    SLayoutSize(float f = 0.0f, Unit u = px) : fSize(f), unit(u) {}
    static SLayoutSize Parse(const wchar_t* text); // "14dp", "10", "10px", "-2"
    // A size as an attribute gives it: "@dim/name" names one of the user-interface definition's
    // sizes (its "dim" table), any other text is read by Parse. False, and *out unchanged, for
    // a name the table lacks.
    static bool Resolve(const wchar_t* text, SLayoutSize* out);
    int ToPixel(int scale) const;
    bool IsWrapContent() const { return fSize == SIZE_WRAP_CONTENT && unit == px; }
    bool IsMatchParent() const { return fSize == SIZE_MATCH_PARENT && unit == px; }
    bool IsSpecified() const { return fSize >= 0; }
};

// One value of "pos".
struct SPosValue
{
    enum Ref
    {
        NEAR_EDGE = 0, // from the parent's left/top
        FAR_EDGE,      // from the parent's right/bottom (a minus sign)
        PREV_FAR,      // "[": after the previous sibling's right/bottom
        PREV_NEAR,     // "]": from the previous sibling's left/top
        PERCENT,       // "%": percent of the parent's size
    };
    Ref ref = NEAR_EDGE;
    SLayoutSize size;
    static SPosValue Parse(SStringW text);
};

enum LayoutType
{
    LAYOUT_POS = 0,
    LAYOUT_HBOX,
    LAYOUT_VBOX,
};

enum Gravity
{
    G_START = 0, // left / top
    G_CENTER,
    G_END, // right / bottom
};

// What a window asks of its parent's layout.
struct SLayoutParam
{
    SPosValue pos[4];
    int nPosCount = 0;
    SLayoutSize width{(float)SLayoutSize::SIZE_WRAP_CONTENT};
    SLayoutSize height{(float)SLayoutSize::SIZE_WRAP_CONTENT};
    bool bWidthSet = false, bHeightSet = false;
    float fWeight = 0.0f;
    SLayoutSize extend[4]; // left, top, right, bottom
    int nLayoutGravity = -1; // the child's own alignment across the line, -1: the parent's

    // Takes a layout attribute; false when the name is not one.
    bool ApplyAttribute(const SStringW& name, const SStringW& value);
};

} // namespace SOUI
