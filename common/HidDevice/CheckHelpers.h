// Two check values over byte buffers, driven by constant tables.
// Neither is the 16-bit check field of a PackData frame.
#pragma once

#include <cstdint>

// Most-significant-bit-first CRC-32 table of the generator 0x04C11DB7.
extern const uint32_t g_dwCrc32Table[256];
// Byte table of the check byte: a permutation of 0..255, linear over XOR (entry 0 is 0).
extern const uint8_t g_byCheckTable[256];

// CRC on 0x04C11DB7, MSB first, register starting at 0, bytes shifted in at the bottom,
// then two zero-byte rounds; no reflection, no final XOR. "123456789" gives 0xB4B7DD82.
// A null pointer gives 0.
uint32_t CalcCrc32(const uint8_t* pData, uint32_t nLen);

// 8-bit check: c = table[c ^ b] over the bytes from c = 0, returns ~c.
// An empty buffer gives 0xFF; a null pointer gives 0.
uint8_t CalcCheckByte(const uint8_t* pData, uint32_t nLen);
