#pragma once
// The device frame. Every request to the device and every reply from it is one frame:
//
//   byte 0        byHead      0xA5
//   bytes 1-2     wLength     total length in bytes, byHead to the last byte of wCheckSum (LE)
//   byte 3        byReserved  0
//   byte 4        byCmd       command
//   5..wLength-3  data        for the array, parameter and DFU commands wId (LE) first, then payload
//   last 2 bytes  wCheckSum   (0x10000 - sum of all earlier bytes) mod 0x10000 (LE)
//
// A frame of at most 64 bytes travels as one HID report (report id 0, then 64 bytes with the frame at
// their start and zeros behind it); a longer frame is cut into consecutive 64-byte reports, the last
// filled up with zeros. A reply is one report whose frame starts at its first data byte.
#include <cstddef>
#include <cstdint>

enum : uint8_t { PACK_HEAD = 0xA5 };

enum PackCmd : uint8_t
{
    CMD_ACK = 0x02,
    CMD_WRITE_PAIRS = 0x03,
    CMD_READ_PAIRS = 0x04,
    CMD_WRITE_ARRAY = 0x05,
    CMD_READ_ARRAY = 0x06,
    CMD_WRITE_PARAM = 0x07,
    CMD_READ_PARAM = 0x08,
    CMD_DFU = 0x0B,
};

// Status byte (byte 7) of the device's CMD_DFU status frame (wId 1).
enum DfuStatus : uint8_t
{
    DFU_STATUS_CHECKSUM_ERROR = 0,
    DFU_STATUS_READY = 1,
    DFU_STATUS_INFO_MISMATCH = 2,
    DFU_STATUS_CODE_CONTINUE = 3,
    DFU_STATUS_BLOCK_ERROR = 4,
    DFU_STATUS_FAILED = 5,
    DFU_STATUS_SUCCESS = 6,
};

#pragma pack(push, 1)
struct PackData
{
    uint8_t byHead;
    uint16_t wLength;
    uint8_t byReserved;
    uint8_t byCmd;
    uint16_t wId;       // commands with an id only
    uint8_t payload[1]; // the rest of the data; wCheckSum follows at wLength - 2
};
#pragma pack(pop)

constexpr size_t PACK_MIN_LENGTH = 7;   // head, length, reserved, command, check field
constexpr size_t PACK_REPORT_SIZE = 64; // data bytes of one HID report

inline uint16_t PackGetLe16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

inline void PackPutLe16(uint8_t* p, uint16_t value)
{
    p[0] = static_cast<uint8_t>(value & 0xFF);
    p[1] = static_cast<uint8_t>(value >> 8);
}

inline uint16_t PackDataLength(const uint8_t* frame)
{
    return PackGetLe16(frame + 1);
}

// Check value over the first count bytes: the two's complement of their 16-bit sum.
inline uint16_t PackDataCheck(const uint8_t* frame, size_t count)
{
    uint32_t sum = 0;
    for (size_t i = 0; i < count; ++i) sum += frame[i];
    return static_cast<uint16_t>(0x10000u - (sum & 0xFFFFu));
}

// True when the frame's wLength lies in 7..bufferSize and its check field matches its bytes.
inline bool PackDataIntact(const uint8_t* frame, size_t bufferSize)
{
    if (bufferSize < PACK_MIN_LENGTH) return false;
    size_t length = PackDataLength(frame);
    if (length < PACK_MIN_LENGTH || length > bufferSize) return false;
    return PackDataCheck(frame, length - 2) == PackGetLe16(frame + length - 2);
}
