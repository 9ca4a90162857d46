/*
 * Resolves the program's per-user folder: the local application-data folder first, then the
 * temporary folder, each joined with the given name and created one level deep when missing.
 * fellBack records which of the two bases was used.
 */
#include "ProgramFolder.h"

#include <windows.h>
#include <shlobj.h>
#include <shlwapi.h>

namespace {

std::wstring LocalAppDataFolder()
{
    LPITEMIDLIST pidl = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_LOCAL_APPDATA, &pidl)) || !pidl) return {};
    wchar_t path[MAX_PATH] = {};
    const BOOL ok = SHGetPathFromIDListW(pidl, path);
    // The shell allocates the item list with the COM allocator, so it is freed here once the path
    // has been read, whatever the result.
    CoTaskMemFree(pidl);
    if (!ok || !path[0]) return {};
    return path;
}

std::wstring TempFolder()
{
    wchar_t path[MAX_PATH + 1] = {};
    const DWORD n = GetTempPathW(MAX_PATH + 1, path);
    if (n == 0 || n > MAX_PATH) return {};
    std::wstring s(path, n);
    while (!s.empty() && s.back() == L'\\') s.pop_back();
    return s;
}

// "base\name", created when missing; empty when it is not a folder afterwards.
std::wstring MakeFolder(const std::wstring& base, const wchar_t* name)
{
    if (base.empty()) return {};
    std::wstring folder = base + L"\\" + name;
    if (folder.size() >= MAX_PATH) return {};
    // CreateDirectoryW's result is not checked; the attribute test after it decides. A folder made
    // meanwhile by another process still counts, and a file with that name does not.
    if (!PathFileExistsW(folder.c_str())) CreateDirectoryW(folder.c_str(), nullptr);
    const DWORD attrs = GetFileAttributesW(folder.c_str());
    if (attrs == INVALID_FILE_ATTRIBUTES || !(attrs & FILE_ATTRIBUTE_DIRECTORY)) return {};
    return folder;
}

} // namespace

std::wstring FindProgramFolder(const wchar_t* name, bool* fellBack)
{
    if (fellBack) *fellBack = false;
    std::wstring folder = MakeFolder(LocalAppDataFolder(), name);
    if (!folder.empty()) return folder;
    if (fellBack) *fellBack = true;
    return MakeFolder(TempFolder(), name);
}
