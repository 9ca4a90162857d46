// The file utilities in their narrow and wide forms: conversions, whole-file and range reads,
// writes and appends, refusals, sharing with other writers, wide paths the ANSI code page cannot
// spell, short reads and files beyond 4 GiB.
#include "FileUtil.h"
#include "TempFolder.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

using namespace FileUtil;

// A buffer from ReadData or ReadDataRange, released with delete[].
struct BufferDeleter
{
    // ReadData and ReadDataRange buffers are arrays, so they need delete[], which a plain
    // unique_ptr<char> would not call.
    void operator()(char* p) const { delete[] p; }
};
using Buffer = std::unique_ptr<char, BufferDeleter>;

std::string Bytes(const Buffer& buf, size_t n)
{
    // A null buffer gives the text <null>, so a mismatch prints readably instead of dereferencing
    // null. n must not exceed the buffer's length.
    return buf ? std::string(buf.get(), n) : std::string("<null>");
}

// A name with characters beyond ASCII that the ANSI code page can spell, so that the narrow
// form reaches the same file; empty when the code page has none of them.
std::wstring NarrowSpellableName()
{
    // The first candidate that converts to the ANSI code page with no default character, and
    // converts back to the same wide text, is used. The round trip also rejects a conversion that
    // changes letters without reporting a loss.
    for (const wchar_t* name : {L"caf\u00E9-\u00FC.bin", L"\u0444\u0430\u0439\u043B.bin", L"\u6587\u4EF6.bin"}) {
        BOOL lossy = FALSE;
        const std::wstring w = name;
        char buf[64] = {};
        // The -1 length makes the count include the terminating NUL, so success always gives n >
        // 0. The output size is in bytes, which sizeof(buf) is.
        const int n = WideCharToMultiByte(CP_ACP, 0, w.c_str(), -1, buf, sizeof(buf), nullptr, &lossy);
        if (n > 0 && !lossy && AnsiToWide(buf) == w) return w;
    }
    return std::wstring();
}

// The path and text types of one form.
struct NarrowForm
{
    using Text = std::string;
    static std::string Of(const std::wstring& w) { return WideToAnsi(w); }
    static std::wstring NonAsciiName() { return NarrowSpellableName(); }
};

struct WideForm
{
    using Text = std::wstring;
    static std::wstring Of(const std::wstring& w) { return w; }
    // Cyrillic, CJK and a letter outside most code pages: the narrow rendering of this name is
    // no name of this file.
    static std::wstring NonAsciiName() { return L"\u0444\u0430\u0439\u043B-\u6587\u4EF6-\u0100.bin"; }
};

// Every test runs once per form. Form::Text is the type of the paths and texts handed to FileUtil,
// so the same calls reach its narrow or its wide overloads, while checks on disk go through the
// wide path from MainWide.
template <typename Form>
class FileUtilForms : public ::testing::Test
{
protected:
    using Text = typename Form::Text;

    void SetUp() override
    {
        m_name = Form::NonAsciiName();
        // This is the narrow form on a code page with none of the candidate letters; an ASCII name
        // keeps the tests running.
        if (m_name.empty()) m_name = L"plain.bin"; // no code page letters beyond ASCII
    }
    // The path of a file in the test folder, in this form.
    typename Form::Text PathOf(const wchar_t* name) const { return Form::Of(m_dir.File(name)); }
    typename Form::Text MainPath() const { return Form::Of(m_dir.File(m_name.c_str())); }
    std::wstring MainWide() const { return m_dir.File(m_name.c_str()); }
    // Widens or keeps text one char at a time, so it only suits ASCII literals.
    static Text T(const char* ascii) { return Text(ascii, ascii + strlen(ascii)); }

    CTempFolder m_dir;
    std::wstring m_name;
};

using Forms = ::testing::Types<NarrowForm, WideForm>;
class FormNames
{
public:
    template <typename T>
    static std::string GetName(int)
    {
        // Names the instantiations Narrow and Wide in the output instead of by index.
        return std::is_same<T, NarrowForm>::value ? "Narrow" : "Wide";
    }
};
TYPED_TEST_SUITE(FileUtilForms, Forms, FormNames);

