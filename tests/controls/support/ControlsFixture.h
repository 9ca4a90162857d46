#pragma once
// A toolkit application with the toolkit's own classes, the program's controls and the program's
// resources (uidef, value tables, skins, tip layout), plus the test program's own resources (a
// family's gallery layout). Builds hosts from XML text or from a layout resource at a scale and
// saves what they painted as screenshots.
#include "UiFixture.h"

#include "IRenderTarget.h"

#include <memory>
#include <string>

class ControlsFixture : public UiFixture
{
protected:
    void SetUp() override;

    // A host built from a layout resource ("LAYOUT:GALLERY_X"), shown at the scale, laid out and
    // painted.
    std::unique_ptr<SOUI::SHostWnd> MakeGallery(const wchar_t* layoutId, int scale);
    // Paints what is pending and saves the host's pixels as "<name>_<scale>.png" under the test
    // program's "screenshots" folder (path printed to the log); the path, empty on failure.
    std::wstring SaveShot(SOUI::SHostWnd& host, const std::wstring& name);

    // The pixel of the render target for an opaque toolkit colour (red in the low byte).
    static DWORD Opaque(COLORREF cr)
    {
        return 0xFF000000 | ((cr & 0xFF) << 16) | (cr & 0xFF00) | ((cr >> 16) & 0xFF);
    }
    static DWORD PixelAt(SOUI::SHostWnd& host, int x, int y) { return host.GetRenderTarget()->GetPixel(x, y); }
};
