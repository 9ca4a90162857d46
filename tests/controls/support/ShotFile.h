#pragma once
// Screenshots of rendered pixels, saved as PNG files under the test program's own folder.
#include "IRenderTarget.h"

#include <string>

namespace ShotFile {

// The folder "screenshots" beside the running test program (created when missing).
std::wstring Folder();

// Saves the render target's pixels (premultiplied BGRA) as "<Folder()>\<name>.png" and prints
// the file's path to the test log. Returns the path, or an empty text when it could not be saved.
std::wstring Save(SOUI::IRenderTarget* pRT, const std::wstring& name);

// A Windows path as the log shows it: its Unix form first when it lies on Wine's root drive.
std::string ForLog(const std::wstring& path);

} // namespace ShotFile
