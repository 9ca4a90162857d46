/*
 * Parses the layout attributes that the layout header describes: sizes with their units, the
 * prefixed values of "pos", gravity names, and the layout attributes a child gives its parent.
 * Resolve puts named sizes from the user-interface definition's "dim" table in front of Parse.
 * ApplyAttribute stores parsed values in SLayoutParam and returns false for names it does not
 * know, so the caller can treat them as other attributes.
 */
#include "SLayout.h"
#include "SAttrParse.h"
#include "SUiDef.h"
#include "SUiDefs.h"

#include <cmath>

namespace SOUI {

SLayoutSize SLayoutSize::Parse(const wchar_t* text)
{
    SLayoutSize r;
    // A null text gives 0 px.
    if (!text) return r;
    SStringW s(text);
    s.Trim();
    s.MakeLower();
    // Units are matched after trimming and lower-casing, so " 14DP " reads as 14 dp. "dip" is
    // tested again to cut three characters instead of two.
    if (s.EndsWith(L"dp") || s.EndsWith(L"dip"))
    {
        r.unit = dp;
        s = s.Left(s.GetLength() - (s.EndsWith(L"dip") ? 3 : 2));
    }
    else if (s.EndsWith(L"px"))
        s = s.Left(s.GetLength() - 2);
    // A number that does not parse leaves fSize at its default 0, in whatever unit was found.
    float f = 0;
    if (SAttrParse::Float(s, &f)) r.fSize = f;
    return r;
}

bool SLayoutSize::Resolve(const wchar_t* text, SLayoutSize* out)
{
    SStringW s(text ? text : L"");
    // Mid(5) skips the five characters of "@dim/". The named value is then parsed like plain text.
    if (s.StartsWith(L"@dim/"))
    {
        SStringW named;
        if (!SUiDef::Instance().GetDim(s.Mid(5), &named)) return false;
        s = named;
    }
    *out = Parse(s);
    return true;
}

int SLayoutSize::ToPixel(int scale) const
{
    if (unit == px) return (int)fSize;
    // dp: floor(value * scale / 100 + 0.5), negative values mirrored.
    float v = std::fabs(fSize);
    // Rounds half away from zero. For example, 15dp at scale 150 is floor(22.5 + 0.5) = 23, and
    // -15dp gives -23.
    int p = (int)std::floor(v * scale / 100.0f + 0.5f);
    return fSize < 0 ? -p : p;
}

SPosValue SPosValue::Parse(SStringW text)
{
    SPosValue v;
    text.Trim();
    // At most one prefix is taken, so "[-5" is PREV_FAR with size -5. A leading minus becomes
    // FAR_EDGE with a positive size, which keeps "-0" apart from "0".
    if (text.StartsWith(L"["))
    {
        v.ref = PREV_FAR;
        text = text.Mid(1);
    }
    else if (text.StartsWith(L"]"))
    {
        v.ref = PREV_NEAR;
        text = text.Mid(1);
    }
    else if (text.StartsWith(L"%"))
    {
        v.ref = PERCENT;
        text = text.Mid(1);
    }
    else if (text.StartsWith(L"-"))
    {
        v.ref = FAR_EDGE;
        text = text.Mid(1);
    }
    v.size = SLayoutSize::Parse(text);
    return v;
}

static int ParseGravity(const SStringW& v)
{
    // Horizontal and vertical names map to the same start, center and end values. Any other text
    // gives -1, which means the parent's gravity.
    if (v.CompareNoCase(L"center") == 0 || v.CompareNoCase(L"middle") == 0) return G_CENTER;
    if (v.CompareNoCase(L"right") == 0 || v.CompareNoCase(L"bottom") == 0) return G_END;
    if (v.CompareNoCase(L"left") == 0 || v.CompareNoCase(L"top") == 0) return G_START;
    return -1;
}

bool SLayoutParam::ApplyAttribute(const SStringW& name, const SStringW& value)
{
    if (name.CompareNoCase(L"pos") == 0)
    {
        // Only the first four parts count. Any count other than 2 or 4 (for example "10,20,30")
        // leaves nPosCount 0, meaning no position was given.
        std::vector<SStringW> parts = SplitString(value, L',');
        nPosCount = 0;
        for (size_t i = 0; i < parts.size() && i < 4; ++i) pos[nPosCount++] = SPosValue::Parse(parts[i]);
        if (nPosCount != 2 && nPosCount != 4) nPosCount = 0;
    }
    else if (name.CompareNoCase(L"size") == 0)
    {
        std::vector<SStringW> parts = SplitString(value, L',');
        // One part sets only the width; the height keeps its value.
        if (parts.size() >= 1)
        {
            width = SLayoutSize::Parse(parts[0]);
            bWidthSet = true;
        }
        if (parts.size() >= 2)
        {
            height = SLayoutSize::Parse(parts[1]);
            bHeightSet = true;
        }
    }
    else if (name.CompareNoCase(L"width") == 0)
    {
        width = SLayoutSize::Parse(value);
        bWidthSet = true;
    }
    else if (name.CompareNoCase(L"height") == 0)
    {
        height = SLayoutSize::Parse(value);
        bHeightSet = true;
    }
    else if (name.CompareNoCase(L"weight") == 0)
    {
        float f = 0;
        SAttrParse::Float(value, &f);
        // A negative weight is clamped to 0.
        fWeight = f < 0 ? 0 : f;
    }
    else if (name.CompareNoCase(L"extend") == 0)
    {
        std::vector<SStringW> parts = SplitString(value, L',');
        // One value sets all sides. Two values are horizontal then vertical (left = right, top =
        // bottom). Four values are left, top, right, bottom. Three values change nothing.
        if (parts.size() == 1)
            for (auto& e : extend) e = SLayoutSize::Parse(parts[0]);
        else if (parts.size() == 2)
        {
            extend[0] = extend[2] = SLayoutSize::Parse(parts[0]);
            extend[1] = extend[3] = SLayoutSize::Parse(parts[1]);
        }
        else if (parts.size() == 4)
            for (int i = 0; i < 4; ++i) extend[i] = SLayoutSize::Parse(parts[i]);
    }
    else if (name.CompareNoCase(L"extend_left") == 0) extend[0] = SLayoutSize::Parse(value);
    else if (name.CompareNoCase(L"extend_top") == 0) extend[1] = SLayoutSize::Parse(value);
    else if (name.CompareNoCase(L"extend_right") == 0) extend[2] = SLayoutSize::Parse(value);
    else if (name.CompareNoCase(L"extend_bottom") == 0) extend[3] = SLayoutSize::Parse(value);
    else if (name.CompareNoCase(L"layout_gravity") == 0) nLayoutGravity = ParseGravity(value);
    else return false;
    return true;
}

} // namespace SOUI
