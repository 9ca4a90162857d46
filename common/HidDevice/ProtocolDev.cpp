/*
 * Implements the device-info query and the firmware download on top of the inherited
 * SendAndReceive. Each command fills a zeroed report, sets its command byte and fields, and sends
 * it with the retry count and timeout fixed at construction. The reply's contents are never read:
 * only whether the exchange succeeded. For a download, the start report must succeed before any
 * block goes out, and blocks go out in index order.
 */
#include "ProtocolDev.h"

#include "DebugTrace.h"

#include <cstring>

// The default wait is 200 ms; both constructors set one try per report.
CProtocolDev::CProtocolDev() : CProtocolDev(200) {}

CProtocolDev::CProtocolDev(int timeoutMs) : m_nTimeout(timeoutMs), m_nRetry(1) {}

// Ignores its arguments.
int CProtocolDev::DoCommand(int /*arg1*/, int /*arg2*/, int /*arg3*/)
{
    return 0;
}

BOOL CProtocolDev::OnConnectDevice()
{
    // Turns any nonzero result of the base into exactly 1.
    return CProtocol::OnConnectDevice() ? 1 : 0;
}

BOOL CProtocolDev::UpdateDeviceInfo()
{
    BYTE request[PACK_REPORT_SIZE] = {};
    BYTE reply[PACK_REPORT_SIZE] = {};
    request[4] = CMD_DEVICE_INFO;
    if (SendAndReceive(request, reply, m_nRetry, static_cast<DWORD>(m_nTimeout))) return 1;
    DebugTrace("CProtocolDev::UpdateDeviceInfo -- 0x82 failed\n");
    return 0;
}

BOOL CProtocolDev::UpdateFirmware(const BYTE* image, int size)
{
    if (!image || size <= 0) {
        DebugTrace("CProtocolDev::UpdateFirmware invalid parameter.\n");
        return 0;
    }
    if (size > kMaxFirmwareSize) {
        DebugTrace("CProtocolDev::UpdateFirmware data size is more than 64k\n");
        return 0;
    }
    // Rounds up: 65536 bytes give 2048 blocks, and 33 bytes give 2, the last carrying one byte.
    const int blocks = (size + kFirmwareBlockSize - 1) / kFirmwareBlockSize;
    BYTE request[PACK_REPORT_SIZE] = {};
    BYTE reply[PACK_REPORT_SIZE] = {};
    request[4] = CMD_UPDATE_FIRMWARE;
    request[7] = static_cast<BYTE>(blocks >> 8);
    request[8] = static_cast<BYTE>(blocks);
    // The largest size, 65536, is 0x010000 and needs this third byte, so bytes 9-11 read 01 00 00.
    request[9] = static_cast<BYTE>(size >> 16);
    request[10] = static_cast<BYTE>(size >> 8);
    request[11] = static_cast<BYTE>(size);
    if (!SendAndReceive(request, reply, m_nRetry, static_cast<DWORD>(m_nTimeout))) {
        DebugTrace("CProtocolDev::UpdateFirmware send cmd-0x26 failed.\n");
        return 0;
    }
    for (int i = 0; i < blocks; ++i) {
        // Clears the previous block's bytes so that a short last block goes out padded with zeros.
        memset(request, 0, sizeof(request));
        request[1] = static_cast<BYTE>(i);
        request[2] = static_cast<BYTE>(i >> 8);
        request[4] = CMD_FIRMWARE_BLOCK;
        const int offset = i * kFirmwareBlockSize;
        // For a 33-byte image, block 1 has offset 32 and count 1.
        const int count = size - offset < kFirmwareBlockSize ? size - offset : kFirmwareBlockSize;
        memcpy(request + 5, image + offset, static_cast<size_t>(count));
        // The first failed block ends the download; blocks 0 to i-1 have already been answered,
        // and nothing further is sent.
        if (!SendAndReceive(request, reply, m_nRetry, static_cast<DWORD>(m_nTimeout))) {
            DebugTrace("CProtocolDev::UpdateFirmware send cmd-0x28 failed. index=%d\n", i);
            return 0;
        }
    }
    return 1;
}
