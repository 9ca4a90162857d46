/*
 * Pumps at most one message per 10 ms pass until the time is up, and hands a quit request back to
 * the main loop.
 */
#include "MessagePump.h"

bool WaitWithMessagePump(DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    do {
        MSG msg;
        if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(msg.wParam));
                return false;
            }
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(10);
    } while (GetTickCount() - start < timeoutMs);
    return true;
}
