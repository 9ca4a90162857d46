#pragma once
// The program's DLL loading. Only KnownDLLs, which Windows always takes from its own folder, stand
// in the program's import table; every other system DLL (hid.dll, gdiplus.dll) is delay-loaded
// (cmake/DelayImport.cmake), so nothing is loaded from the program's folder before the search has
// been restricted. This file makes every later load come from the system folder, loads each
// delay-loaded DLL by its full system path, and ends the program with a message when a delay
// load fails (a missing DLL or entry point) instead of raising an exception nobody handles.
//
// Linking this file in (any call below does it) also installs the delay-load hooks, and
// restricts the search before every other static initialiser of the program runs.

// SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32) where Windows offers it (looked up at
// run time); otherwise SetDllDirectoryW(L""), which takes the current directory out of the search.
// True when the search is restricted to the system folder. Calling it again does no harm.
bool RestrictDllSearchToSystemFolder();
