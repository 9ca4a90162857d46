/*
 * Scans a device path for the first "#VID_", in any letter case, and reads two four-digit
 * hexadecimal fields at fixed offsets from it. HexDigit, ReadHex4 and Upper are local helpers. The
 * outputs are written only after both fields parse.
 */
#include "ParseVidPid.h"

#include <cwchar>

namespace {

int HexDigit(wchar_t c)
{
    // Returns 0 to 15 for a digit of either case and -1 for anything else, which makes ReadHex4
    // fail.
    if (c >= L'0' && c <= L'9') return c - L'0';
    if (c >= L'a' && c <= L'f') return c - L'a' + 10;
    if (c >= L'A' && c <= L'F') return c - L'A' + 10;
    return -1;
}

// Four hexadecimal digits at p, which holds at least four characters.
bool ReadHex4(const wchar_t* p, WORD* out)
{
    unsigned value = 0;
    for (int i = 0; i < 4; ++i) {
        const int d = HexDigit(p[i]);
        if (d < 0) return false;
        // The most significant digit comes first: "1397" gives 0x1397.
        value = value * 16 + static_cast<unsigned>(d);
    }
    *out = static_cast<WORD>(value);
    return true;
}

wchar_t Upper(wchar_t c)
{
    return (c >= L'a' && c <= L'z') ? static_cast<wchar_t>(c - L'a' + L'A') : c;
}

} // namespace

BOOL ParseVidPid(const wchar_t* path, WORD* vendor, WORD* product)
{
    if (!path || !vendor || !product) return FALSE;
    static const wchar_t kTag[] = L"#VID_";
    const size_t tagLen = 5;
    const size_t len = wcslen(path);
    // The bound i + tagLen <= len keeps every compared character inside the string.
    for (size_t i = 0; i + tagLen <= len; ++i) {
        size_t k = 0;
        while (k < tagLen && Upper(path[i + k]) == kTag[k]) ++k;
        if (k != tagLen) continue;
        // First "#VID_" found: vendor digits at +5..+8, product digits at +14..+17.
        const size_t vendorAt = i + tagLen;
        // The four vendor digits and the five characters of "&PID_" lie between: in
        // "#VID_1397&PID_1220" the product digits start 14 characters after the '#'.
        const size_t productAt = vendorAt + 9;
        // Only the first tag is tried; any later "#VID_" is never looked at.
        if (productAt + 4 > len) return FALSE;
        WORD vid = 0, pid = 0;
        if (!ReadHex4(path + vendorAt, &vid) || !ReadHex4(path + productAt, &pid)) return FALSE;
        *vendor = vid;
        *product = pid;
        return TRUE;
    }
    return FALSE;
}
