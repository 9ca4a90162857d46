#include "SystemLibrary.h"

#include <cwchar>

HMODULE LoadSystemLibrary(const wchar_t* name)
{
    if (!name || !*name || wcschr(name, L'\\') || wcschr(name, L'/')) return nullptr;
    wchar_t path[MAX_PATH];
    const UINT len = GetSystemDirectoryW(path, MAX_PATH);
    if (len == 0 || len >= MAX_PATH) return nullptr;
    const size_t nameLen = wcslen(name);
    if (len + 1 + nameLen >= MAX_PATH) return nullptr;
    path[len] = L'\\';
    wmemcpy(path + len + 1, name, nameLen + 1);
    // A full path is loaded from that file alone; the altered search path makes the library's
    // own dependencies resolve from its folder as well.
    return LoadLibraryExW(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

FARPROC GetUser32Proc(const char* name)
{
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    return user32 && name ? GetProcAddress(user32, name) : nullptr;
}
