#pragma once
// What a long-running process holds, counted from inside it: kernel handles, GDI and USER
// objects, private bytes and threads. The soak samples it to find leaks.
//
// Windows answers every figure through its own calls (GetProcessHandleCount, GetGuiResources,
// GetProcessMemoryInfo). Wine answers the first two with nothing and counts no private bytes, so
// there the figures come from the process's own view instead: its kernel, GDI and USER handle
// tables probed one slot at a time, and the committed private pages of its address space. Each
// figure says where it came from.
#include <windows.h>

#include <string>
#include <vector>

struct ProcessCounts
{
    long handles = -1;      // kernel handles
    long gdiObjects = -1;   // GDI objects
    long userObjects = -1;  // USER objects: windows, menus, icons and cursors
    long long privateBytes = -1;
    long threads = -1;
    // How each figure was taken, e.g. "handles:probed gui:probed private:committed".
    std::string sources;
};

// Samples the calling process.
ProcessCounts SampleProcessCounts();

// The same figures, each counted by the fallback alone (for tests of the fallbacks on Windows).
long CountOwnHandles();
long CountOwnGdiObjects();
long CountOwnUserObjects();
long long CountCommittedPrivateBytes();
long CountOwnThreads();

// One kernel handle of the process: its value and what it is ("Event", "File: \\Device\\...").
struct OwnHandle
{
    ULONG_PTR value = 0;
    std::wstring what;
};

// The process's kernel handles, for telling which ones a leak left.
std::vector<OwnHandle> ListOwnHandles();
