// The fixed frames of the upgrade exchange, the reply comparison and the failure texts.
#include <gtest/gtest.h>

#include "AudioEffController.h"
#include "UpgradeFrames.h"

#include <cstring>
#include <vector>

namespace {

struct Frame
{
    const char* name;
    const uint8_t* bytes;
    size_t size;
};

// #f turns the array's name into the trace label, and sizeof gives the frame's full length because
// each frame is an array, not a pointer.
#define FRAME(f) Frame{#f, f, sizeof(f)}
const Frame kAllFrames[] = {
    FRAME(FirmwareTypeQuery), FRAME(EnterUpgradeMode), FRAME(FirmwareTypeReply), FRAME(EnterUpgradeModeAck),
    FRAME(ChecksumError),     FRAME(DfuReady),         FRAME(InfoMismatch),      FRAME(CodeContinue),
    FRAME(CodeBlockError),    FRAME(UpgradeFailed),    FRAME(UpgradeSuccess),
};
#undef FRAME

// Pads a frame to a whole report with a fill byte, as a device reply would arrive; size must not
// exceed kUpgradeReportSize.
std::vector<uint8_t> Reply(const uint8_t* frame, size_t size, uint8_t fill)
{
    std::vector<uint8_t> r(kUpgradeReportSize, fill);
    std::memcpy(r.data(), frame, size);
    return r;
}

} // namespace

TEST(UpgradeFrames, EveryFrameFollowsTheFrameRule)
{
    for (const Frame& f : kAllFrames)
    {
        SCOPED_TRACE(f.name);
        ASSERT_GE(f.size, 9u);
        EXPECT_EQ(0xA5, f.bytes[0]);
        // Bytes 1 and 2 hold the frame's own length, low byte first.
        EXPECT_EQ(f.size, size_t(f.bytes[1] | (f.bytes[2] << 8)));
        EXPECT_EQ(0, f.bytes[3]);
        unsigned sum = 0;
        // The last two bytes hold, low byte first, the 16-bit two's complement of the sum of all
        // bytes before them, so the sum plus the check is 0 modulo 0x10000; a sum of 0x0123, for
        // example, needs a check of 0xFEDD.
        for (size_t i = 0; i + 2 < f.size; ++i) sum += f.bytes[i];
        unsigned check = f.bytes[f.size - 2] | (f.bytes[f.size - 1] << 8);
        EXPECT_EQ((0x10000 - sum) & 0xFFFF, check);
    }
    EXPECT_EQ(0x39, FirmwareTypeQuery[9]);
    EXPECT_EQ(0x39, EnterUpgradeMode[11]);
}

TEST(UpgradeFrames, CompareDataLooksAtTheCountedBytesOnlyAndAtMostAReport)
{
    uint8_t a[128] = {0}, b[128] = {0};
    a[5] = 1;
    // CompareData returns 1 on a match and compares only the first count bytes: with a[5]
    // differing, 5 bytes match and 6 do not, and a count of zero or less always matches.
    EXPECT_EQ(1, CAudioEffController::CompareData(a, b, 5));
    EXPECT_EQ(0, CAudioEffController::CompareData(a, b, 6));
    EXPECT_EQ(1, CAudioEffController::CompareData(a, b, 0));
    EXPECT_EQ(1, CAudioEffController::CompareData(a, b, -3));
    a[5] = 0;
    a[64] = 7; // beyond one report: never compared, even when asked for 100 bytes
    // The count is capped at one 64-byte report, so a difference at index 64 is never seen while
    // one at 63 is.
    EXPECT_EQ(1, CAudioEffController::CompareData(a, b, 100));
    a[63] = 7;
    EXPECT_EQ(0, CAudioEffController::CompareData(a, b, 100));

    // A status frame with anything behind it still matches; a changed check byte does not.
    auto reply = Reply(CodeContinue, sizeof(CodeContinue), 0xEE);
    EXPECT_EQ(1, CAudioEffController::CompareData(reply.data(), CodeContinue, sizeof(CodeContinue)));
    // Byte 8 lies inside the compared frame, so one flipped bit breaks the match.
    reply[8] ^= 1;
    EXPECT_EQ(0, CAudioEffController::CompareData(reply.data(), CodeContinue, sizeof(CodeContinue)));
}

TEST(UpgradeFrames, ReplyErrorTextNamesTheDeviceStatus)
{
    struct Row
    {
        const uint8_t* frame;
        const wchar_t* text;
    };
    const Row rows[] = {
        {ChecksumError, L"Checksum error"},
        {InfoMismatch, L"Firmware information does not match"},
        {CodeBlockError, L"Firmware code block communication error"},
        {UpgradeFailed, L"Firmware Upgrade Failed"},
        {DfuReady, L"Firmware Upgrade Failed"},
        {CodeContinue, L"Firmware Upgrade Failed"},
        {UpgradeSuccess, L"Firmware Upgrade Failed"},
    };
    for (const Row& row : rows)
    {
        // Only the first ten bytes come from the frame and the rest is 0x5A filler, so those ten
        // alone decide the text.
        auto reply = Reply(row.frame, 10, 0x5A);
        EXPECT_STREQ(row.text, CAudioEffController::GetReplyErrorText(reply.data()).c_str());
    }
    uint8_t zeros[kUpgradeReportSize] = {0};
    // All zeros match no status frame and give the generic failure text.
    EXPECT_STREQ(L"Firmware Upgrade Failed", CAudioEffController::GetReplyErrorText(zeros).c_str());
    auto bad = Reply(ChecksumError, sizeof(ChecksumError), 0);
    // Byte 9 belongs to the frame's check, so the frame no longer matches and the text falls back
    // to the generic failure.
    bad[9] = 0; // right status byte, wrong check
    EXPECT_STREQ(L"Firmware Upgrade Failed", CAudioEffController::GetReplyErrorText(bad.data()).c_str());
}
