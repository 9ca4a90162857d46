// The hex text codec: its worked values, the check, the capacity rules and every way a text is
// refused.
#include "HexCodec.h"

#include "CheckHelpers.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Encodes through BytesToHexString and returns the text up to its terminator, or "<refused>" when
// the call fails, so a refusal shows up as a mismatch with the expected text.
std::wstring Encode(const std::vector<unsigned char>& data)
{
    // Sized to exactly 2n+3, the least the encoder accepts, and filled with '#' so unwritten
    // characters stand out; for three bytes that is 2*3+3 = 9: six data digits, two check digits
    // and the terminator.
    std::vector<wchar_t> out(2 * data.size() + 3, L'#');
    // An empty vector's data() may be null, and null data is refused even for length 0, so an
    // empty run points at this byte instead.
    static const unsigned char none = 0;
    if (!BytesToHexString(data.empty() ? &none : data.data(), static_cast<int>(data.size()), out.data(),
                          static_cast<int>(out.size())))
        return L"<refused>";
    return out.data();
}

std::string Narrow(const std::wstring& w)
{
    // Copies each wide character into a char; used only to label failures with the ASCII hex texts
    // of the cases.
    return std::string(w.begin(), w.end());
}

TEST(HexCodec, WorkedValuesEncodeAndDecodeBack)
{
    // Each text is the data in upper-case hex followed by one check byte as two more digits; even
    // the empty run carries its check pair.
    const struct
    {
        std::vector<unsigned char> data;
        const wchar_t* text;
    } cases[] = {
        {{0x61, 0x62, 0x63}, L"616263B9"},
        {{0x01, 0x02}, L"0102FE"},
        {{0x00}, L"00FF"},
        {{0xFF}, L"FF98"},
        {{}, L"FF"},
        // single bytes whose check is the complement of one table entry
        {{0x03}, L"03AC"},
        {{0x61}, L"615B"},
        {{0x00, 0x00, 0x61, 0x62, 0x63}, L"0000616263B9"}, // leading zero bytes leave the check
    };
    // Each case must encode to its text and also decode from it back to the same bytes.
    for (const auto& c : cases) {
        EXPECT_EQ(std::wstring(c.text), Encode(c.data)) << Narrow(c.text);
        // One element more than the run so that data() is non-null even for the empty run, since a
        // null output is refused; the resize below drops the extra element before comparing.
        std::vector<unsigned char> back(c.data.size() + 1, 0xEE);
        // The capacity given is exactly the number of data bytes the text holds.
        EXPECT_TRUE(HexStringToBytes(c.text, back.data(), static_cast<int>(c.data.size()))) << Narrow(c.text);
        back.resize(c.data.size());
        EXPECT_EQ(c.data, back) << Narrow(c.text);
    }
}

TEST(HexCodec, EncodeNeedsTwiceTheLengthPlusThree)
{
    const unsigned char data[] = {0x61, 0x62, 0x63};
    wchar_t out[16];
    wmemset(out, L'#', 16);
    // Three bytes need 2*3+3 = 9 characters, so 9 is accepted and 8 must be refused.
    EXPECT_TRUE(BytesToHexString(data, 3, out, 9));
    EXPECT_STREQ(L"616263B9", out);

    wmemset(out, L'#', 16);
    EXPECT_FALSE(BytesToHexString(data, 3, out, 8));
    EXPECT_EQ(std::wstring(16, L'#'), std::wstring(out, 16)) << "a refused encode writes nothing";

    const unsigned char none = 0;
    // No data still needs 0*2+3 = 3 characters, for the check pair and the terminator.
    EXPECT_TRUE(BytesToHexString(&none, 0, out, 3));
    EXPECT_STREQ(L"FF", out);
    EXPECT_FALSE(BytesToHexString(&none, 0, out, 2));
}

TEST(HexCodec, EncodeRefusesBadArgumentsWithoutTouchingTheOutput)
{
    const unsigned char data[4] = {1, 2, 3, 4};
    wchar_t out[16];
    wmemset(out, L'#', 16);
    const struct
    {
        const unsigned char* data;
        int len;
        wchar_t* out;
        int capacity;
        const char* what;
    } cases[] = {
        {nullptr, 0, out, 16, "null data"},
        {data, 2, nullptr, 16, "null output"},
        {data, -1, out, 16, "negative length"},
        {data, INT_MIN, out, 16, "most negative length"},
        // Twice these lengths plus 3 overflow 32 bits; nothing may be read or written.
        {data, INT_MAX / 2 + 1, out, INT_MAX, "length whose double overflows"},
        {data, INT_MAX, out, INT_MAX, "largest length"},
        {data, 2, out, -1, "negative capacity"},
    };
    // The data array holds only 4 bytes, so the huge lengths pass only if they are rejected before
    // anything is read, and all 16 output characters must stay '#'.
    for (const auto& c : cases) {
        EXPECT_FALSE(BytesToHexString(c.data, c.len, c.out, c.capacity)) << c.what;
        EXPECT_EQ(std::wstring(16, L'#'), std::wstring(out, 16)) << c.what;
    }
}