TYPED_TEST(FileUtilForms, WritesAppendsAndReadsBackUnderANonAsciiName)
{
    const auto path = this->MainPath();
    // The data holds an embedded NUL and a 0xFF byte, so a write or read that stops at NUL or
    // mangles high bytes would show.
    const char data[] = {'a', '\0', 'b', '\xFF'};
    // size is in and out: after a successful write it holds the count written.
    int size = 4;
    ASSERT_TRUE(WriteData(path, data, size));
    EXPECT_EQ(4, size);
    EXPECT_EQ(std::string(data, 4), ReadFileBytes(this->MainWide())) << "the file of that very name";

    const unsigned char more[] = {0x10, 0x20};
    size = 2;
    ASSERT_TRUE(AppendData(path, more, size));
    EXPECT_EQ(2, size);
    EXPECT_TRUE(FileExists(path));
    // Six bytes, four written plus two appended; the 32-bit and 64-bit size queries must agree.
    EXPECT_EQ(6, FileSize(path));
    EXPECT_EQ(6, FileSize64(path));
    int read = -1;
    Buffer buf(ReadData(path, read));
    EXPECT_EQ(6, read);
    EXPECT_EQ(std::string("a\0b\xFF\x10\x20", 6), Bytes(buf, 6));

    ASSERT_TRUE(WriteText(path, this->T("one")));
    ASSERT_TRUE(AppendText(path, this->T(" two")));
    typename TestFixture::Text text;
    // A range of 0, 0 asks for the whole file.
    ASSERT_TRUE(ReadText(path, text, 0, 0));
    EXPECT_EQ(this->T("one two"), text);
    EXPECT_EQ("one two", ReadFileBytes(this->MainWide()));
}

TYPED_TEST(FileUtilForms, RangesAreInclusiveAndClampedAndZeroZeroIsTheWholeFile)
{
    const auto path = this->MainPath();
    ASSERT_TRUE(WriteFileBytes(this->MainWide(), "0123456789"));
    // A range names its first and last byte, both included, so 2..4 gives 234. A last byte past
    // the end is cut to the end, so 7..100 gives 789. A start past the end (10..12), a last before
    // the first (5..3) or any negative bound fails.
    const struct
    {
        int first, last;
        const char* expected; // null: the read fails
    } cases[] = {
        {0, 0, "0123456789"}, {0, 9, "0123456789"}, {0, 100, "0123456789"}, {2, 4, "234"},
        {7, 100, "789"},      {9, 9, "9"},          {1, 1, "1"},             {10, 12, nullptr},
        {5, 3, nullptr},      {-1, 3, nullptr},     {-5, -1, nullptr},       {0, -1, nullptr},
        {INT_MIN, INT_MAX, nullptr},
    };
    for (const auto& c : cases) {
        const std::string what = std::to_string(c.first) + ".." + std::to_string(c.last);
        // size starts at -7 so that a call that never sets it is caught; every case expects the
        // whole file's 10.
        int size = -7;
        Buffer buf(ReadDataRange(path, size, c.first, c.last));
        EXPECT_EQ(10, size) << what << ": the size of the whole file, also on failure";
        // The text starts non-empty so that a failing ReadText can show it clears its output.
        typename TestFixture::Text text = this->T("stale");
        const bool ok = ReadText(path, text, c.first, c.last);
        if (c.expected) {
            EXPECT_EQ(c.expected, Bytes(buf, strlen(c.expected))) << what;
            EXPECT_TRUE(ok) << what;
            EXPECT_EQ(this->T(c.expected), text) << what;
        } else {
            EXPECT_EQ(nullptr, buf.get()) << what;
            EXPECT_FALSE(ok) << what;
            EXPECT_TRUE(text.empty()) << what;
        }
    }

    // With a one-byte file, 0..0 is the whole file and 0..1 and 0..50 are cut to it, so all three
    // give x.
    ASSERT_TRUE(WriteFileBytes(this->MainWide(), "x"));
    for (int last : {0, 1, 50}) {
        int size = 0;
        Buffer buf(ReadDataRange(path, size, 0, last));
        EXPECT_EQ("x", Bytes(buf, 1)) << "one-byte file, last " << last;
    }
}

