#pragma once
// A run of bytes as one line of upper-case hexadecimal text with a trailing check byte, and such a
// line back into bytes with the check verified. The check only detects damage to the text.
//
// Text form: two digits per data byte, high half first, then the two digits of the check byte,
// then a terminator. Digits are 0-9 and A-F; lower-case letters are no digits.

// Writes the text form of len bytes into out, whose capacity in characters must be at least
// 2 * len + 3. false, writing nothing, for a null pointer, a negative length or too small an
// output.
bool BytesToHexString(const unsigned char* data, int len, wchar_t* out, int capacity);

// Decodes a text in the text form into out (capacity in bytes) and verifies its check byte; the
// data bytes number wcslen(text) / 2 - 1. false for a null pointer, an empty text, a text of odd
// length, one whose data would not fit, a character that is no digit, or a check byte that does
// not match. Bytes decoded before a bad digit, or all of them when only the check differs, are
// left in out.
bool HexStringToBytes(const wchar_t* text, unsigned char* out, int capacity);
