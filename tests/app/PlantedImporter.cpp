// The control of the planting test: a program that names hid.dll and gdiplus.dll in its import
// table, as the shipped program once did. Started beside the planted DLLs, it loads them.
#include <windows.h>
#include <gdiplus.h>
extern "C" {
#include <hidsdi.h>
}

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR cmdLine, int)
{
    // Never called (the planted DLLs have no such functions); only imported.
    if (cmdLine && lstrcmpW(cmdLine, L"--call") == 0) {
        GUID guid;
        HidD_GetHidGuid(&guid);
        ULONG_PTR token = 0;
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&token, &input, nullptr);
    }
    return 0;
}
