#pragma once
// Readers for the value forms of layout attributes: integers, flags, reals, pairs, rectangles,
// colours. Every reader behaves the same on every C runtime (no locale is consulted).
#include "SString.h"

#include <windows.h>

namespace SOUI {

struct SAttrParse
{
    // StrToIntExW with hexadecimal allowed ("0x10" is 16); 0 when the text holds no number.
    static int Int(const wchar_t* text);
    // "0" and "false" in any letter case are false; every other text, the empty one too, is true.
    static bool Bool(const wchar_t* text);
    // Reads a decimal real like "%f" would: optional sign, digits, point, digits, exponent.
    // Returns false (and leaves *out) when no number starts the text.
    static bool Float(const wchar_t* text, float* out);
    static bool Double(const wchar_t* text, double* out);
    // "%d,%d": each int keeps its value unless read.
    static int Pair(const wchar_t* text, int* a, int* b);
    // Up to four ints separated by commas; returns how many were read.
    static int Ints(const wchar_t* text, int* values, int maxCount);

    // The toolkit's colour conversion of a literal: "#rrggbb", "#rrggbbaa", "rgb(r,g,b)",
    // "rgba(r,g,b,a)"; 0x00FFFFFF when unreadable. "@color/name" is resolved by the caller
    // (SUiDef::Color) and reaches here only as a literal.
    static COLORREF ColorLiteral(const wchar_t* text);
    // Resolves "@color/name" through the program's colour table, else reads a literal.
    static COLORREF Color(const wchar_t* text);
    // Resolves "@string/name" through the program's string table, else returns the text.
    static SStringW String(const SStringW& text);
};

// Colour helpers: the toolkit keeps red in bits 0-7, green 8-15, blue 16-23, alpha 24-31.
inline BYTE GetAValue(COLORREF cr) { return (BYTE)(cr >> 24); }
inline COLORREF RGBA(BYTE r, BYTE g, BYTE b, BYTE a)
{
    return (COLORREF)r | ((COLORREF)g << 8) | ((COLORREF)b << 16) | ((COLORREF)a << 24);
}
// To GDI+'s 0xAARRGGBB.
inline DWORD ColorToArgb(COLORREF cr)
{
    return (cr & 0xFF000000) | ((cr & 0xFF) << 16) | (cr & 0xFF00) | ((cr >> 16) & 0xFF);
}

} // namespace SOUI
