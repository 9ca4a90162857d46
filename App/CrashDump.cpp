/*
 * Prepares everything a crash handler needs, then writes a minidump from the unhandled-exception
 * filter. Install records the executable's base name and the dump folder, loads DbgHelp, takes
 * MiniDumpWriteDump from it and sets the filter; at a crash the filter calls WriteDump on the
 * global instance, which builds a time-stamped name, creates the folders and writes the file, all
 * in fixed MAX_PATH buffers.
 */
#include "CrashDump.h"

#include "SystemLibrary.h"

#include <cwchar>

namespace {

// Bounded copy that always terminates; false when the text did not fit.
bool CopyText(wchar_t* dst, size_t dstChars, const wchar_t* src)
{
    if (dstChars == 0) return false;
    size_t n = 0;
    for (; src[n] && n + 1 < dstChars; ++n) dst[n] = src[n];
    dst[n] = 0;
    // True only when the whole source fitted: with dstChars 4 and "abcd", dst becomes "abc" and
    // src[3] is 'd', so false.
    return src[n] == 0;
}

// Creates every level of the folder; components of one character (a drive letter) are skipped.
void CreateFolderLevels(const wchar_t* folder)
{
    wchar_t path[MAX_PATH] = {};
    size_t len = 0;
    const wchar_t* p = folder;
    while (*p) {
        const wchar_t* start = p;
        while (*p && *p != L'\\') ++p;
        const size_t compLen = static_cast<size_t>(p - start);
        // Stops at the first component that would not fit with its terminator; the levels made so
        // far stay.
        if (len + compLen + 1 >= MAX_PATH) return;
        wmemcpy(path + len, start, compLen);
        len += compLen;
        path[len] = 0;
        // For C:\Dumps\Varn it tries C:, C:\Dumps and C:\Dumps\Varn; a failure, as for a folder
        // that exists already, is ignored and the file's creation decides later.
        if (compLen >= 2) CreateDirectoryW(path, nullptr);
        if (*p == L'\\') {
            path[len++] = L'\\';
            path[len] = 0;
            ++p;
        }
    }
}

#pragma pack(push, 4)
// Packed to 4 bytes, as the structure MiniDumpWriteDump reads as its exception parameter.
struct DumpExceptionInfo // MINIDUMP_EXCEPTION_INFORMATION
{
    DWORD ThreadId;
    EXCEPTION_POINTERS* ExceptionPointers;
    BOOL ClientPointers;
};
#pragma pack(pop)

} // namespace

CCrashDump::~CCrashDump()
{
    if (m_hDbgHelp) {
        FreeLibrary(m_hDbgHelp);
        m_hDbgHelp = nullptr;
    }
}

void CCrashDump::Install(const wchar_t* folder)
{
    if (m_bInstalled) return;

    wchar_t module[MAX_PATH] = {};
    const DWORD n = GetModuleFileNameW(nullptr, module, MAX_PATH);
    if (n > 0 && n < MAX_PATH) {
        const wchar_t* base = wcsrchr(module, L'\\');
        base = base ? base + 1 : module;
        CopyText(m_szExeName, MAX_PATH, base);
        // C:\App\Varn.exe gives Varn; the search runs on the base name only, so a dot in a folder
        // name is never taken.
        if (wchar_t* dot = wcsrchr(m_szExeName, L'.')) *dot = 0;
    }

    if (!folder) {
        CopyText(m_szDumpDir, MAX_PATH, L"%TEMP%");
    } else if (*folder) {
        if (!CopyText(m_szDumpDir, MAX_PATH, folder)) m_szDumpDir[0] = 0; // too long: own folder
    }
    // Reached when folder was empty or too long for the buffer.
    if (m_szDumpDir[0] == 0 && n > 0 && n < MAX_PATH) {
        // No folder given: the executable's own folder, without a trailing backslash.
        CopyText(m_szDumpDir, MAX_PATH, module);
        if (wchar_t* slash = wcsrchr(m_szDumpDir, L'\\')) *slash = 0;
    }
    m_nCsidl = -1;

    // Load DbgHelp now: a crashed process may not be able to load a library any more.
    m_hDbgHelp = LoadSystemLibrary(L"dbghelp.dll");
    // Without the entry point m_pfnWriteDump stays null and every WriteDump returns false.
    if (m_hDbgHelp)
        m_pfnWriteDump = reinterpret_cast<MiniDumpWriteDumpFn>(
            reinterpret_cast<void*>(GetProcAddress(m_hDbgHelp, "MiniDumpWriteDump")));

    SetUnhandledExceptionFilter(&CCrashDump::OnUnhandledException);
    m_bInstalled = true;
}

bool CCrashDump::BuildDumpFileName(const SYSTEMTIME& st, wchar_t* out, size_t outChars) const
{
    wchar_t folder[MAX_PATH] = {};
    const DWORD n = ExpandEnvironmentStringsW(m_szDumpDir, folder, MAX_PATH);
    // The returned count includes the terminator, so a count above MAX_PATH means the expansion
    // did not fit.
    if (n == 0 || n > MAX_PATH || folder[0] == 0) return false;
    if (!wcschr(folder, L'\\')) return false; // a bare name or a drive alone is no folder
    CreateFolderLevels(folder);

    // Drop one trailing backslash so the name never holds two in a row.
    size_t len = wcslen(folder);
    if (len > 0 && folder[len - 1] == L'\\') folder[len - 1] = 0;

    const int written = _snwprintf(out, outChars, L"%ls\\%ls_%d%02d%02d%02d%02d%02d.dmp", folder,
                                   m_szExeName, st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute,
                                   st.wSecond);
    // _snwprintf leaves no terminator when the text fills the buffer, and returns a negative count
    // when it does not fit.
    if (outChars > 0) out[outChars - 1] = 0;
    return written > 0 && static_cast<size_t>(written) < outChars;
}

bool CCrashDump::WriteDump(EXCEPTION_POINTERS* pExceptionInfo, wchar_t* fileName,
                           size_t fileNameChars) const
{
    if (!m_pfnWriteDump || !fileName || fileNameChars == 0) return false;
    fileName[0] = 0;
    SYSTEMTIME st;
    GetLocalTime(&st);
    if (!BuildDumpFileName(st, fileName, fileNameChars)) {
        fileName[0] = 0;
        return false;
    }
    // CREATE_ALWAYS: a second crash within the same second replaces the earlier dump.
    HANDLE hFile = CreateFileW(fileName, GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE) {
        fileName[0] = 0;
        return false;
    }
    DumpExceptionInfo info;
    info.ThreadId = GetCurrentThreadId();
    info.ExceptionPointers = pExceptionInfo;
    info.ClientPointers = FALSE;
    const BOOL ok = m_pfnWriteDump(GetCurrentProcess(), GetCurrentProcessId(), hFile, m_nDumpType,
                                   pExceptionInfo ? &info : nullptr, nullptr, nullptr);
    CloseHandle(hFile);
    return ok != FALSE;
}

LONG WINAPI CCrashDump::OnUnhandledException(EXCEPTION_POINTERS* pExceptionInfo)
{
    wchar_t fileName[MAX_PATH];
    g_crashDump.WriteDump(pExceptionInfo, fileName, MAX_PATH);
    // The dump's outcome is not checked; Windows goes on to its next handling in every case.
    return EXCEPTION_CONTINUE_SEARCH;
}
