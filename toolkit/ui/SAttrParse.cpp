/*
 * Parses layout attribute text into ints, flags, reals, comma lists and colours without consulting
 * the locale. Int defers to StrToIntExW. Reals go through the hand-written ReadReal. Comma lists
 * use ReadInt, with Pair built on Ints. Colours are read by ColorLiteral. Color and String first
 * resolve "@color/" and "@string/" references through the SUiDef singleton.
 */
#include "SAttrParse.h"
#include "SUiDef.h"
#include "SUiDefs.h"

#include <shlwapi.h>

#include <cmath>

namespace SOUI {

// Halves round upward. For example, 15 at 150% gives 22.5+0.5, floored to 23, and -15 gives -22.
int ScaleToPixel(int value, int scale)
{
    return (int)std::floor((float)(value * scale) / 100.0f + 0.5f);
}

// Snaps down to the largest step not above the percentage: 175 gives 150, 120 gives 100 and 400
// gives 300.
int StepScale(int percent)
{
    static const int steps[] = {300, 250, 200, 150, 125};
    for (int s : steps)
        if (percent >= s) return s;
    return 100;
}

int SAttrParse::Int(const wchar_t* text)
{
    int v = 0;
    if (!text || !StrToIntExW(text, STIF_SUPPORT_HEX, &v)) return 0;
    return v;
}

bool SAttrParse::Bool(const wchar_t* text)
{
    // A null text counts as true, the same as any text other than "0" or "false".
    if (!text) return true;
    return !(lstrcmpiW(text, L"0") == 0 || lstrcmpiW(text, L"false") == 0);
}

static bool ReadReal(const wchar_t* p, double* out)
{
    // Needs at least one digit before or after the point, so "-" or "." alone fails. Text after
    // the number is ignored.
    if (!p) return false;
    while (*p == L' ' || *p == L'\t' || *p == L'\n' || *p == L'\r') ++p;
    bool neg = false;
    if (*p == L'+' || *p == L'-') neg = (*p++ == L'-');
    double v = 0;
    bool any = false;
    while (*p >= L'0' && *p <= L'9')
    {
        v = v * 10 + (*p++ - L'0');
        any = true;
    }
    if (*p == L'.')
    {
        ++p;
        double f = 0.1;
        while (*p >= L'0' && *p <= L'9')
        {
            v += (*p++ - L'0') * f;
            f /= 10;
            any = true;
        }
    }
    if (!any) return false;
    if (*p == L'e' || *p == L'E')
    {
        const wchar_t* q = p + 1;
        bool eneg = false;
        if (*q == L'+' || *q == L'-') eneg = (*q++ == L'-');
        // The exponent is applied only when a digit follows the optional sign, so "2e" and "2e+"
        // read as 2.
        if (*q >= L'0' && *q <= L'9')
        {
            int e = 0;
            while (*q >= L'0' && *q <= L'9' && e < 400) e = e * 10 + (*q++ - L'0');
            v *= std::pow(10.0, eneg ? -e : e);
        }
    }
    *out = neg ? -v : v;
    return true;
}

bool SAttrParse::Float(const wchar_t* text, float* out)
{
    double v;
    if (!ReadReal(text, &v)) return false;
    *out = (float)v;
    return true;
}

bool SAttrParse::Double(const wchar_t* text, double* out)
{
    return ReadReal(text, out);
}

// Reads one signed decimal int at *pp, skipping leading blanks; advances past it.
static bool ReadInt(const wchar_t*& p, int* out)
{
    while (*p == L' ' || *p == L'\t') ++p;
    const wchar_t* s = p;
    bool neg = false;
    if (*s == L'+' || *s == L'-') neg = (*s++ == L'-');
    if (!(*s >= L'0' && *s <= L'9')) return false;
    long long v = 0;
    while (*s >= L'0' && *s <= L'9')
    {
        v = v * 10 + (*s++ - L'0');
        // The magnitude is clamped, so "-99999999999" gives -2147483647.
        if (v > 0x7fffffffLL) v = 0x7fffffffLL;
    }
    *out = (int)(neg ? -v : v);
    p = s;
    return true;
}

int SAttrParse::Ints(const wchar_t* text, int* values, int maxCount)
{
    if (!text) return 0;
    const wchar_t* p = text;
    int n = 0;
    while (n < maxCount)
    {
        // Reading stops at the first item that is not a number. For example, "1, 2,x" yields 2.
        if (!ReadInt(p, &values[n])) break;
        ++n;
        while (*p == L' ' || *p == L'\t') ++p;
        if (*p != L',') break;
        ++p;
    }
    return n;
}

int SAttrParse::Pair(const wchar_t* text, int* a, int* b)
{
    int v[2];
    int n = Ints(text, v, 2);
    // Values not read keep their previous contents: "7" sets only *a.
    if (n > 0) *a = v[0];
    if (n > 1) *b = v[1];
    return n;
}

COLORREF SAttrParse::ColorLiteral(const wchar_t* text)
{
    if (!text) return CR_INVALID;
    SStringW s(text);
    // Only trailing blanks are trimmed, so text with a leading blank matches neither prefix.
    s.TrimRight(); // a leading blank is no colour notation
    s.MakeLower();
    // Alpha stays 255 for "#rrggbb" and "rgb(...)".
    int c[4] = {0, 0, 0, 255};
    int n = 0;
    if (s.StartsWith(L"#"))
    {
        // "#%02x%02x%02x%02x": two hex digits per number.
        const wchar_t* p = s.c_str() + 1;
        // Hex pairs are read until a non-hex character appears. For example, "#ff8000" fills three
        // numbers and stops, giving n=3 and opaque orange.
        for (n = 0; n < 4; ++n)
        {
            int v = 0, k = 0;
            for (; k < 2; ++k)
            {
                wchar_t ch = p[k];
                int d;
                if (ch >= L'0' && ch <= L'9') d = ch - L'0';
                else if (ch >= L'a' && ch <= L'f') d = ch - L'a' + 10;
                else break;
                v = v * 16 + d;
            }
            if (k == 0) break;
            c[n] = v;
            p += k;
            if (k < 2) { ++n; break; }
        }
    }
    else if (s.StartsWith(L"rgba") || s.StartsWith(L"rgb"))
    {
        int open = s.Find(L'(');
        if (open < 0) return CR_INVALID;
        int v[4];
        // Only "rgba" reads a fourth number, so "rgb(1,2,3,4)" ignores the 4.
        n = Ints(s.c_str() + open + 1, v, s.StartsWith(L"rgba") ? 4 : 3);
        for (int i = 0; i < n; ++i) c[i] = v[i];
    }
    if (n < 3) return CR_INVALID;
    // Each number keeps its low 8 bits through the BYTE cast.
    return RGBA((BYTE)c[0], (BYTE)c[1], (BYTE)c[2], (BYTE)c[3]);
}

COLORREF SAttrParse::Color(const wchar_t* text)
{
    // The seven-character prefix is skipped, and the rest names the colour-table entry.
    if (text && wcsncmp(text, L"@color/", 7) == 0) return SUiDef::Instance().GetColor(text + 7);
    return ColorLiteral(text);
}

SStringW SAttrParse::String(const SStringW& text)
{
    if (text.StartsWith(L"@string/")) return SUiDef::Instance().GetString(text.Mid(8));
    return text;
}

} // namespace SOUI
