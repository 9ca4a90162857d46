/*
 * Provides the character helpers behind both string types, built on the C runtime and on Win32
 * case mapping. Formatting retries into a growing buffer. Also provides code-page conversion
 * through the Win32 wide/multibyte calls, and splitting at a separator character.
 */
#include "SString.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <cwctype>

namespace SOUI {
namespace {
// Longest text a format may produce; a format that cannot be produced within it fails.
const size_t kMaxFormatChars = size_t(1) << 22;

// Tries successively larger buffers until the printer reports that the whole text and its
// terminator fit. For example, 300 produced characters fail at 256 and report 300, then succeed at
// 301. A printer that only returns a negative value (vswprintf does so when the text does not fit)
// doubles instead: 256, 512, 1024 and so on.
template <typename T, typename Print>
bool FormatGrowing(std::vector<T>& out, va_list args, Print print)
{
    size_t size = 256;
    for (;;)
    {
        // Each attempt starts from a zero-filled buffer of the new size.
        out.assign(size, T(0));
        va_list copy;
        // A va_list is consumed by printing, so each attempt prints from a fresh copy and the
        // caller's list stays reusable.
        va_copy(copy, args);
        int n = print(out.data(), size, copy);
        va_end(copy);
        if (n >= 0 && size_t(n) < size)
        {
            out[size_t(n)] = 0;
            return true;
        }
        // A C99 printer tells the size it needs; an older one only says that it did not fit.
        size_t want = n >= 0 ? size_t(n) + 1 : size * 2;
        // A real format error also returns negative, so it keeps doubling until it passes the cap
        // and then fails here.
        if (want > kMaxFormatChars)
        {
            // On failure the output holds a single NUL, so a caller reading data() sees empty text
            // rather than a partial result.
            out.assign(1, T(0));
            return false;
        }
        size = want;
    }
}

// Compares code unit by code unit after lowering, and stops at the first difference or at a shared
// terminator. For example, "abc" against "ABD" lowers to 'c' against 'd' and gives -1.
template <typename T, typename Lower>
int CompareLowered(const T* a, const T* b, Lower lower)
{
    for (;; ++a, ++b)
    {
        T ca = lower(*a), cb = lower(*b);
        if (ca != cb) return ca < cb ? -1 : 1;
        if (!ca) return 0;
    }
}
} // namespace

size_t SCharTraits<char>::Length(const char* s) { return strlen(s); }
int SCharTraits<char>::Compare(const char* a, const char* b) { return strcmp(a, b); }
char SCharTraits<char>::ToLower(char c) { return (char)tolower((unsigned char)c); }
char SCharTraits<char>::ToUpper(char c) { return (char)toupper((unsigned char)c); }
// The c > 0 test excludes NUL and, where char is signed, every byte above 127, so those never
// count as space.
bool SCharTraits<char>::IsSpace(char c) { return c > 0 && isspace((unsigned char)c); }
int SCharTraits<char>::CompareNoCase(const char* a, const char* b)
{
    // The narrow lowering is widened to unsigned char, so bytes above 127 order after ASCII
    // instead of before it.
    return CompareLowered(a, b, [](char c) { return (unsigned char)ToLower(c); });
}
bool SCharTraits<char>::FormatV(std::vector<char>& out, const char* fmt, va_list args)
{
    return FormatGrowing(out, args, [fmt](char* buf, size_t size, va_list a) { return vsnprintf(buf, size, fmt, a); });
}

size_t SCharTraits<wchar_t>::Length(const wchar_t* s) { return wcslen(s); }
int SCharTraits<wchar_t>::Compare(const wchar_t* a, const wchar_t* b) { return wcscmp(a, b); }
wchar_t SCharTraits<wchar_t>::ToLower(wchar_t c)
{
    // CharLowerW treats an argument whose high word is zero as one character and returns its
    // mapping in the low word. Zero is passed through untouched because it would be a null
    // pointer.
    return c ? (wchar_t)(UINT_PTR)CharLowerW((LPWSTR)(UINT_PTR)(WORD)c) : c;
}
wchar_t SCharTraits<wchar_t>::ToUpper(wchar_t c)
{
    return c ? (wchar_t)(UINT_PTR)CharUpperW((LPWSTR)(UINT_PTR)(WORD)c) : c;
}
bool SCharTraits<wchar_t>::IsSpace(wchar_t c) { return iswspace(c) != 0; }
int SCharTraits<wchar_t>::CompareNoCase(const wchar_t* a, const wchar_t* b)
{
    return CompareLowered(a, b, [](wchar_t c) { return ToLower(c); });
}
bool SCharTraits<wchar_t>::FormatV(std::vector<wchar_t>& out, const wchar_t* fmt, va_list args)
{
    return FormatGrowing(out, args,
                         [fmt](wchar_t* buf, size_t size, va_list a) { return vswprintf(buf, size, fmt, a); });
}

// The measuring call with length -1 counts the terminator. A result of 0 (failure) or 1 (only the
// terminator) gives an empty string. For "abc", n is 4: a 3-character buffer plus terminator
// receives all 4 units.
SStringA S_CW2A(const wchar_t* text, UINT codePage)
{
    SStringA result;
    if (!text || !*text) return result;
    int n = WideCharToMultiByte(codePage, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1) return result;
    char* p = result.GetBuffer(n - 1);
    WideCharToMultiByte(codePage, 0, text, -1, p, n, nullptr, nullptr);
    result.ReleaseBuffer(n - 1);
    return result;
}

// Same measure-then-convert pattern in the other direction; n again includes the terminator, so
// n-1 characters are kept.
SStringW S_CA2W(const char* text, UINT codePage)
{
    SStringW result;
    if (!text || !*text) return result;
    int n = MultiByteToWideChar(codePage, 0, text, -1, nullptr, 0);
    if (n <= 1) return result;
    wchar_t* p = result.GetBuffer(n - 1);
    MultiByteToWideChar(codePage, 0, text, -1, p, n);
    result.ReleaseBuffer(n - 1);
    return result;
}

namespace {
// Scans from each separator hit to the next. "a,,b" at ',' gives "a","","b" with bKeepEmpty and
// "a","b" without it. An empty text gives one empty piece with bKeepEmpty and none otherwise. "a,"
// with bKeepEmpty gives "a","".
template <typename S, typename C>
std::vector<S> SplitAt(const S& text, C separator, bool bKeepEmpty)
{
    std::vector<S> pieces;
    int start = 0;
    for (;;)
    {
        int hit = text.Find(separator, start);
        int end = hit < 0 ? text.GetLength() : hit;
        if (bKeepEmpty || end > start) pieces.push_back(text.Mid(start, end - start));
        if (hit < 0) break;
        start = hit + 1;
    }
    return pieces;
}
} // namespace

std::vector<SStringW> SplitString(const SStringW& text, wchar_t separator, bool bKeepEmpty)
{
    return SplitAt(text, separator, bKeepEmpty);
}
std::vector<SStringA> SplitString(const SStringA& text, char separator, bool bKeepEmpty)
{
    return SplitAt(text, separator, bKeepEmpty);
}

} // namespace SOUI
