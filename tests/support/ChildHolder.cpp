// A program that stays until it is ended, for the check that the programs a test starts end with
// the test. "hold" waits (bounded) and exits; "start EVENT FILE" starts a "hold" of its own through
// CChildProcess, as a test does, writes that program's process id to FILE, sets the named event
// EVENT and then holds as well; when it cannot start its program it writes to FILE which call
// failed and with which error, and ends with code 2.
#include "ChildProcess.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

// Only a program that nobody ends waits this long.
const DWORD kHoldBound = 600000;

int Hold()
{
    HANDLE never = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    WaitForSingleObject(never, kHoldBound);
    CloseHandle(never);
    return 0;
}

int StartAndHold(const wchar_t* eventName, const wchar_t* pidFile)
{
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    CChildProcess child;
    const bool started = child.Start(self, L"\"" + std::wstring(self) + L"\" hold");
    FILE* f = _wfopen(pidFile, L"wb");
    if (!f) return 3;
    if (started) fprintf(f, "%lu", static_cast<unsigned long>(child.Id()));
    else fprintf(f, "%s", child.StartFailure().c_str());
    fclose(f);
    if (!started) return 2;
    HANDLE ready = OpenEventW(EVENT_MODIFY_STATE, FALSE, eventName);
    if (!ready) return 4;
    SetEvent(ready);
    CloseHandle(ready);
    return Hold();
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc == 2 && wcscmp(argv[1], L"hold") == 0) return Hold();
    if (argc == 4 && wcscmp(argv[1], L"start") == 0) return StartAndHold(argv[2], argv[3]);
    fprintf(stderr, "usage: ChildHolder hold | ChildHolder start EVENT FILE\n");
    return 1;
}
