#pragma once
// Whether the program is registered to start with Windows (read only; nothing writes it).
#include <windows.h>

// TRUE when the value "Kestrune" under the Run key of the current user, else of the machine
// (64-bit view), names this program's executable.
BOOL IsAutoRunEnabled();
// Compares one Run value with a program path: a quoted path followed by arguments yields the
// text between the quotes; an unquoted value is compared whole, without regard to letter case.
BOOL RunValueNamesPath(const wchar_t* value, const wchar_t* path);
