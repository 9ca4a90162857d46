/*
 * Tells whether Windows starts this program at logon: ReadRunValue fetches one named value under
 * the Run key, RunValueNamesPath strips a quoted path out of it and compares it with the running
 * executable's path, and IsAutoRunEnabled tries the current user before the machine.
 */
#include "AutoRun.h"

#include <string>

namespace {

const wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const wchar_t kValueName[] = L"Kestrune";

// Reads the value as text; always terminated, never longer than the buffer.
bool ReadRunValue(HKEY root, std::wstring& out)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, kRunKey, 0, KEY_READ | KEY_WOW64_64KEY, &key) != ERROR_SUCCESS) return false;
    wchar_t buf[MAX_PATH + 1] = {};
    // A value longer than MAX_PATH characters makes the query fail, so such a value reads as
    // absent.
    DWORD bytes = MAX_PATH * sizeof(wchar_t); // one character kept back for the terminator
    const LONG rc = RegQueryValueExW(key, kValueName, nullptr, nullptr, reinterpret_cast<BYTE*>(buf), &bytes);
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS) return false;
    buf[MAX_PATH] = 0;
    const size_t chars = bytes / sizeof(wchar_t);
    if (chars <= MAX_PATH) buf[chars] = 0;
    out = buf; // up to the first 0 character
    return true;
}

} // namespace

BOOL RunValueNamesPath(const wchar_t* value, const wchar_t* path)
{
    if (!value || !path) return FALSE;
    std::wstring text = value;
    const size_t last = text.rfind(L'"');
    // For "C:\A\b.exe" /min the last quote (index 11) and all after it go, then the opening quote
    // is dropped, leaving C:\A\b.exe.
    if (last != std::wstring::npos && last >= 2) text.erase(last);
    const size_t first = text.find(L'"');
    if (!text.empty() && first != std::wstring::npos) text.erase(0, first + 1);
    return _wcsicmp(text.c_str(), path) == 0;
}

BOOL IsAutoRunEnabled()
{
    wchar_t own[MAX_PATH + 1] = {};
    const DWORD n = GetModuleFileNameW(nullptr, own, MAX_PATH);
    // A path of MAX_PATH characters or more may be cut short, so it is never compared.
    if (n == 0 || n >= MAX_PATH) return FALSE;
    std::wstring value;
    if (ReadRunValue(HKEY_CURRENT_USER, value) && RunValueNamesPath(value.c_str(), own)) return TRUE;
    if (ReadRunValue(HKEY_LOCAL_MACHINE, value) && RunValueNamesPath(value.c_str(), own)) return TRUE;
    return FALSE;
}
