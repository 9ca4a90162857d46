// The embedded firmware package: model code, device name, version and the 184 frames an
// upgrade sends unchanged (the DfuInfo header frame, then DfuData frames 0..182 in order).
// Every frame is a complete PackData frame (command CMD_DFU) with its length and check field.
//
// Ownership: the frames belong to the holder of the package (the upgrade controller), not to
// the package. The destructor releases the three strings only. The holder calls ReleaseFrames()
// once no thread sends from the package any more (after its task loop's thread has ended);
// ReleaseFrames() frees m_pDfuInfo, then m_pDfuData[0..182] in ascending order, skips null
// entries and nulls every pointer, so calling it again is harmless.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class CFirmwarePackage
{
public:
    static constexpr size_t kDfuDataCount = 183;

    // Builds the whole package from the build-time constants. Throws std::bad_alloc when a frame
    // cannot be allocated; the frames built so far are freed before it leaves.
    CFirmwarePackage();
    // Releases the strings only; see ReleaseFrames().
    ~CFirmwarePackage();

    CFirmwarePackage(const CFirmwarePackage&) = delete;
    CFirmwarePackage& operator=(const CFirmwarePackage&) = delete;

    // Frees every frame that is not null (DfuInfo first, then DfuData 0..182) and nulls it.
    void ReleaseFrames();

    // Device name, two blanks, "V" and the version: "Quorvellian  V1.0.9".
    std::string GetVersionText() const;

    std::string m_strModelCode;   // "Q9TW58"
    std::string m_strDeviceName;  // "Quorvellian"
    std::string m_strVersion;     // "1.0.9"
    uint8_t* m_pDfuInfo;                    // 90-byte header frame
    uint8_t* m_pDfuData[kDfuDataCount];     // 1033 bytes each, the last 241
    // Each frame's length, to hand to the chunked send together with its pointer
    // (0 once the frame is released).
    size_t m_nDfuInfoLen;
    size_t m_nDfuDataLen[kDfuDataCount];
};