TEST(HexCodec, DecodeRefusesTextsThatAreNotTheTextForm)
{
    unsigned char out[8];
    // left lists the bytes decoded before the refusal: data pairs are written as they are read and
    // decoding stops at the first bad one, so "6162a3B9" leaves 61 62, while a wrong or lower-case
    // check is seen only after every data byte is written.
    const struct
    {
        const wchar_t* text;
        int capacity;
        std::vector<unsigned char> left; // bytes the refusal leaves at the start of the output
        const char* what;
    } cases[] = {
        {L"", 8, {}, "empty text"},
        {L"616263B", 8, {}, "odd length"},
        {L"6", 8, {}, "one character"},
        {L"616263b9", 8, {0x61, 0x62, 0x63}, "lower-case check digit"},
        {L"6162a3B9", 8, {0x61, 0x62}, "lower-case data digit"},
        {L"61 263B9", 8, {0x61}, "blank"},
        {L"6162\x0663" L"3B9", 8, {0x61, 0x62}, "a digit of another script"},
        {L"616263B8", 8, {0x61, 0x62, 0x63}, "wrong check byte"},
        {L"616263B9", 2, {}, "one byte too many for the output"},
        {L"FF", -1, {}, "negative capacity"},
    };
    for (const auto& c : cases) {
        // Reset before every case so that bytes written by one case cannot pass for another's.
        memset(out, 0xEE, sizeof(out));
        EXPECT_FALSE(HexStringToBytes(c.text, out, c.capacity)) << c.what;
        for (size_t i = 0; i < c.left.size(); ++i) EXPECT_EQ(c.left[i], out[i]) << c.what << " byte " << i;
        // With left empty this checks out[0], so length, capacity and empty-text refusals must
        // write nothing at all.
        EXPECT_EQ(0xEE, out[c.left.size()]) << c.what << ": nothing written past the refusal";
    }
    EXPECT_FALSE(HexStringToBytes(nullptr, out, 8));
    EXPECT_FALSE(HexStringToBytes(L"FF", nullptr, 8));
}

TEST(HexCodec, DecodeFillsExactlyTheCapacity)
{
    unsigned char out[4];
    memset(out, 0xEE, sizeof(out));
    // Three data bytes into a capacity of exactly 3; the fourth byte must stay 0xEE.
    EXPECT_TRUE(HexStringToBytes(L"616263B9", out, 3));
    EXPECT_EQ(0, memcmp(out, "abc", 3));
    EXPECT_EQ(0xEE, out[3]);
    unsigned char none = 0xEE;
    EXPECT_TRUE(HexStringToBytes(L"FF", &none, 0)) << "no data bytes, any capacity of 0 or more";
    EXPECT_EQ(0xEE, none);
    // The empty run's check pair is FF, so the text 00 fails the check.
    EXPECT_FALSE(HexStringToBytes(L"00", &none, 0)) << "00 is the check of no run";
}

// The codec writes and reads the device link's check byte: every single byte, and runs that
// cross every table entry, carry CalcCheckByte's value as their last pair.
TEST(HexCodec, CheckPairIsTheDeviceLinksCheckByte)
{
    // Every single-byte run, then one run of all 256 values from 255 down to 0, then a run of
    // single-bit bytes.
    std::vector<std::vector<unsigned char>> runs;
    for (int b = 0; b < 256; ++b) runs.push_back({static_cast<unsigned char>(b)});
    std::vector<unsigned char> all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<unsigned char>(255 - b));
    runs.push_back(all);
    runs.push_back({0x10, 0x20, 0x40, 0x80, 0x08, 0x04, 0x02, 0x01});
    const wchar_t digits[] = L"0123456789ABCDEF";
    for (const auto& run : runs) {
        const std::wstring text = Encode(run);
        // n bytes give 2n data digits plus two check digits; for the 256-byte run that is 514.
        ASSERT_EQ(2 * run.size() + 2, text.size());
        const uint8_t check = CalcCheckByte(run.data(), static_cast<uint32_t>(run.size()));
        // Upper-case digits of the check's high then low nibble, so a check of 0xB9 gives "B9".
        const std::wstring pair = {digits[check >> 4], digits[check & 0x0F]};
        EXPECT_EQ(pair, text.substr(text.size() - 2)) << "run of " << run.size() << " bytes from " << int(run[0]);
        std::vector<unsigned char> back(run.size());
        // Every run must also decode from its own text with a capacity equal to its length.
        EXPECT_TRUE(HexStringToBytes(text.c_str(), back.data(), static_cast<int>(back.size())));
    }
}

} // namespace
