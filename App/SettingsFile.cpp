// The one place where SimpleIni's member definitions are compiled; every user of the settings
// document links against this instantiation.
#define SI_IMPLEMENTATION
#include "SettingsFile.h"

#include <windows.h>

#include <vector>

// Instantiates all members of the wide-character, case-insensitive template that CSimpleIniW
// names, so they are compiled once here with SI_IMPLEMENTATION defined.
template class CSimpleIniTempl<wchar_t, SI_NoCase<wchar_t>, SI_ConvertW<wchar_t>>;

namespace {

// Owns one Win32 file handle and closes it when the scope ends; INVALID_HANDLE_VALUE, which
// CreateFileW returns on failure, marks "none". Copies are deleted so the handle is closed only
// once.
class CFileHandle
{
public:
    explicit CFileHandle(HANDLE h) : m_h(h) {}
    ~CFileHandle() { Close(); }
    CFileHandle(const CFileHandle&) = delete;
    CFileHandle& operator=(const CFileHandle&) = delete;
    bool IsValid() const { return m_h != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return m_h; }
    // Marks the handle as gone before returning, so the destructor never closes it twice; the
    // result lets a failed close count as a failed save.
    bool Close()
    {
        if (m_h == INVALID_HANDLE_VALUE) return true;
        const BOOL ok = CloseHandle(m_h);
        m_h = INVALID_HANDLE_VALUE;
        return ok != FALSE;
    }

private:
    HANDLE m_h;
};

// Settings files are a few hundred bytes; anything far larger is not ours.
const LONGLONG kMaxSettingsSize = 1 << 20;

} // namespace

// Reset empties whatever the document held, so a reused document starts blank before its flags are
// set.
void PrepareSettingsDocument(CSettingsIni& ini)
{
    ini.Reset();
    ini.SetUnicode(true);
    ini.SetMultiKey(false);
    ini.SetMultiLine(false);
    ini.SetSpaces(true);
}

// An empty path or a missing file or folder gives Missing; any other open error, a size over 1
// MiB, a short read or a parse failure gives Unreadable.
SettingsFileState LoadSettingsFile(CSettingsIni& ini, const std::wstring& path)
{
    if (path.empty()) return SettingsFileState::Missing;
    // Other processes may read and write the file meanwhile, so a file held open elsewhere still
    // loads.
    CFileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsValid()) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? SettingsFileState::Missing
                                                                              : SettingsFileState::Unreadable;
    }
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file.Get(), &size) || size.QuadPart < 0 || size.QuadPart > kMaxSettingsSize)
        return SettingsFileState::Unreadable;
    // A zero-byte file is Loaded and leaves ini as it was.
    if (size.QuadPart == 0) return SettingsFileState::Loaded;
    // The 1 MiB cap keeps the size within a DWORD for ReadFile; the buffer has one extra zero byte
    // after the data.
    std::vector<char> data(static_cast<size_t>(size.QuadPart) + 1, 0);
    DWORD read = 0;
    if (!ReadFile(file.Get(), data.data(), static_cast<DWORD>(size.QuadPart), &read, nullptr) ||
        read != static_cast<DWORD>(size.QuadPart))
        return SettingsFileState::Unreadable;
    // SimpleIni converts the whole text before it parses, so a text it cannot convert leaves
    // the document as it was.
    return ini.LoadData(data.data(), read) >= 0 ? SettingsFileState::Loaded : SettingsFileState::Unreadable;
}

// The document is written into memory first, so a failing Save touches no file at all.
bool SaveSettingsFile(const CSettingsIni& ini, const std::wstring& path)
{
    if (path.empty()) return false;
    std::string content;
    if (ini.Save(content, true) < 0) return false;

    // For example, "config.ini" is first written as "config.ini.tmp"; CREATE_ALWAYS overwrites any
    // earlier leftover.
    const std::wstring temp = path + L".tmp";
    {
        CFileHandle file(CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.IsValid()) return false;
        DWORD written = 0;
        // Success needs every byte written and flushed; for example, 300 of 412 bytes written
        // counts as failure.
        const bool ok = WriteFile(file.Get(), content.data(), static_cast<DWORD>(content.size()),
                                  &written, nullptr) &&
                        written == content.size() && FlushFileBuffers(file.Get());
        // The temporary file is closed before the move because it was opened without sharing,
        // which would make the rename fail.
        if (!file.Close() || !ok) {
            DeleteFileW(temp.c_str());
            return false;
        }
    }
    // The rename replaces the old file in one step; write-through returns only after the move is
    // on disk.
    if (!MoveFileExW(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFileW(temp.c_str());
        return false;
    }
    return true;
}

bool SaveSettingsValue(const std::wstring& path, const wchar_t* section, const wchar_t* key, long value)
{
    CSettingsIni onDisk;
    PrepareSettingsDocument(onDisk);
    // Only Unreadable stops the save; a Missing file is created holding just this one value.
    if (LoadSettingsFile(onDisk, path) == SettingsFileState::Unreadable) return false;
    onDisk.SetLongValue(section, key, value);
    return SaveSettingsFile(onDisk, path);
}
