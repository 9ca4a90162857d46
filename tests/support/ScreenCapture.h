#pragma once
// What the screen shows in a rectangle, read back with the layered windows on it.
#include <windows.h>

#include <vector>

// The pixels of rc (0x00RRGGBB in the low bytes, top-down, the high byte as the screen left it).
// With pBitmap, the bitmap they were copied into is handed over too (the caller deletes it).
bool CaptureScreenRect(const RECT& rc, std::vector<DWORD>& pixels, HBITMAP* pBitmap = nullptr);