TYPED_TEST(FileUtilForms, EmptyMissingAndFolderPaths)
{
    const auto empty = this->PathOf(L"empty.bin");
    ASSERT_TRUE(WriteFileBytes(this->m_dir.File(L"empty.bin"), ""));
    EXPECT_TRUE(FileExists(empty));
    EXPECT_EQ(0, FileSize(empty));
    EXPECT_EQ(0, FileSize64(empty));
    int size = -7;
    // An empty file exists with size 0, yet reads return no buffer and set size to 0.
    EXPECT_EQ(nullptr, Buffer(ReadData(empty, size)).get());
    EXPECT_EQ(0, size);
    size = -7;
    EXPECT_EQ(nullptr, Buffer(ReadDataRange(empty, size, 0, 5)).get());
    EXPECT_EQ(0, size);
    typename TestFixture::Text text = this->T("stale");
    EXPECT_FALSE(ReadText(empty, text, 0, 0));
    EXPECT_TRUE(text.empty());

    const typename TestFixture::Text none;
    const auto missing = this->PathOf(L"missing.bin");
    // An empty path and a missing file answer alike: not there, size -1, no buffer, and size set
    // to 0.
    for (const auto& path : {none, missing}) {
        EXPECT_FALSE(FileExists(path));
        EXPECT_EQ(-1, FileSize(path));
        EXPECT_EQ(-1, FileSize64(path));
        size = -7;
        EXPECT_EQ(nullptr, Buffer(ReadData(path, size)).get());
        EXPECT_EQ(0, size);
    }

    const auto folder = this->PathOf(L"sub");
    ASSERT_TRUE(CreateDirectoryW(this->m_dir.File(L"sub").c_str(), nullptr));
    // To FileExists and FileSize a folder is no file, while FileSize64 gives it a value other than
    // -1.
    EXPECT_FALSE(FileExists(folder));
    EXPECT_EQ(-1, FileSize(folder));
    EXPECT_NE(-1, FileSize64(folder)) << "the status query answers for a folder";
    size = 5;
    const char data[] = "x";
    EXPECT_FALSE(WriteData(folder, data, size));
    EXPECT_FALSE(AppendText(folder, this->T("x")));
    // Failed writes leave size as passed in, here 5.
    EXPECT_EQ(5, size);
    EXPECT_FALSE(WriteText(this->PathOf(L"no-such-folder\\f.bin"), this->T("x")));
}

TYPED_TEST(FileUtilForms, NothingToWriteLeavesTheFileAlone)
{
    const auto path = this->MainPath();
    ASSERT_TRUE(WriteFileBytes(this->MainWide(), "keep"));
    const char data[] = "new";
    // Zero and negative sizes are refused, size comes back unchanged, and the file keeps its
    // contents.
    for (int bad : {0, -1, -100}) {
        int size = bad;
        EXPECT_FALSE(WriteData(path, data, size)) << bad;
        EXPECT_FALSE(AppendData(path, data, size)) << bad;
        EXPECT_EQ(bad, size);
    }
    int size = 3;
    // Null data with a positive size is refused too. The casts pick the char and unsigned char
    // overloads.
    EXPECT_FALSE(WriteData(path, static_cast<const char*>(nullptr), size));
    EXPECT_FALSE(AppendData(path, static_cast<const unsigned char*>(nullptr), size));
    EXPECT_EQ(3, size);
    // Empty text counts as nothing to write, and an empty path is refused.
    EXPECT_FALSE(WriteText(path, typename TestFixture::Text()));
    EXPECT_FALSE(AppendText(path, typename TestFixture::Text()));
    EXPECT_FALSE(WriteText(typename TestFixture::Text(), this->T("x")));
    EXPECT_EQ("keep", ReadFileBytes(this->MainWide())) << "neither truncated nor appended to";

    const auto absent = this->PathOf(L"absent.bin");
    size = 0;
    EXPECT_FALSE(WriteData(absent, data, size));
    EXPECT_FALSE(WriteText(absent, typename TestFixture::Text()));
    // A refused write to a missing file leaves no file behind, not even an empty one.
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(this->m_dir.File(L"absent.bin").c_str())) << "not created";
}

