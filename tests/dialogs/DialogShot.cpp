#include "DialogShot.h"

#include "TipWnd.h"

#include <gdiplus.h>

#include <algorithm>
#include <vector>

using namespace SOUI;

namespace {

const DWORD kBackdrop = 0xD8D8D8;

struct Canvas
{
    RECT bounds; // screen coordinates
    std::vector<DWORD> pixels;
    int Width() const { return bounds.right - bounds.left; }
    int Height() const { return bounds.bottom - bounds.top; }
};

// Lays a host's premultiplied pixels over the canvas at the host's place on the screen.
void Compose(Canvas& canvas, SHostWnd& host)
{
    host.UpdateHost();
    const IRenderTarget* rt = host.GetRenderTarget();
    RECT rc = {};
    ::GetWindowRect(host.m_hWnd, &rc);
    const SIZE sz = rt->GetSize();
    for (int y = 0; y < sz.cy; ++y)
        for (int x = 0; x < sz.cx; ++x) {
            const int cx = rc.left + x - canvas.bounds.left, cy = rc.top + y - canvas.bounds.top;
            if (cx < 0 || cy < 0 || cx >= canvas.Width() || cy >= canvas.Height()) continue;
            const DWORD src = rt->GetPixel(x, y);
            const DWORD alpha = host.IsTranslucent() ? src >> 24 : 255;
            DWORD& dst = canvas.pixels[size_t(cy) * canvas.Width() + cx];
            DWORD out = 0;
            for (int shift = 0; shift < 24; shift += 8) {
                const DWORD s = (src >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
                out |= std::min<DWORD>(255, s + d * (255 - alpha) / 255) << shift;
            }
            dst = out;
        }
}

Canvas Picture(SHostWnd& dlg)
{
    Canvas canvas;
    ::GetWindowRect(dlg.m_hWnd, &canvas.bounds);
    if (g_pTipWnd && g_pTipWnd->m_hWnd) {
        RECT tip = {};
        ::GetWindowRect(g_pTipWnd->m_hWnd, &tip);
        UnionRect(&canvas.bounds, &canvas.bounds, &tip);
    }
    canvas.pixels.assign(size_t(canvas.Width()) * canvas.Height(), kBackdrop);
    Compose(canvas, dlg);
    if (g_pTipWnd && g_pTipWnd->m_hWnd) Compose(canvas, *g_pTipWnd);
    return canvas;
}

std::wstring ProgramFolder()
{
    wchar_t path[MAX_PATH] = {};
    const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return std::wstring();
    std::wstring folder(path, n);
    return folder.substr(0, folder.find_last_of(L'\\'));
}

} // namespace

std::wstring SaveDialogShot(SHostWnd& dlg, const std::wstring& name)
{
    Canvas canvas = Picture(dlg);
    if (canvas.pixels.empty()) return std::wstring();
    const std::wstring folder = ProgramFolder() + L"\\screenshots";
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring file = folder + L"\\" + name + L".png";
    const CLSID pngEncoder = {0x557cf406, 0x1a04, 0x11d3, {0x9a, 0x73, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
    Gdiplus::Bitmap bitmap(canvas.Width(), canvas.Height(), canvas.Width() * 4, PixelFormat32bppRGB,
                           reinterpret_cast<BYTE*>(canvas.pixels.data()));
    return bitmap.Save(file.c_str(), &pngEncoder, nullptr) == Gdiplus::Ok ? file : std::wstring();
}

DWORD ShotColourAt(SHostWnd& dlg, int x, int y)
{
    Canvas canvas = Picture(dlg);
    RECT rc = {};
    ::GetWindowRect(dlg.m_hWnd, &rc);
    const int cx = rc.left + x - canvas.bounds.left, cy = rc.top + y - canvas.bounds.top;
    if (cx < 0 || cy < 0 || cx >= canvas.Width() || cy >= canvas.Height()) return 0xFFFFFFFF;
    return canvas.pixels[size_t(cy) * canvas.Width() + cx] & 0xFFFFFF;
}
