#include "HexCodec.h"

#include <array>
#include <cstdint>
#include <cwchar>

namespace {

// The check table is linear over exclusive or: each entry is the exclusive or of the entries of
// the single bits set in its index.
constexpr uint8_t kBitEntries[8] = {0x31, 0x62, 0xC4, 0x88, 0x21, 0x73, 0xE6, 0xCC};

constexpr std::array<uint8_t, 256> BuildCheckTable()
{
    std::array<uint8_t, 256> table{};
    for (int index = 0; index < 256; ++index) {
        uint8_t entry = 0;
        for (int bit = 0; bit < 8; ++bit)
            if (index & (1 << bit)) entry = static_cast<uint8_t>(entry ^ kBitEntries[bit]);
        table[static_cast<size_t>(index)] = entry;
    }
    return table;
}

constexpr std::array<uint8_t, 256> kCheckTable = BuildCheckTable();
static_assert(kCheckTable[0x03] == 0x53 && kCheckTable[0x61] == 0xA4 && kCheckTable[0xFF] == 0x67,
              "check table");

uint8_t CheckByte(const unsigned char* data, int len)
{
    uint8_t c = 0;
    for (int i = 0; i < len; ++i) c = kCheckTable[static_cast<uint8_t>(c ^ data[i])];
    return static_cast<uint8_t>(~c);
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
