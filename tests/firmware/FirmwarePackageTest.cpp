/*
 * Checks the frames a CFirmwarePackage builds: a 90-byte info frame with id 2 and 183 data frames
 * with id 3. Each frame starts with 0xA5, its little-endian length, a zero byte and 0x0B, and ends
 * with a 16-bit word that cancels the byte sum. The data payloads joined in order give the image
 * whose size the info frame carries. ReleaseFrames must skip entries already freed.
 */
#include "CheckHelpers.h"
#include "FirmwarePackage.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

constexpr size_t kImageSize = 186600;

// The loop starts at the last byte so that p[0] ends up lowest: bytes 09 04 give 0x0409 = 1033.
uint32_t ReadLe(const uint8_t* p, int bytes)
{
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

// The test is the package's holder, so it releases the frames as the controller does.
class FirmwarePackageTest : public ::testing::Test
{
protected:
    // Releases the frames after each test; a further call after release does nothing.
    void TearDown() override { m_pkg.ReleaseFrames(); }
    CFirmwarePackage m_pkg;
};

TEST_F(FirmwarePackageTest, AllFramesObeyTheFrameRules)
{
    struct Frame { const uint8_t* p; size_t len; size_t wantLen; uint16_t wantId; std::string name; };
    std::vector<Frame> frames = {{m_pkg.m_pDfuInfo, m_pkg.m_nDfuInfoLen, 90, 2, "DfuInfo"}};
    for (size_t i = 0; i < CFirmwarePackage::kDfuDataCount; ++i)
        frames.push_back({m_pkg.m_pDfuData[i], m_pkg.m_nDfuDataLen[i], i < 182 ? 1033u : 241u, 3,
                          "DfuData " + std::to_string(i)});
    ASSERT_EQ(184u, frames.size());

    std::set<const uint8_t*> blocks;
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.name);
        ASSERT_NE(nullptr, f.p);
        blocks.insert(f.p);
        ASSERT_EQ(f.wantLen, f.len);
        EXPECT_EQ(0xA5, f.p[0]);
        EXPECT_EQ(f.len, ReadLe(f.p + 1, 2));
        EXPECT_EQ(0, f.p[3]);
        EXPECT_EQ(0x0B, f.p[4]);
        EXPECT_EQ(f.wantId, ReadLe(f.p + 5, 2));
        uint32_t sum = 0;
        for (size_t i = 0; i + 2 < f.len; ++i)
            sum += f.p[i];
        // The last two bytes, read little-endian, bring the 16-bit sum of all bytes to zero.
        EXPECT_EQ(0u, (sum + ReadLe(f.p + f.len - 2, 2)) & 0xFFFF);
    }
    EXPECT_EQ(184u, blocks.size()) << "every frame has a heap block of its own";
}

TEST_F(FirmwarePackageTest, DataFramesCarryTheWholeImageInOrder)
{
    std::vector<uint8_t> image;
    for (size_t i = 0; i < CFirmwarePackage::kDfuDataCount; ++i) {
        const uint8_t* p = m_pkg.m_pDfuData[i];
        ASSERT_NE(nullptr, p);
        // The payload lies between the 7-byte head and the 2-byte sum, so each frame carries 9
        // bytes of overhead.
        image.insert(image.end(), p + 7, p + m_pkg.m_nDfuDataLen[i] - 2);
    }
    ASSERT_EQ(kImageSize, image.size());
    EXPECT_EQ(kImageSize, ReadLe(m_pkg.m_pDfuInfo + 80, 4));
    // 182 full payloads of 1024 bytes plus 232 in the last frame give 186368 + 232 = 186600, the
    // image size.
    EXPECT_EQ(1024u, m_pkg.m_nDfuDataLen[181] - 9);
    EXPECT_EQ(232u, m_pkg.m_nDfuDataLen[182] - 9);
#ifdef VARNHOLD_FIRMWARE_STANDIN
    // The stand-in image's check value is CalcCrc32 of the image, low byte first.
    EXPECT_EQ(CalcCrc32(image.data(), static_cast<uint32_t>(image.size())), ReadLe(m_pkg.m_pDfuInfo + 84, 4));
    EXPECT_NE(0u, CalcCrc32(image.data(), static_cast<uint32_t>(image.size())));
#endif
}

TEST_F(FirmwarePackageTest, HeaderFrameAndTexts)
{
    EXPECT_EQ("Q9TW58", m_pkg.m_strModelCode);
    EXPECT_EQ("Quorvellian", m_pkg.m_strDeviceName);
    EXPECT_EQ("1.0.9", m_pkg.m_strVersion);
    EXPECT_EQ("Quorvellian  V1.0.9", m_pkg.GetVersionText());

    const uint8_t* h = m_pkg.m_pDfuInfo;
    ASSERT_NE(nullptr, h);
    // The 6-character model code and 11-character name fill bytes 7 to 23 unterminated. Zeros
    // follow to byte 76, then the version as three bytes, with the image size at byte 80.
    EXPECT_EQ("Q9TW58Quorvellian", std::string(reinterpret_cast<const char*>(h + 7), 17));
    for (int i = 24; i <= 76; ++i)
        EXPECT_EQ(0, h[i]) << "byte " << i;
    EXPECT_EQ(1, h[77]);
    EXPECT_EQ(0, h[78]);
    EXPECT_EQ(9, h[79]);
}

TEST_F(FirmwarePackageTest, ReleaseFramesSkipsNullEntriesAndNullsEverything)
{
    // The holder may already have let go of a frame; that entry is skipped, not freed twice.
    delete[] m_pkg.m_pDfuData[5];
    m_pkg.m_pDfuData[5] = nullptr;

    m_pkg.ReleaseFrames();
    EXPECT_EQ(nullptr, m_pkg.m_pDfuInfo);
    EXPECT_EQ(0u, m_pkg.m_nDfuInfoLen);
    for (size_t i = 0; i < CFirmwarePackage::kDfuDataCount; ++i) {
        EXPECT_EQ(nullptr, m_pkg.m_pDfuData[i]) << i;
        EXPECT_EQ(0u, m_pkg.m_nDfuDataLen[i]) << i;
    }
    m_pkg.ReleaseFrames();  // again: nothing left to free; TearDown calls it once more
    EXPECT_EQ("Quorvellian  V1.0.9", m_pkg.GetVersionText()) << "the strings outlive the frames";
}

} // namespace
