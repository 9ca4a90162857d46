#pragma once
// Runs a program a test starts as a child process and waits for its end, bounded: a child still
// running when the bound has passed is terminated (it is the test's own), and counts as not ended.
#include <windows.h>

#include <string>

struct ChildEnd
{
    bool started = false;
    bool ended = false;       // within the bound
    DWORD exitCode = 0xFFFFFFFF;
};

// folder: the child's working folder, or nullptr for the test's own.
ChildEnd RunChildUntilEnd(const std::wstring& exe, const std::wstring& commandLine, const wchar_t* folder,
                          DWORD boundMs);
