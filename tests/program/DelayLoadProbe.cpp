// A program that runs into a failed delay load on purpose, as the shipped program would with a
// system DLL or an entry point missing: "dll" calls into a DLL that does not exist, "entry" calls
// a function that hid.dll does not export. It links the program's own DLL-loading code.
#include "DelayLoad.h"

#include <windows.h>

#include <cwchar>

extern "C" {
void WINAPI VarnholdAbsentCall(); // varnhold-absent.dll, which does not exist
void WINAPI HidD_VarnholdAbsentCall(); // hid.dll, which exists without it
}

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR cmdLine, int)
{
    RestrictDllSearchToSystemFolder();
    if (wcsstr(cmdLine, L"dll")) VarnholdAbsentCall();
    else if (wcsstr(cmdLine, L"entry")) HidD_VarnholdAbsentCall();
    return 0; // only without an argument: nothing was called
}
