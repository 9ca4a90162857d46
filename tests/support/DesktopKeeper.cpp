// Keeps Wine's desktop for a test run. Wine starts its desktop program (explorer.exe /desktop)
// from the first program that needs a window, handing it that program's output; a test program
// that starts it would then never be seen to end by ctest, which waits for its output to close.
// The run starts this program first, with its output elsewhere: it opens the desktop, writes the
// file named on its command line once the desktop is there, and stays (the desktop with it) until
// the run ends it.
#include <windows.h>

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2) return 2;
    if (!GetDesktopWindow()) return 3;
    HWND hWnd = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    if (!hWnd) return 4;
    HANDLE ready = CreateFileW(argv[1], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (ready == INVALID_HANDLE_VALUE) return 5;
    CloseHandle(ready);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    return 0;
}