TYPED_TEST(FileUtilForms, AnotherWriterKeepsWritersOutButNotReaders)
{
    const auto path = this->MainPath();
    ASSERT_TRUE(WriteFileBytes(this->MainWide(), "held"));
    const char data[] = "new";
    {
        // Another writer that itself lets everybody in.
        HANDLE other = CreateFileW(this->MainWide().c_str(), GENERIC_WRITE,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
        // While this writer is open, every FileUtil write and append fails even though this handle
        // shares all access. Existence, size and whole-file reads still succeed.
        ASSERT_NE(INVALID_HANDLE_VALUE, other);
        int size = 3;
        EXPECT_FALSE(WriteData(path, data, size));
        EXPECT_FALSE(AppendData(path, data, size));
        EXPECT_EQ(3, size);
        EXPECT_FALSE(WriteText(path, this->T("x")));
        EXPECT_FALSE(AppendText(path, this->T("x")));
        // Readers share with everyone.
        EXPECT_TRUE(FileExists(path));
        EXPECT_EQ(4, FileSize(path));
        int read = 0;
        EXPECT_EQ("held", Bytes(Buffer(ReadData(path, read)), 4));
        // The handle is closed before the next block so that it cannot block the append there.
        CloseHandle(other);
    }
    {
        // A reader that lets writers in does not keep a writer out.
        HANDLE reader = CreateFileW(this->MainWide().c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, reader);
        int size = 3;
        // A reader that shares write access lets the append through, giving heldnew.
        EXPECT_TRUE(AppendData(path, data, size));
        CloseHandle(reader);
    }
    EXPECT_EQ("heldnew", ReadFileBytes(this->MainWide()));
}

TEST(FileUtil, WidePathsAreOpenedAsTheyAreNotThroughTheAnsiCodePage)
{
    CTempFolder dir;
    // U+0100 is in no common ANSI code page; a best-fit conversion spells it "A".
    const std::wstring wide = dir.File(L"\u0100.bin");
    const std::wstring decoy = dir.File(L"A.bin");
    ASSERT_TRUE(WriteFileBytes(decoy, "decoy"));
    // Prints the code page and its spelling of the name so that a failure can be read against
    // them.
    printf("The ANSI code page (%u) spells the wide name as \"%s\"\n", GetACP(), WideToAnsi(L"\u0100.bin").c_str());

    int size = 3;
    // Each wide call must reach the file named U+0100; a best-fit conversion would land on A.bin,
    // which the decoy checks catch.
    ASSERT_TRUE(WriteData(wide, "new", size));
    size = 1;
    ASSERT_TRUE(AppendData(wide, reinterpret_cast<const unsigned char*>("+"), size));
    ASSERT_TRUE(AppendText(wide, std::wstring(L"!")));
    EXPECT_EQ("new+!", ReadFileBytes(wide));
    EXPECT_EQ("decoy", ReadFileBytes(decoy)) << "another file was written";
    EXPECT_TRUE(FileExists(wide));
    EXPECT_EQ(5, FileSize(wide));
    EXPECT_EQ(5, FileSize64(wide));
    std::wstring text;
    // 0..2 reads the first three bytes of new+! as text.
    EXPECT_TRUE(ReadText(wide, text, 0, 2));
    EXPECT_EQ(L"new", text);
    ASSERT_TRUE(WriteText(wide, std::wstring(L"w")));
    EXPECT_EQ("w", ReadFileBytes(wide));
    EXPECT_EQ("decoy", ReadFileBytes(decoy));

    ASSERT_TRUE(DeleteFileW(wide.c_str()));
    EXPECT_FALSE(FileExists(wide)) << "the decoy is not taken for the missing file";
    EXPECT_EQ(-1, FileSize(wide));
    EXPECT_EQ(-1, FileSize64(wide));
}

TEST(FileUtil, Conversions)
{
    EXPECT_EQ("", WideToAnsi(L""));
    EXPECT_EQ(L"", AnsiToWide(""));
    EXPECT_EQ("abc", WideToAnsi(L"abc"));
    EXPECT_EQ(L"abc", AnsiToWide("abc"));
    // Both conversions stop at the first NUL even when the string's length runs past it.
    EXPECT_EQ("ab", WideToAnsi(std::wstring(L"ab\0cd", 5))) << "cut at the first NUL";
    EXPECT_EQ(L"ab", AnsiToWide(std::string("ab\0cd", 5)));
    // The expected 0xFFE9 is the signed char -23 widened with its sign; ASCII maps straight
    // across. NarrowChar keeps the low byte, so 0x20AC gives 0xAC.
    EXPECT_EQ(wchar_t(0xFFE9), WidenChar('\xE9'));
    EXPECT_EQ(wchar_t(0x41), WidenChar('A'));
    EXPECT_EQ('\xAC', NarrowChar(wchar_t(0x20AC)));
    EXPECT_EQ('A', NarrowChar(L'A'));

    CTempFolder dir;
    const std::wstring path = dir.File(L"embedded-nul.bin");
    EXPECT_TRUE(WriteText(path, std::wstring(L"ab\0cd", 5)));
    EXPECT_EQ("ab", ReadFileBytes(path)) << "a wide text ends at its first NUL";
    EXPECT_TRUE(WriteText(WideToAnsi(path), std::string("ab\0cd", 5)));
    EXPECT_EQ(std::string("ab\0cd", 5), ReadFileBytes(path)) << "a narrow text is written whole";
    std::wstring text = L"stale";
    // A file that starts with NUL decodes to empty text, and ReadText still reports success.
    EXPECT_TRUE(WriteFileBytes(path, std::string("\0ab", 3)));
    EXPECT_TRUE(ReadText(path, text, 0, 0));
    EXPECT_EQ(L"", text) << "decoded up to its first NUL";
}

// Sysfs files report a size of 4096 and hold fewer bytes: the read comes back short.
TEST(FileUtil, ShortReadIsAFailureNotUninitialisedBytes)
{
    std::wstring path;
    int64_t reported = -1;
    // The first candidate whose reported size is positive and larger than what a plain read
    // returns is used; with none, the test is skipped.
    for (const wchar_t* candidate : {L"Z:\\sys\\kernel\\uevent_seqnum", L"Z:\\sys\\power\\state"}) {
        const int64_t n = FileSize64(candidate);
        const std::string real = ReadFileBytes(candidate);
        if (n > 0 && !real.empty() && static_cast<int64_t>(real.size()) < n) {
            path = candidate;
            reported = n;
            break;
        }
    }
    if (path.empty()) GTEST_SKIP() << "no file here whose read comes back shorter than its size";
    int size = 0;
    Buffer buf(ReadData(path, size));
    EXPECT_EQ(nullptr, buf.get()) << "a buffer of " << size << " bytes for a short read";
    EXPECT_EQ(reported, size) << "the size still tells the whole file";
    std::string text = "stale";
    EXPECT_FALSE(ReadText(WideToAnsi(path), text, 0, 0));
    EXPECT_TRUE(text.empty());
    // A range inside the reported size also fails on the short file.
    EXPECT_EQ(nullptr, Buffer(ReadDataRange(path, size, 1, 4000)).get());
}

TEST(FileUtil, FileBeyondFourGiB)
{
    CTempFolder dir;
    const std::wstring path = dir.File(L"sparse.bin");
    // This is 4 GiB plus 10 bytes, whose low 32 bits are 10, so a size query that truncated would
    // report 10.
    const LONGLONG size = (LONGLONG(4) << 30) + 10;
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    DWORD ignored = 0;
    // Marking the file sparse lets the size be set without writing 4 GiB. Its result is not
    // checked; a failure to set the end skips the test instead.
    DeviceIoControl(h, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &ignored, nullptr);
    LARGE_INTEGER end;
    end.QuadPart = size;
    // SetEndOfFile runs only if moving the pointer succeeded.
    const bool made = SetFilePointerEx(h, end, nullptr, FILE_BEGIN) && SetEndOfFile(h);
    CloseHandle(h);
    if (!made) GTEST_SKIP() << "this file system does not take a sparse file of 4 GiB";

    EXPECT_EQ(size, FileSize64(path));
    EXPECT_EQ(size, FileSize64(WideToAnsi(path)));
    EXPECT_EQ(-1, FileSize(path)) << "not the low 32 bits (10)";
    EXPECT_EQ(-1, FileSize(WideToAnsi(path)));
    int read = -7;
    // A range read of a file beyond int's range returns no buffer and sets the size to 0, not a
    // cut size.
    EXPECT_EQ(nullptr, Buffer(ReadDataRange(path, read, 0, 3)).get());
    EXPECT_EQ(0, read);
    EXPECT_TRUE(FileExists(path));
}

} // namespace
