#include "HexCodec.h"

#include "CheckHelpers.h"

#include <cstdint>
#include <cwchar>

namespace {

// The check byte is the device link's table check, so that every producer and reader of a
// check byte uses the one table.
uint8_t CheckByte(const unsigned char* data, int len)
{
    return CalcCheckByte(data, static_cast<uint32_t>(len));
}

const wchar_t kDigits[] = L"0123456789ABCDEF";

// 0..15, or -1 for a character that is no digit of the text form.
int DigitValue(wchar_t ch)
{
    if (ch >= L'0' && ch <= L'9') return ch - L'0';
    if (ch >= L'A' && ch <= L'F') return ch - L'A' + 10;
    return -1;
}

bool DecodePair(const wchar_t* pair, unsigned char* value)
{
    const int high = DigitValue(pair[0]);
    const int low = DigitValue(pair[1]);
    if (high < 0 || low < 0) return false;
    *value = static_cast<unsigned char>(high << 4 | low);
    return true;
}

} // namespace

bool BytesToHexString(const unsigned char* data, int len, wchar_t* out, int capacity)
{
    if (!data || !out || len < 0) return false;
    // In 64 bits: twice the largest length plus 3 does not fit an int.
    if (static_cast<int64_t>(capacity) < 2 * static_cast<int64_t>(len) + 3) return false;
    const uint8_t check = CheckByte(data, len);
    wchar_t* p = out;
    for (int i = 0; i < len; ++i) {
        *p++ = kDigits[data[i] >> 4];
        *p++ = kDigits[data[i] & 0x0F];
    }
    *p++ = kDigits[check >> 4];
    *p++ = kDigits[check & 0x0F];
    *p = 0;
    return true;
}

bool HexStringToBytes(const wchar_t* text, unsigned char* out, int capacity)
{
    if (!text || !out) return false;
    const size_t n = wcslen(text);
    // An empty text has no check byte to decode.
    if (n == 0 || n % 2 != 0) return false;
    const size_t count = n / 2 - 1; // data bytes
    if (capacity < 0 || count > static_cast<size_t>(capacity)) return false;
    for (size_t i = 0; i < count; ++i)
        if (!DecodePair(text + 2 * i, out + i)) return false;
    unsigned char check = 0;
    if (!DecodePair(text + 2 * count, &check)) return false;
    return CheckByte(out, static_cast<int>(count)) == check;
}
