/*
 * Builds the firmware package by copying the generated constants into heap frames, which the
 * holder later frees with ReleaseFrames.
 */
#include "FirmwarePackage.h"

#include "FirmwarePackageData.h"

#include <cstring>

// Guards the copy loop, which indexes the generated arrays with the package's own count.
static_assert(CFirmwarePackage::kDfuDataCount == FirmwarePackageData::kDfuDataCount,
              "the package and its generated constants disagree on the number of data frames");

namespace {

uint8_t* CopyFrame(const uint8_t* pConst, size_t nLen)
{
    uint8_t* pFrame = new uint8_t[nLen];
    std::memcpy(pFrame, pConst, nLen);
    return pFrame;
}

} // namespace

// Pointers and lengths start zeroed, so a throw part-way through leaves only the frames already
// built as non-null for ReleaseFrames to free.
CFirmwarePackage::CFirmwarePackage()
    : m_pDfuInfo(nullptr), m_pDfuData{}, m_nDfuInfoLen(0), m_nDfuDataLen{}
{
    using namespace FirmwarePackageData;
    m_strModelCode = kModelCode;
    m_strDeviceName = kDeviceName;
    m_strVersion = kVersion;
    try {
        m_pDfuInfo = CopyFrame(kDfuInfo, kDfuInfoLen);
        m_nDfuInfoLen = kDfuInfoLen;
        // Each frame's length is stored only after its copy has succeeded.
        for (size_t i = 0; i < kDfuDataCount; ++i) {
            m_pDfuData[i] = CopyFrame(kDfuData[i], kDfuDataLen[i]);
            m_nDfuDataLen[i] = kDfuDataLen[i];
        }
    } catch (...) {
        // No holder will ever see this package, so nobody else could free what was built.
        ReleaseFrames();
        // Rethrows the original exception once the partial frames have been freed.
        throw;
    }
}

CFirmwarePackage::~CFirmwarePackage()
{
    // The frames are the holder's to release (ReleaseFrames); the strings go with the members.
}

void CFirmwarePackage::ReleaseFrames()
{
    if (m_pDfuInfo != nullptr) {
        delete[] m_pDfuInfo;
        m_pDfuInfo = nullptr;
    }
    m_nDfuInfoLen = 0;
    for (size_t i = 0; i < kDfuDataCount; ++i) {
        if (m_pDfuData[i] != nullptr) {
            delete[] m_pDfuData[i];
            m_pDfuData[i] = nullptr;
        }
        m_nDfuDataLen[i] = 0;
    }
}

std::string CFirmwarePackage::GetVersionText() const
{
    return m_strDeviceName + "  V" + m_strVersion;
}
