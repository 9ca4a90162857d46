#pragma once
// A picture of a host window as it draws itself, with the tip window (when one is shown) where
// it stands on the screen, over a plain backdrop. Taken from the windows' own pixels, so other
// windows on the display cannot spoil it.
#include "SHostWnd.h"

#include <string>

// Saves the picture as "<name>.png" in the test program's screenshots folder and prints its path
// to the log; the path, or "" on failure.
std::wstring SaveDialogShot(SOUI::SHostWnd& dlg, const std::wstring& name);
// The colour (0xRRGGBB) the picture has at a point of the dialog (its client coordinates).
DWORD ShotColourAt(SOUI::SHostWnd& dlg, int x, int y);
