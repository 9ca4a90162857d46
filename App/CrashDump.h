#pragma once
// Writes a full-memory minidump of the process when an exception reaches the top of any thread.
// Everything the filter needs (DbgHelp and its entry point, the names) is prepared when the
// filter is installed; the filter itself loads nothing and shows nothing.
#include <windows.h>

class CCrashDump
{
public:
    static constexpr int kFullMemoryDump = 2; // MiniDumpWithFullMemory

    constexpr CCrashDump()
        : m_szExeName{}, m_szDumpDir{}, m_nCsidl(-1), m_bInstalled(false), m_hDbgHelp(nullptr),
          m_nDumpType(kFullMemoryDump), m_pfnWriteDump(nullptr)
    {
    }
    ~CCrashDump();
    CCrashDump(const CCrashDump&) = delete;
    CCrashDump& operator=(const CCrashDump&) = delete;

    // Installs the process's unhandled-exception filter once; later calls change nothing.
    // folder: where dumps go (may hold environment references such as %TEMP%, expanded at the
    // time of a crash); null means "%TEMP%", empty means the executable's own folder.
    void Install(const wchar_t* folder);
    bool IsInstalled() const { return m_bInstalled; }

    // The filter: writes the dump when it can and always lets Windows continue its own handling.
    static LONG WINAPI OnUnhandledException(EXCEPTION_POINTERS* pExceptionInfo);

    // Writes one dump for the given exception into the configured folder and puts the file's
    // name into fileName (empty on failure). Allocates nothing on the heap and touches no UI.
    bool WriteDump(EXCEPTION_POINTERS* pExceptionInfo, wchar_t* fileName, size_t fileNameChars) const;
    // Builds the dump file name for the given local time into out (at most outChars characters).
    bool BuildDumpFileName(const SYSTEMTIME& st, wchar_t* out, size_t outChars) const;

    wchar_t m_szExeName[MAX_PATH];
    wchar_t m_szDumpDir[MAX_PATH];
    int m_nCsidl;
    bool m_bInstalled;
    HMODULE m_hDbgHelp;
    int m_nDumpType; // full memory; only tests ask for less

private:
    typedef BOOL(WINAPI* MiniDumpWriteDumpFn)(HANDLE, DWORD, HANDLE, int, void*, void*, void*);
    MiniDumpWriteDumpFn m_pfnWriteDump;
};

// One of the start-up globals (StartupGlobals.cpp).
extern CCrashDump g_crashDump;
