/*
 * Gives tests a fresh temporary folder and whole-file byte reads and writes. The constructor
 * creates a folder under the temp path, named from the process id and a per-process counter, and
 * the destructor passes its path to RemoveTree. RemoveTree deletes files and subfolders depth
 * first before removing each folder itself.
 */
#include "TempFolder.h"

#include <windows.h>

#include <cstdio>
#include <fstream>
#include <iterator>

namespace {
void RemoveTree(const std::wstring& path)
{
    WIN32_FIND_DATAW fd;
    // The pattern lists every entry, including "." and "..", which are skipped below because
    // recursing into them would walk up the tree or loop.
    HANDLE h = FindFirstFileW((path + L"\\*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = fd.cFileName;
            if (name == L"." || name == L"..") continue;
            const std::wstring child = path + L"\\" + name;
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(child);
            else
                DeleteFileW(child.c_str());
        } while (FindNextFileW(h, &fd));
        FindClose(h);
    }
    RemoveDirectoryW(path.c_str());
}
} // namespace

CTempFolder::CTempFolder()
{
    wchar_t base[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH + 1, base);
    // The counter separates folders made in one process, and the process id separates test
    // processes that run at once.
    static unsigned counter = 0;
    wchar_t name[64];
    swprintf(name, 64, L"varnhold-test-%lu-%u", GetCurrentProcessId(), ++counter);
    m_path = std::wstring(base) + name;
    CreateDirectoryW(m_path.c_str(), nullptr);
}

CTempFolder::~CTempFolder()
{
    RemoveTree(m_path);
}

std::string ReadFileBytes(const std::wstring& path)
{
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    // A missing or unopenable file reads as empty, just as an empty file does.
    if (h == INVALID_HANDLE_VALUE) return {};
    std::string out;
    char buf[4096];
    DWORD n = 0;
    while (ReadFile(h, buf, sizeof(buf), &n, nullptr) && n > 0) out.append(buf, n);
    CloseHandle(h);
    return out;
}

bool WriteFileBytes(const std::wstring& path, const std::string& bytes)
{
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    DWORD n = 0;
    // A short write counts as a failure even when WriteFile itself succeeds.
    const bool ok = WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr) && n == bytes.size();
    CloseHandle(h);
    return ok;
}
