// The gallery of the painted shapes and the scales at scales 100 and 150 (screenshots under the
// build folder), and GDI objects that stay flat over create/paint/destroy cycles.
#include "ShapesSupport.h"

#include "shapes/CSuperSampleDC.h"
#include "buttons/SDot.h"

using namespace SOUI;

namespace {

// The fixture adds nothing of its own; every test here uses ShapesFixture for building hosts,
// painting and reading pixels.
class ShapesGalleryTest : public ShapesFixture
{
};

// Each name must be found in the gallery layout with a width above zero at both scales, so
// removing or renaming one of these controls fails the test.
const wchar_t* const kGalleryControls[] = {
    L"arrow_up", L"arrow_down", L"arrow_left", L"arrow_right", L"arrow_disabled", L"arrow_custom", L"triangle",
    L"triangle_big", L"panel_default", L"panel_text", L"panel_square", L"panel_thick", L"scale_right",
    L"scale_centred", L"scale_outline", L"scale_one", L"scaletext_db", L"scaletext_none", L"dot_unchecked",
    L"dot_checked", L"dot_small", L"input_text", L"input_button", L"input_disabled", L"input_plain",
};

TEST_F(ShapesGalleryTest, GalleryRendersAtOneHundredAndOneHundredFifty)
{
    // Done once, before the loop, so both scales build the gallery with the skin already in place.
    AddInputSkin();
    for (int scale : {100, 150})
    {
        std::unique_ptr<SHostWnd> host = MakeGallery(L"LAYOUT:SHAPES_GALLERY", scale);
        ASSERT_TRUE(host->m_hWnd);
        for (const wchar_t* name : kGalleryControls)
        {
            SWindow* w = host->FindChildByName(name);
            ASSERT_TRUE(w) << "scale " << scale;
            const RECT rc = w->GetWindowRect();
            EXPECT_GT(rc.right - rc.left, 0) << "scale " << scale;
        }
        // The checked dot shows red in its centre.
        const RECT dot = host->FindChildByName(L"dot_checked")->GetWindowRect();
        // The centre of the dot is the midpoint of its rect, e.g. left 10 and right 20 give x 15;
        // the pixel must be opaque red.
        EXPECT_EQ(Hex(0xFFFF0000), Hex(PixelAt(*host, (dot.left + dot.right) / 2, (dot.top + dot.bottom) / 2)));
        EXPECT_FALSE(SaveShot(*host, L"shapes").empty()) << "scale " << scale;
        // The host is destroyed before the next scale builds its own gallery.
        host->DestroyWindow();
    }
}

TEST_F(ShapesGalleryTest, GdiObjectsStayFlatOverCreatePaintDestroyCycles)
{
    AddInputSkin();
    // Each cycle builds, exercises and destroys both galleries and a super-sampling DC, so
    // whatever GDI objects it creates should be gone by its end.
    auto cycle = [this]() {
        for (int scale : {100, 150})
        {
            std::unique_ptr<SHostWnd> host = MakeGallery(L"LAYOUT:SHAPES_GALLERY", scale);
            // Hover, press and release a few of them, and check a dot, painting each time.
            for (const wchar_t* name : {L"arrow_up", L"triangle", L"input_button", L"dot_unchecked"})
            {
                const RECT rc = host->FindChildByName(name)->GetWindowRect();
                const int x = (rc.left + rc.right) / 2, y = (rc.top + rc.bottom) / 2;
                MouseMove(*host, x, y);
                // Painting after every event exercises the hover, pressed and released drawing
                // paths.
                host->UpdateHost();
                MouseDown(*host, x, y);
                host->UpdateHost();
                MouseUp(*host, x, y);
                host->UpdateHost();
            }
            host->FindChildByName2<SDot>(L"dot_unchecked")->SetChecked(TRUE);
            host->UpdateHost();
            // Pumping before and after DestroyWindow lets queued messages run before the next
            // count.
            Pump();
            host->DestroyWindow();
            Pump();
        }
        CSuperSampleDC ss;
        ss.Create(4, RECT{0, 0, 16, 12});
        ss.DownSample();
        ss.Create(2, RECT{0, 0, 30, 20}); // releases the first
        ss.DownSample();
    };
    // Two warm-up cycles put objects that are created once and then kept into the baseline count.
    for (int i = 0; i < 2; ++i) cycle(); // warm the pools
    const DWORD gdi0 = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    for (int i = 0; i < 6; ++i) cycle();
    const DWORD gdi1 = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    // Only 2 objects of growth are allowed over six cycles, so a leak of even one object per cycle
    // (at least 6) fails.
    EXPECT_LE(gdi1, gdi0 + 2) << "before " << gdi0 << ", after " << gdi1;
}

} // namespace
