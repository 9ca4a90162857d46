// The firmware package's constants, generated at build time by gen_firmware_package.py
// from the firmware image. Only CFirmwarePackage reads them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace FirmwarePackageData {

constexpr size_t kDfuInfoLen = 90;     // the DfuInfo header frame
constexpr size_t kDfuDataCount = 183;  // DfuData frames, in sending order

extern const char kModelCode[];
extern const char kDeviceName[];
extern const char kVersion[];

extern const uint8_t kDfuInfo[kDfuInfoLen];
extern const uint8_t* const kDfuData[kDfuDataCount];
extern const size_t kDfuDataLen[kDfuDataCount];  // 1033 for frames 0..181, 241 for the last

} // namespace FirmwarePackageData
