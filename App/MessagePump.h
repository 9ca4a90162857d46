#pragma once
// Waiting on the UI thread while its messages keep flowing.
#include <windows.h>

// Dispatches the thread's messages, one at a time with 10 ms pauses, until timeoutMs have
// passed. A quit request taken off the queue is posted again for the main message loop and ends
// the wait early: the result is then false.
bool WaitWithMessagePump(DWORD timeoutMs = 2000);
