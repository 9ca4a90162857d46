/*
 * Reads and writes whole files or byte ranges, and converts text between wide and the ANSI code
 * page. Each narrow path is widened through the ANSI code page, so every public overload funnels
 * into one wide helper: ReadRange for reads and WriteBytes for writes. Both open the file with a
 * sharing mode through _wfsopen and close it through FileCloser. Overloads that take wide text
 * convert it to ANSI bytes before writing and back after reading, so the file holds narrow bytes
 * either way.
 */
#include "FileUtil.h"

#include <windows.h>
#include <share.h>
#include <sys/stat.h>

#include <climits>
#include <cstdio>
#include <memory>

namespace FileUtil {

namespace {

// A narrow path names its file in the ANSI code page, as the system's narrow file calls read it;
// every operation works on the wide form.
std::wstring WidePath(const std::string& path)
{
    return AnsiToWide(path);
}

struct FileCloser
{
    // The unique_ptr deleter runs only for a non-null pointer, so fclose never receives a null
    // FILE.
    void operator()(FILE* f) const { fclose(f); }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

FilePtr Open(const std::wstring& path, const wchar_t* mode, int share)
{
    // An empty path opens nothing; a narrow path whose conversion fails arrives here empty too.
    if (path.empty()) return nullptr;
    return FilePtr(_wfsopen(path.c_str(), mode, share));
}

// The size by seeking to the end, the file left at its start; -1 on failure.
int64_t SeekSize(FILE* f)
{
    if (_fseeki64(f, 0, SEEK_END) != 0) return -1;
    const int64_t n = _ftelli64(f);
    // The rewind is needed because the read that follows starts at the current position.
    if (_fseeki64(f, 0, SEEK_SET) != 0) return -1;
    return n;
}

// Reads the range [first, last] ((0, 0): the whole file) in one read. fileSize, when given,
// receives the file's size as soon as it is known; count receives the bytes read.
std::unique_ptr<char[]> ReadRange(const std::wstring& path, int first, int last, int& count, int* fileSize)
{
    count = 0;
    FilePtr f = Open(path, L"rb", _SH_DENYNO);
    if (!f) return nullptr;
    const int64_t n = SeekSize(f.get());
    // Empty files and files over INT_MAX bytes fail here, before fileSize is set, because sizes
    // and counts are int.
    if (n <= 0 || n > INT_MAX) return nullptr;
    if (fileSize) *fileSize = static_cast<int>(n);
    // A negative start fails only after fileSize has been filled, so the caller still learns the
    // size.
    if (first < 0) return nullptr;
    // last is clamped to the final byte. For a 10-byte file, first 2 and last 5 read 4 bytes,
    // while first 2 and last 100 read bytes 2 to 9, 8 in all.
    const int lastByte = last < n - 1 ? last : static_cast<int>(n - 1);
    int want = static_cast<int>(n);
    // Only the pair (0, 0) after clamping reads the whole file without seeking; a 1-byte file
    // yields its one byte either way.
    if (first != 0 || lastByte != 0) {
        if (first > lastByte) return nullptr;
        if (_fseeki64(f.get(), first, SEEK_SET) != 0) return nullptr;
        want = lastByte - first + 1;
    }
    std::unique_ptr<char[]> buf(new char[static_cast<size_t>(want)]);
    // The file may have shrunk since its size was taken, or the read failed: never hand out
    // bytes that were not read.
    if (fread(buf.get(), 1, static_cast<size_t>(want), f.get()) != static_cast<size_t>(want)) return nullptr;
    count = want;
    return buf;
}

bool ReadRangeText(const std::wstring& path, std::string& out, int first, int last)
{
    if (path.empty()) return false;
    int count = 0;
    std::unique_ptr<char[]> buf = ReadRange(path, first, last, count, nullptr);
    if (!buf) return false;
    out.assign(buf.get(), static_cast<size_t>(count));
    return true;
}

// Opens the file keeping other writers out and hands it the bytes in one write.
bool WriteBytes(const std::wstring& path, const wchar_t* mode, const char* data, size_t length, size_t* written)
{
    // _SH_DENYWR lets other openers read the file but not write it while the bytes go out.
    FilePtr f = Open(path, mode, _SH_DENYWR);
    if (!f) return false;
    // Unbuffered: the count written is what reached the file, not what waits in a buffer.
    setvbuf(f.get(), nullptr, _IONBF, 0);
    const size_t n = fwrite(data, 1, length, f.get());
    // The result is true whenever the file opened; the number of bytes written reaches the caller
    // only through written.
    if (written) *written = n;
    return true;
}

bool PutText(const std::wstring& path, const wchar_t* mode, const std::string& text)
{
    // Empty text is refused before the open, so writing an empty string neither creates nor
    // truncates a file.
    if (path.empty() || text.empty()) return false;
    return WriteBytes(path, mode, text.data(), text.size(), nullptr);
}

bool PutData(const std::wstring& path, const wchar_t* mode, const char* data, int& size)
{
    if (path.empty() || !data || size <= 0) return false;
    size_t written = 0;
    if (!WriteBytes(path, mode, data, static_cast<size_t>(size), &written)) return false;
    // size comes back as the count fwrite reported, which can be smaller than the size asked for.
    size = static_cast<int>(written);
    return true;
}

const char* Chars(const unsigned char* data)
{
    return reinterpret_cast<const char*>(data);
}

} // namespace

std::string WideToAnsi(const std::wstring& text)
{
    // Lengths over INT_MAX do not fit the int lengths of the conversion calls, so they give an
    // empty result, as a failed conversion does.
    if (text.empty() || text.size() > INT_MAX) return std::string();
    const int length = static_cast<int>(text.size());
    // The first call, made without a buffer, returns the needed byte count; the second call fills
    // a buffer of that size.
    const int n = WideCharToMultiByte(CP_ACP, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    if (n <= 0) return std::string();
    std::string out(static_cast<size_t>(n), '\0');
    const int done = WideCharToMultiByte(CP_ACP, 0, text.data(), length, &out[0], n, nullptr, nullptr);
    if (done <= 0) return std::string();
    out.resize(static_cast<size_t>(done));
    // The result stops at the first NUL, so an input of "ab", NUL, "c" gives "ab".
    const size_t nul = out.find('\0');
    if (nul != std::string::npos) out.resize(nul);
    return out;
}

std::wstring AnsiToWide(const std::string& text)
{
    if (text.empty() || text.size() > INT_MAX) return std::wstring();
    const int length = static_cast<int>(text.size());
    // This uses the same two-pass sizing and NUL cut as WideToAnsi, in the other direction.
    const int n = MultiByteToWideChar(CP_ACP, 0, text.data(), length, nullptr, 0);
    if (n <= 0) return std::wstring();
    std::wstring out(static_cast<size_t>(n), L'\0');
    const int done = MultiByteToWideChar(CP_ACP, 0, text.data(), length, &out[0], n);
    if (done <= 0) return std::wstring();
    out.resize(static_cast<size_t>(done));
    const size_t nul = out.find(L'\0');
    if (nul != std::wstring::npos) out.resize(nul);
    return out;
}

wchar_t WidenChar(char ch)
{
    return static_cast<wchar_t>(static_cast<signed char>(ch));
}

char NarrowChar(wchar_t ch)
{
    return static_cast<char>(ch & 0xFF);
}

bool FileExists(const std::wstring& path)
{
    // A file that exists but cannot be opened for reading counts as missing.
    return Open(path, L"rb", _SH_DENYNO) != nullptr;
}

bool FileExists(const std::string& path)
{
    return FileExists(WidePath(path));
}

int64_t FileSize64(const std::wstring& path)
{
    struct _stat64 st = {};
    // An empty path or a failed stat gives -1.
    if (path.empty() || _wstat64(path.c_str(), &st) != 0) return -1;
    return st.st_size;
}

int64_t FileSize64(const std::string& path)
{
    return FileSize64(WidePath(path));
}

int FileSize(const std::wstring& path)
{
    // When stat reports 0 or fails, the size is measured again by opening the file and seeking to
    // its end. Sizes over INT_MAX give -1 either way.
    const int64_t reported = FileSize64(path);
    if (reported > INT_MAX) return -1;
    if (reported > 0) return static_cast<int>(reported);
    FilePtr f = Open(path, L"rb", _SH_DENYNO);
    if (!f) return -1;
    const int64_t n = SeekSize(f.get());
    return n >= 0 && n <= INT_MAX ? static_cast<int>(n) : -1;
}

int FileSize(const std::string& path)
{
    return FileSize(WidePath(path));
}

bool AppendText(const std::string& path, const std::string& text)
{
    return PutText(WidePath(path), L"ab", text);
}

bool AppendText(const std::wstring& path, const std::wstring& text)
{
    // If the conversion yields nothing, PutText sees empty text and returns false without opening
    // the file.
    return PutText(path, L"ab", WideToAnsi(text));
}

bool WriteText(const std::string& path, const std::string& text)
{
    return PutText(WidePath(path), L"wb", text);
}

bool WriteText(const std::wstring& path, const std::wstring& text)
{
    return PutText(path, L"wb", WideToAnsi(text));
}

bool ReadText(const std::string& path, std::string& text, int first, int last)
{
    // text is cleared first, so a failed read leaves it empty rather than holding earlier
    // contents.
    text.clear();
    return ReadRangeText(WidePath(path), text, first, last);
}

bool ReadText(const std::wstring& path, std::wstring& text, int first, int last)
{
    text.clear();
    std::string bytes;
    if (!ReadRangeText(path, bytes, first, last)) return false;
    // The bytes are read as ANSI and widened. A read that succeeds but converts to nothing still
    // returns true with empty text.
    text = AnsiToWide(bytes);
    return true;
}

bool AppendData(const std::string& path, const char* data, int& size)
{
    return PutData(WidePath(path), L"ab", data, size);
}

bool AppendData(const std::wstring& path, const char* data, int& size)
{
    return PutData(path, L"ab", data, size);
}

bool WriteData(const std::string& path, const char* data, int& size)
{
    return PutData(WidePath(path), L"wb", data, size);
}

bool WriteData(const std::wstring& path, const char* data, int& size)
{
    return PutData(path, L"wb", data, size);
}

bool AppendData(const std::string& path, const unsigned char* data, int& size)
{
    return AppendData(path, Chars(data), size);
}

bool AppendData(const std::wstring& path, const unsigned char* data, int& size)
{
    return AppendData(path, Chars(data), size);
}

bool WriteData(const std::string& path, const unsigned char* data, int& size)
{
    return WriteData(path, Chars(data), size);
}

bool WriteData(const std::wstring& path, const unsigned char* data, int& size)
{
    return WriteData(path, Chars(data), size);
}

char* ReadDataRange(const std::wstring& path, int& size, int first, int last)
{
    size = 0;
    if (path.empty()) return nullptr;
    int count = 0;
    // size is set to the whole file's size as soon as it is known, even for a range read or when
    // the read then fails. The buffer comes from new char[] and the caller must free it with
    // delete[].
    return ReadRange(path, first, last, count, &size).release();
}

char* ReadDataRange(const std::string& path, int& size, int first, int last)
{
    return ReadDataRange(WidePath(path), size, first, last);
}

char* ReadData(const std::wstring& path, int& size)
{
    // The pair (0, 0) asks ReadRange for the whole file.
    return ReadDataRange(path, size, 0, 0);
}

char* ReadData(const std::string& path, int& size)
{
    return ReadDataRange(path, size, 0, 0);
}

} // namespace FileUtil
