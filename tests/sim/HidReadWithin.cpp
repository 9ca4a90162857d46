/*
 * Reads on the caller's thread while a watchdog waits on a manual-reset event; once the bound
 * passes, it cancels the read, and the result counts as failed.
 */
#include "HidReadWithin.h"

#include <atomic>
#include <thread>

BOOL HidReadWithin(CHidBase& hid, BYTE** ppData, DWORD boundMs)
{
    HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!done) return FALSE;
    std::atomic<bool> released{false};
    std::thread watchdog([&] {
        if (WaitForSingleObject(done, boundMs) == WAIT_OBJECT_0) return;
        released = true;
        hid.CancelRead();
    });
    const BOOL read = hid.Read(ppData);
    SetEvent(done);
    watchdog.join();
    CloseHandle(done);
    return read && !released;
}
