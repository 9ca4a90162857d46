#pragma once
// What the screen shows in a rectangle, read back with the layered windows on it.
#include <windows.h>

#include <functional>
#include <vector>

// The pixels of rc (0x00RRGGBB in the low bytes, top-down, the high byte as the screen left it).
// With pBitmap, the bitmap they were copied into is handed over too (the caller deletes it).
bool CaptureScreenRect(const RECT& rc, std::vector<DWORD>& pixels, HBITMAP* pBitmap = nullptr);

// What a window has drawn reaches the screen through the X server, which serves the window's and
// the reader's connections in its own order. Reads rc again, every 50 ms, until shown accepts the
// pixels or boundMs passes; pixels (and *pBitmap) hold the last read.
struct ScreenRead
{
    bool captured = false; // the last read succeeded
    bool shown = false;    // shown accepted it
    int reads = 0;
};
ScreenRead ReadScreenUntil(const RECT& rc, const std::function<bool(const std::vector<DWORD>&)>& shown, DWORD boundMs,
                           std::vector<DWORD>& pixels, HBITMAP* pBitmap = nullptr);
