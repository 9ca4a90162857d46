// The device frame: layout helpers and the check rule.
#include "PackData.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Appends PackDataCheck of the whole body, low byte first, and leaves the body's length bytes as
// given; every body below sets them to its own size plus two.
std::vector<uint8_t> WithCheck(std::vector<uint8_t> frame)
{
    uint16_t check = PackDataCheck(frame.data(), frame.size());
    frame.push_back(static_cast<uint8_t>(check & 0xFF));
    frame.push_back(static_cast<uint8_t>(check >> 8));
    return frame;
}

} // namespace

TEST(PackDataFrame, CheckFieldOfKnownFrames)
{
    struct Case { std::vector<uint8_t> body; uint8_t low; uint8_t high; };
    // The check is 0x10000 minus the byte sum, kept to 16 bits: for the first body the sum is 0xA5
    // + 0x0B + 0x08 + 0x0F = 0xC7, giving 0xFF39, so the low byte is 0x39 and the high byte 0xFF.
    for (const Case& c : {Case{{0xA5, 0x0B, 0x00, 0x00, 0x08, 0x0F, 0x00, 0x00, 0x00}, 0x39, 0xFF},
                          Case{{0xA5, 0x0A, 0x00, 0x00, 0x0B, 0x01, 0x00, 0x01}, 0x44, 0xFF},
                          Case{{0xA5, 0x09, 0x00, 0x00, 0x02, 0x00, 0x00}, 0x50, 0xFF},
                          Case{{0xA5, 0x0D, 0x00, 0x00, 0x07, 0x0C, 0x00, 0x01, 0x00, 0x01, 0x00}, 0x39, 0xFF},
                          Case{{0xA5, 0x07, 0x00, 0x00, 0x02}, static_cast<uint8_t>(0x10000 - 0xAE), 0xFF}}) {
        auto frame = WithCheck(c.body);
        EXPECT_EQ(c.low, frame[frame.size() - 2]);
        EXPECT_EQ(c.high, frame[frame.size() - 1]);
        EXPECT_TRUE(PackDataIntact(frame.data(), frame.size()));
    }
}

TEST(PackDataFrame, SumWrapsAndOddDataCounts)
{
    // The wLength bytes 0x09, 0x04 read as 0x0409 = 1033: the 1031 body bytes plus the two-byte
    // check.
    std::vector<uint8_t> big = {0xA5, 0x09, 0x04, 0x00, 0x0B, 0x03, 0x00};
    big.resize(1031, 0xFF); // the byte sum passes 0xFFFF
    auto frame = WithCheck(big);
    frame[1] = 0x09; frame[2] = 0x04;
    EXPECT_TRUE(PackDataIntact(frame.data(), frame.size()));

    auto odd = WithCheck({0xA5, 0x08, 0x00, 0x00, 0x05, 0x01}); // one data byte
    // The check sits at offset 6, right after the six body bytes, and is read little-endian.
    EXPECT_EQ(0x10000 - (0xA5 + 0x08 + 0x05 + 0x01), PackGetLe16(odd.data() + 6));
    odd[5] = 0x02;
    EXPECT_FALSE(PackDataIntact(odd.data(), odd.size()));
}

TEST(PackDataFrame, IntactRefusesLengthsOutsideTheBuffer)
{
    auto frame = WithCheck({0xA5, 0x09, 0x00, 0x00, 0x02, 0x00, 0x00});
    // Eight bytes are one fewer than the frame's wLength of 9 declares, so the frame is refused.
    EXPECT_FALSE(PackDataIntact(frame.data(), 8));
    frame[1] = 6;
    // A declared length of 6 no longer matches the 9-byte buffer, and that is refused too.
    EXPECT_FALSE(PackDataIntact(frame.data(), frame.size()));
}

TEST(PackDataFrame, FieldsSitWhereTheLayoutSays)
{
    uint8_t bytes[16] = {0xA5, 0x0B, 0x00, 0x00, 0x08, 0x0F, 0x00};
    // The bytes are read through the PackData layout: head at offset 0, wLength at 1 and 2, byCmd
    // at 4, wId at 5 and 6, and the payload from 7.
    const auto* frame = reinterpret_cast<const PackData*>(bytes);
    EXPECT_EQ(PACK_HEAD, frame->byHead);
    EXPECT_EQ(11, frame->wLength);
    EXPECT_EQ(CMD_READ_PARAM, frame->byCmd);
    EXPECT_EQ(0x000F, frame->wId);
    EXPECT_EQ(bytes + 7, frame->payload);
    EXPECT_EQ(11, PackDataLength(bytes));
}
