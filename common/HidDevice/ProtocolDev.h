#pragma once
// The protocol class the device link creates for each connection. Besides what CProtocol does it
// sends two unframed 64-byte commands, each report answered by the device before the next goes out:
//   UpdateDeviceInfo  byte 4 = 0x82;
//   UpdateFirmware    a start report (byte 4 = 0x26, bytes 7-8 the block count and bytes 9-11 the
//                     image size, both big-endian), then one block report per 32 image bytes
//                     (bytes 1-2 the block index little-endian, byte 4 = 0x28, the bytes from byte 5).
#include "Protocol.h"

enum : BYTE
{
    CMD_DEVICE_INFO = 0x82,
    CMD_UPDATE_FIRMWARE = 0x26,
    CMD_FIRMWARE_BLOCK = 0x28,
};

class CProtocolDev : public CProtocol
{
public:
    static constexpr int kFirmwareBlockSize = 32;
    static constexpr int kMaxFirmwareSize = 65536;

    CProtocolDev();
    ~CProtocolDev() override = default;

    int DoCommand(int arg1, int arg2, int arg3) override; // 0
    BOOL OnConnectDevice() override;                      // exactly 1 or 0

    BOOL UpdateDeviceInfo();                        // 1 when the device answered
    BOOL UpdateFirmware(const BYTE* image, int size); // 1 when every report was answered

    const int m_nTimeout; // ms per answer
    const int m_nRetry;   // tries per report

protected:
    // Another wait per answer than the product's 200 ms, for a test whose device always answers.
    explicit CProtocolDev(int timeoutMs);
};
