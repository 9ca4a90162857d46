/*
 * Pins the two checksum helpers and their lookup tables. The CRC tests check fixed results,
 * including zero for empty, all-zero and null input, and rebuild every CRC table entry bit by bit.
 * The check-byte tests check worked values and show that the check table is XOR-linear and a
 * permutation of all 256 byte values. They also show it is not a CRC-8 table of either bit order.
 */
#include "CheckHelpers.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

uint32_t Crc(const std::string& s)
{
    return CalcCrc32(reinterpret_cast<const uint8_t*>(s.data()), static_cast<uint32_t>(s.size()));
}

uint8_t CheckByte(const std::string& s)
{
    return CalcCheckByte(reinterpret_cast<const uint8_t*>(s.data()), static_cast<uint32_t>(s.size()));
}

} // namespace

TEST(CheckHelpers, Crc32KnownValues)
{
    struct Case { std::string data; uint32_t crc; } cases[] = {
        {"123456789", 0xB4B7DD82u},  // not 0x89A1897F (four zero rounds), not 0x0376E6E7 (MPEG-2)
        {std::string("\x01", 1), 0x00010000u},
        {"abc", 0xCA07DB20u},
        {"", 0u},
        {std::string(1, '\0'), 0u},
        {std::string(4097, '\0'), 0u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.crc, Crc(c.data)) << "data of " << c.data.size() << " bytes";
    // A null pointer gives 0 whatever length is passed.
    EXPECT_EQ(0u, CalcCrc32(nullptr, 0));
    EXPECT_EQ(0u, CalcCrc32(nullptr, 100));
}

TEST(CheckHelpers, Crc32TableIsTheMsbFirstRemainderTable)
{
    for (uint32_t i = 0; i < 256; ++i) {
        // Each entry is i placed in the top byte and run through eight MSB-first shift-and-XOR
        // rounds. For i = 1, seven plain shifts reach 0x80000000 and the eighth round yields
        // 0x04C11DB7.
        uint32_t r = i << 24;
        for (int bit = 0; bit < 8; ++bit)
            r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : (r << 1);
        ASSERT_EQ(r, g_dwCrc32Table[i]) << "entry " << i;
    }
}

TEST(CheckHelpers, CheckByteValues)
{
    EXPECT_EQ(0xFF, CheckByte(""));
    EXPECT_EQ(0xFF, CheckByte(std::string(1, '\0')));
    EXPECT_EQ(0xFF, CheckByte(std::string(300, '\0')));
    // Null input gives 0, while empty or all-zero input gives 0xFF.
    EXPECT_EQ(0, CalcCheckByte(nullptr, 0));
    EXPECT_EQ(0, CalcCheckByte(nullptr, 5));
    // The hex text codec's worked values: the check byte is the last pair of its texts.
    const struct
    {
        std::string data;
        uint8_t check;
    } worked[] = {
        {"abc", 0xB9},
        {std::string("\x01\x02", 2), 0xFE},
        {std::string(1, '\0'), 0xFF},
        {"\xFF", 0x98},
        {std::string("\0\0abc", 5), 0xB9}, // leading zero bytes leave the check
        {"\x03", 0xAC},
        {"\x61", 0x5B},
        {"\x01", 0xCE},
        {"123456789", 0x15},
    };
    for (const auto& w : worked) EXPECT_EQ(w.check, CheckByte(w.data)) << "data of " << w.data.size() << " bytes";
}

TEST(CheckHelpers, CheckTableIsTheCodecsTable)
{
    // The entries of the single bits 0 to 7 fix the whole table, and three entries more.
    const uint8_t bits[8] = {0x31, 0x62, 0xC4, 0x88, 0x21, 0x73, 0xE6, 0xCC};
    // Because the table is XOR-linear, these eight entries fix all the others: entry 0x03 is 0x31
    // ^ 0x62 = 0x53.
    for (int bit = 0; bit < 8; ++bit) EXPECT_EQ(bits[bit], g_byCheckTable[1 << bit]) << "bit " << bit;
    EXPECT_EQ(0x53, g_byCheckTable[0x03]);
    EXPECT_EQ(0xA4, g_byCheckTable[0x61]);
    EXPECT_EQ(0x67, g_byCheckTable[0xFF]);
}

TEST(CheckHelpers, CheckTableIsALinearPermutationAndNoCrc8Table)
{
    EXPECT_EQ(0, g_byCheckTable[0]);
    std::set<int> seen(g_byCheckTable, g_byCheckTable + 256);
    EXPECT_EQ(256u, seen.size());
    for (int i = 0; i < 256; ++i)
        for (int j = 0; j < 256; ++j)
            ASSERT_EQ(g_byCheckTable[i ^ j], g_byCheckTable[i] ^ g_byCheckTable[j]) << i << "^" << j;

    // A CRC-8 table is fixed by its generator: entry 0x01 (MSB first) or entry 0x80 (LSB first).
    bool msbFirst = true, lsbFirst = true;
    // In an MSB-first CRC-8 table, entry 0x01 equals the generator: 0x01 shifts up to 0x80 and the
    // eighth round leaves only the XOR. Entry 0x80 plays that part in LSB-first order, so
    // rebuilding the table from each candidate must fail.
    for (int i = 0; i < 256; ++i) {
        uint8_t m = static_cast<uint8_t>(i), l = static_cast<uint8_t>(i);
        for (int bit = 0; bit < 8; ++bit) {
            m = (m & 0x80) ? static_cast<uint8_t>((m << 1) ^ g_byCheckTable[0x01]) : static_cast<uint8_t>(m << 1);
            l = (l & 0x01) ? static_cast<uint8_t>((l >> 1) ^ g_byCheckTable[0x80]) : static_cast<uint8_t>(l >> 1);
        }
        msbFirst = msbFirst && m == g_byCheckTable[i];
        lsbFirst = lsbFirst && l == g_byCheckTable[i];
    }
    EXPECT_FALSE(msbFirst);
    EXPECT_FALSE(lsbFirst);
}
