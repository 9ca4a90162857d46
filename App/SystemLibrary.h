#pragma once
// Loading a Windows DLL at run time from the system folder only, never from the program's own
// folder or the current directory, so that a DLL planted beside the program is never picked up.
#include <windows.h>

// Loads System32\<name> by its full path. Returns NULL when the library is not there.
HMODULE LoadSystemLibrary(const wchar_t* name);

// A function of user32 that not every Windows version has, looked up at run time (user32 is
// mapped into every GUI process, so nothing is loaded). Returns NULL when it is absent.
FARPROC GetUser32Proc(const char* name);
