#pragma once
// Work on whole files by path: whether a file opens, its size, reading all of it or an inclusive
// byte range of it, writing it anew and appending to it. Every file operation has a form for a
// narrow path (the system's ANSI code page) and one for a wide path; wide paths are always opened
// as wide paths. Beside them, conversions between wide text and the ANSI code page.
//
// Each call opens the file, does its work and closes it again. Readers share the file with
// everyone (deny none); writers and appenders keep other writers out while they hold the file
// (deny write), so a writer fails while another process or thread has the file open for writing.
//
// Ranges: first and last are inclusive byte positions counted from 0; (0, 0) stands for the whole
// file, a last beyond the end is cut to the last byte, and a negative first or a first beyond last
// fails. Sizes and positions are 32-bit: a file of 2 GiB or more gives FileSize -1 and cannot be
// read (FileSize64 reports its size). A read that gets fewer bytes than it asked for fails.
//
// Buffers returned by ReadData and ReadDataRange are allocated with new[]; the caller releases
// them with delete[]. They hold exactly the bytes read, with no terminator.
#include <cstdint>
#include <string>

namespace FileUtil {

// Text in the ANSI code page; empty when the conversion yields nothing; cut at the first NUL.
std::string WideToAnsi(const std::wstring& text);
// Text from the ANSI code page; empty when the conversion yields nothing; cut at the first NUL.
std::wstring AnsiToWide(const std::string& text);
// The wide character of the same signed value (0x80..0xFF become 0xFF80..0xFFFF); no code page.
wchar_t WidenChar(char ch);
// The low 8 bits.
char NarrowChar(wchar_t ch);

// Whether the file opens for reading.
bool FileExists(const std::string& path);
bool FileExists(const std::wstring& path);

// The size the file-status query reports (folders included), or -1 when the query fails.
int64_t FileSize64(const std::string& path);
int64_t FileSize64(const std::wstring& path);

// The size in bytes, or -1 when it cannot be had or does not fit 32 bits.
int FileSize(const std::string& path);
int FileSize(const std::wstring& path);

// Appends the text / writes the file anew with it. A wide text is stored in the ANSI code page,
// up to its first NUL. false for an empty path or text (the file is then not touched) or when
// the file does not open; true once the file opened and the text was handed to it.
bool AppendText(const std::string& path, const std::string& text);
bool AppendText(const std::wstring& path, const std::wstring& text);
bool WriteText(const std::string& path, const std::string& text);
bool WriteText(const std::wstring& path, const std::wstring& text);

// Reads the range into text (a wide text is decoded from the ANSI code page, up to its first
// NUL). false, with text empty, when the path is empty, the file does not open, is empty or too
// large, or the range is not in it.
bool ReadText(const std::string& path, std::string& text, int first, int last);
bool ReadText(const std::wstring& path, std::wstring& text, int first, int last);

// Appends / writes anew size bytes of data; on success size holds the count written. false, with
// size unchanged and the file not touched, for an empty path, no data or a size of 0 or less;
// false when the file does not open.
bool AppendData(const std::string& path, const char* data, int& size);
bool AppendData(const std::wstring& path, const char* data, int& size);
bool WriteData(const std::string& path, const char* data, int& size);
bool WriteData(const std::wstring& path, const char* data, int& size);
// The same for unsigned bytes.
bool AppendData(const std::string& path, const unsigned char* data, int& size);
bool AppendData(const std::wstring& path, const unsigned char* data, int& size);
bool WriteData(const std::string& path, const unsigned char* data, int& size);
bool WriteData(const std::wstring& path, const unsigned char* data, int& size);

// The whole file in a new buffer, size its length; null with size 0 when the path is empty or
// the file does not open, is empty or cannot be read whole.
char* ReadData(const std::string& path, int& size);
char* ReadData(const std::wstring& path, int& size);

// The range in a new buffer; size receives the size of the WHOLE file once it is known and keeps
// it also when the read then fails (0 when the path is empty or the file does not open, is
// empty or too large). The buffer's length is last' - first + 1, or the file's size for (0, 0).
char* ReadDataRange(const std::string& path, int& size, int first, int last);
char* ReadDataRange(const std::wstring& path, int& size, int first, int last);

} // namespace FileUtil
