/*
 * Writes a render target's pixels to PNG files in a screenshots folder beside the running
 * executable, and formats paths for the test log. Save copies the pixels, wraps the copy in a GDI+
 * bitmap and encodes it, then prints the path through ForLog.
 */
#include "ShotFile.h"

#include <windows.h>
#include <gdiplus.h>

#include <cstdio>
#include <vector>

namespace ShotFile {

std::wstring Folder()
{
    wchar_t exe[MAX_PATH] = {};
    DWORD n = GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring dir(exe, n);
    size_t slash = dir.find_last_of(L"\\/");
    // With no separator in the module path the folder falls back to the relative ".". The result
    // of CreateDirectoryW is ignored, so a folder that already exists does no harm.
    dir = (slash == std::wstring::npos ? std::wstring(L".") : dir.substr(0, slash)) + L"\\screenshots";
    CreateDirectoryW(dir.c_str(), nullptr);
    return dir;
}

std::string ForLog(const std::wstring& path)
{
    std::string narrow;
    for (wchar_t c : path) narrow += c < 0x80 ? static_cast<char>(c) : '?';
    // For example "Z:\a\b.png" loses its first two characters and its backslashes, and is logged
    // as "/a/b.png (Z:\a\b.png)"; characters at or above 0x80 were already turned into '?'.
    if (narrow.size() > 2 && (narrow[0] == 'Z' || narrow[0] == 'z') && narrow[1] == ':')
    {
        std::string unixPath = narrow.substr(2);
        for (char& c : unixPath)
            if (c == '\\') c = '/';
        return unixPath + " (" + narrow + ")";
    }
    return narrow;
}

std::wstring Save(SOUI::IRenderTarget* pRT, const std::wstring& name)
{
    if (!pRT) return std::wstring();
    SIZE sz = pRT->GetSize();
    if (sz.cx <= 0 || sz.cy <= 0 || !pRT->GetBits()) return std::wstring();
    // The product is taken in size_t so that a large target cannot overflow int; the bitmap below
    // reads this copy with a stride of four bytes per pixel.
    std::vector<DWORD> copy(pRT->GetBits(), pRT->GetBits() + static_cast<size_t>(sz.cx) * sz.cy);
    const std::wstring file = Folder() + L"\\" + name + L".png";
    // PNG encoder {557CF406-1A04-11D3-9A73-0000F81EF32E}.
    const CLSID png = {0x557cf406, 0x1a04, 0x11d3, {0x9a, 0x73, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
    bool saved;
    {
        Gdiplus::Bitmap bitmap(sz.cx, sz.cy, sz.cx * 4, PixelFormat32bppPARGB, reinterpret_cast<BYTE*>(copy.data()));
        saved = bitmap.Save(file.c_str(), &png, nullptr) == Gdiplus::Ok;
    }
    if (!saved) return std::wstring();
    printf("Screenshot: %s\n", ForLog(file).c_str());
    fflush(stdout);
    return file;
}

} // namespace ShotFile
