#pragma once
// Bounded waits of the tests that run against the simulated device: a wait that gets nothing fails
// the test instead of hanging it.
#include "HidBase.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <functional>
#include <thread>

// A bound that only keeps a test that went wrong from waiting for ever.
constexpr DWORD kHangBoundMs = 60000;

// Polls pred until it holds or boundMs have passed; pred's last value.
inline bool WaitUntil(const std::function<bool()>& pred, DWORD boundMs = kHangBoundMs)
{
    const DWORD start = GetTickCount();
    while (!pred()) {
        if (GetTickCount() - start >= boundMs) return pred();
        Sleep(5);
    }
    return true;
}

// CHidBase::Read, bounded: a read that gets nothing by then is released and fails the test instead
// of hanging it (the object then reads no more until it is opened again).
inline BOOL ReadWithin(CHidBase& hid, BYTE** payload, DWORD boundMs = kHangBoundMs)
{
    HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::atomic<bool> released{false};
    std::thread guard([&] {
        if (WaitForSingleObject(done, boundMs) == WAIT_OBJECT_0) return;
        released = true;
        hid.CancelRead();
    });
    const BOOL ok = hid.Read(payload);
    SetEvent(done);
    guard.join();
    CloseHandle(done);
    if (!released) return ok;
    ADD_FAILURE() << "no report within " << boundMs << " ms";
    return FALSE;
}
