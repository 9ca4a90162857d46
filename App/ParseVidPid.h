#pragma once
// Reads the USB vendor and product id from a device-interface path such as
// "\\?\HID#VID_1397&PID_1220#7&2b1f...#{4d1e55b2-...}".
#include <windows.h>

// TRUE when the path holds "#VID_" (any letter case) followed by four hexadecimal digits, and
// the four characters that begin nine characters after the first vendor digit are hexadecimal
// digits too ("&PID_" stands between them in a path of the usual form). The outputs are written
// only on success. A NULL or short path gives FALSE; nothing past its end is read.
BOOL ParseVidPid(const wchar_t* path, WORD* vendor, WORD* product);
