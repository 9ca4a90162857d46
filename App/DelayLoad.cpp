#include "DelayLoad.h"

#include "SystemLibrary.h"

#include <windows.h>
#include <delayimp.h>

#include <cwchar>

#ifndef LOAD_LIBRARY_SEARCH_SYSTEM32
#define LOAD_LIBRARY_SEARCH_SYSTEM32 0x00000800
#endif

namespace {

const wchar_t kTitle[] = L"Varnhold";

// What a failed delay load lacks: the DLL, or one of its entry points (by name or number).
struct DelayLoadFailure
{
    const char* dll;
    const char* entry;
    unsigned long ordinal;
};

// The narrow name the loader gives, as a wide string (DLL and entry names are ASCII).
void Widen(const char* in, wchar_t* out, int size)
{
    int i = 0;
    for (; in && in[i] && i < size - 1; ++i) out[i] = static_cast<unsigned char>(in[i]);
    out[i] = 0;
}

void FormatDelayLoadFailure(const DelayLoadFailure& failure, wchar_t* text, int size)
{
    if (!text || size <= 0) return;
    wchar_t dll[MAX_PATH];
    Widen(failure.dll ? failure.dll : "?", dll, MAX_PATH);
    if (failure.entry) {
        wchar_t entry[256];
        Widen(failure.entry, entry, 256);
        _snwprintf(text, size, L"Varnhold cannot go on: the Windows system library %ls has no function %ls.", dll,
                   entry);
    } else if (failure.ordinal) {
        _snwprintf(text, size, L"Varnhold cannot go on: the Windows system library %ls has no function #%lu.", dll,
                   failure.ordinal);
    } else {
        _snwprintf(text, size, L"Varnhold cannot go on: the Windows system library %ls could not be loaded "
                               L"from the system folder.", dll);
    }
    text[size - 1] = 0;
}

// Shows what is missing, then ends the process: the call that needed the DLL cannot be made, and
// there is no way back into the program from the loader's hook.
[[noreturn]] void FailAndExit(const DelayLoadFailure& failure, UINT exitCode)
{
    wchar_t text[512];
    FormatDelayLoadFailure(failure, text, 512);
    MessageBoxW(nullptr, text, kTitle, MB_OK | MB_ICONERROR | MB_TASKMODAL | MB_SETFOREGROUND);
    TerminateProcess(GetCurrentProcess(), exitCode);
    ExitProcess(exitCode); // not reached
}

DelayLoadFailure FailureOf(PDelayLoadInfo info, bool entryMissing)
{
    DelayLoadFailure failure = {info->szDll, nullptr, 0};
    if (entryMissing) {
        if (info->dlp.fImportByName) failure.entry = info->dlp.szProcName;
        else failure.ordinal = info->dlp.dwOrdinal;
    }
    return failure;
}

// Every delay-loaded DLL is a system DLL: load it from the system folder by its full path, never
// by a search that could find a file of the same name elsewhere.
FARPROC WINAPI OnDelayLoadNotify(unsigned notify, PDelayLoadInfo info)
{
    if (notify != dliNotePreLoadLibrary || !info || !info->szDll) return nullptr;
    wchar_t name[MAX_PATH];
    Widen(info->szDll, name, MAX_PATH);
    HMODULE module = LoadSystemLibrary(name);
    if (!module) FailAndExit(FailureOf(info, false), ERROR_MOD_NOT_FOUND);
    return reinterpret_cast<FARPROC>(module);
}

FARPROC WINAPI OnDelayLoadFailure(unsigned notify, PDelayLoadInfo info)
{
    if (!info) return nullptr;
    if (notify == dliFailLoadLib) FailAndExit(FailureOf(info, false), ERROR_MOD_NOT_FOUND);
    if (notify == dliFailGetProc) FailAndExit(FailureOf(info, true), ERROR_PROC_NOT_FOUND);
    return nullptr;
}

// Before every static initialiser without a priority, that is before any code of the program.
__attribute__((constructor(101))) void RestrictEarly()
{
    RestrictDllSearchToSystemFolder();
}

} // namespace

extern "C" {
PfnDliHook __pfnDliNotifyHook2 = OnDelayLoadNotify;
PfnDliHook __pfnDliFailureHook2 = OnDelayLoadFailure;
}

bool RestrictDllSearchToSystemFolder()
{
    typedef BOOL(WINAPI * SetDefaultDllDirectoriesFn)(DWORD);
    HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    auto setDefault = kernel ? reinterpret_cast<SetDefaultDllDirectoriesFn>(
                                   reinterpret_cast<void*>(GetProcAddress(kernel, "SetDefaultDllDirectories")))
                             : nullptr;
    if (setDefault && setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32)) return true;
    SetDllDirectoryW(L"");
    return false;
}
