#include "WindowShot.h"

#include "App.h"
#include "MainDlg.h"
#include "ScreenCapture.h"

#include <gdiplus.h>

#include <cstdio>
#include <vector>

namespace {

const DWORD kCaptionColour = 0x4a55a1, kBodyColour = 0x494A49;
const DWORD kShownBoundMs = 60000; // for the screen to show what the window drew

struct Shot
{
    int cx = 0, cy = 0;
    std::vector<DWORD> pixels; // 0x00RRGGBB, top-down
    DWORD At(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= cx || y >= cy || pixels.size() < size_t(cx) * cy) return 0xFFFFFFFF; // also: no read
        return pixels[size_t(y) * cx + x] & 0xFFFFFF;
    }
};

bool SavePng(HBITMAP bmp, const std::wstring& file)
{
    const CLSID pngEncoder = {0x557cf406, 0x1a04, 0x11d3, {0x9a, 0x73, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
    Gdiplus::Bitmap bitmap(bmp, nullptr);
    return bitmap.Save(file.c_str(), &pngEncoder, nullptr) == Gdiplus::Ok;
}

std::string Narrow(const std::wstring& w)
{
    std::string s;
    for (wchar_t c : w) s += static_cast<char>(c < 128 ? c : '?');
    return s;
}

// Close enough to the expected colour (anti-aliasing, colour depth).
bool Near(DWORD got, DWORD want)
{
    for (int shift = 0; shift < 24; shift += 8) {
        const int a = (got >> shift) & 0xFF, b = (want >> shift) & 0xFF;
        if (a - b > 6 || b - a > 6) return false;
    }
    return true;
}

int ScaleToPixelsForShot(int v, int scale)
{
    return (v * scale + 50) / 100;
}

std::string Hex(DWORD v)
{
    char buf[16];
    snprintf(buf, sizeof(buf), "#%06lx", static_cast<unsigned long>(v & 0xFFFFFF));
    return buf;
}

} // namespace

void CheckMainWindowShot(CScenarioHost& host, int scale, bool english, const std::wstring& file)
{
    HWND main = host.MainWindow();
    RECT wnd = {};
    GetWindowRect(main, &wnd);
    const std::string tag = (english ? "en/" : "cn/") + std::to_string(scale);
    host.Check(wnd.right - wnd.left == 440 * scale / 100 && wnd.bottom - wnd.top == 180 * scale / 100,
               tag + ": window size " + std::to_string(wnd.right - wnd.left) + "x" + std::to_string(wnd.bottom - wnd.top));

    RECT menu = host.ControlRect(L"btn_menu"), caption = host.ControlRect(L"txt_caption");
    RECT start = host.ControlRect(L"btn_upgrade"), progress = host.ControlRect(L"upgrade_progress");
    RECT content = host.ControlRect(L"contentWnd");
    // Host client coordinates are window coordinates for this frameless window.
    // What the window has drawn reaches the screen through the X server, which may map or move
    // the window a moment after the window's own thread has asked it to (under Wine it serves the
    // window's and the capture's connections in its own order): until then the screen shows what
    // lies below. The screen is read again until two opposite corners of the window show there,
    // where only the window at its current place and size draws them.
    Shot shot;
    shot.cx = wnd.right - wnd.left;
    shot.cy = wnd.bottom - wnd.top;
    HBITMAP bmp = nullptr;
    const ScreenRead read = ReadScreenUntil(
        wnd,
        [&](const std::vector<DWORD>&) {
            return Near(shot.At(shot.cx - 5 - 2, 3 + 2), kCaptionColour) &&
                   Near(shot.At(5 + 2, shot.cy - 7 - 2), kBodyColour);
        },
        kShownBoundMs, shot.pixels, &bmp);
    host.Check(read.captured, tag + ": screen captured");
    if (read.captured && !read.shown)
        host.Note(tag + ": the screen did not show the window within " + std::to_string(kShownBoundMs) + " ms (" +
                  std::to_string(read.reads) + " reads)");
    else if (read.reads > 1)
        host.Note(tag + ": the screen showed the window at read " + std::to_string(read.reads));
    if (bmp) {
        const bool saved = !file.empty() && SavePng(bmp, file);
        host.Check(saved, tag + ": screenshot saved");
        if (saved) host.Note("screenshot " + Narrow(file));
        DeleteObject(bmp);
    }

    const struct
    {
        const char* what;
        int x, y;
        DWORD want;
    } samples[] = {
        {"caption bar", menu.left - ScaleToPixelsForShot(4, scale), (menu.top + menu.bottom) / 2, kCaptionColour},
        {"body", content.left + ScaleToPixelsForShot(6, scale), content.bottom - ScaleToPixelsForShot(6, scale), kBodyColour},
        // The content fills the whole window inside its shadow frame (5, 3, 5, 7 pixels).
        {"body, lower right", shot.cx - 5 - ScaleToPixelsForShot(6, scale), shot.cy - 7 - ScaleToPixelsForShot(6, scale), kBodyColour},
        {"caption, upper right", shot.cx - 5 - 2, 3 + 2, kCaptionColour},
        {"progress bar", progress.left + ScaleToPixelsForShot(8, scale), progress.top + ScaleToPixelsForShot(4, scale), 0xFFFFFF},
        {"start button face", start.left + ScaleToPixelsForShot(6, scale), start.top + ScaleToPixelsForShot(6, scale), 0x5F5F5F},
        {"start button top edge", start.left + ScaleToPixelsForShot(6, scale), start.top, 0xB7B7B7},
        {"menu button bar", (menu.left + menu.right) / 2, menu.top + ScaleToPixelsForShot(4, scale), 0xFFFFFF},
    };
    for (const auto& s : samples) {
        const DWORD got = shot.At(s.x, s.y);
        host.Check(Near(got, s.want), tag + ": " + s.what + " at " + std::to_string(s.x) + "," + std::to_string(s.y) +
                                          " is " + Hex(got) + ", expected " + Hex(s.want));
    }
    // The caption text is drawn: light pixels on the caption colour.
    int textPixels = 0;
    for (int y = caption.top; y < caption.bottom; ++y)
        for (int x = caption.left; x < caption.right; ++x)
            if (((shot.At(x, y) >> 8) & 0xFF) > 0xC0) ++textPixels;
    host.Check(textPixels > 20 * scale / 100, tag + ": caption text drawn (" + std::to_string(textPixels) + " light pixels)");
}
