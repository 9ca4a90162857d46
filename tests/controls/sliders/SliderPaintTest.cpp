// What the sliders paint: each slider at two values and two scales, the skin image or colour each
// state shows, and the gallery of the family at scales 100 and 150, saved as screenshots.
#include "SliderFixture.h"

#include "common/ScaleToPixels.h"

#include <string>

using namespace SOUI;

namespace {

// Adds two helpers to the slider fixture: one builds a host over a dark background and paints it
// once, and one forces a full repaint. The probes read the render target, so a host must be
// painted before any pixel is checked.
class SliderPaintTest : public SliderFixture
{
protected:
    // A host whose dark background holds the body's sliders at the same coordinates.
    std::unique_ptr<SHostWnd> MakeOnDark(const std::wstring& body, int scale)
    {
        // The wrapper fills the host at the origin, so the body's sliders keep their coordinates,
        // and any pixel they leave unpainted reads kDark.
        std::wstring wrapped = L"<window pos='0,0,-0,-0' colorBkgnd='#203040'>" + body + L"</window>";
        std::unique_ptr<SHostWnd> host = MakeSliders(wrapped.c_str(), 360, 320, scale);
        // Paints once here so that callers can probe straight after building the host.
        host->UpdateHost();
        return host;
    }
    void Repaint(SHostWnd& host)
    {
        // Marks the whole host dirty first, so the following update redraws every slider and shows
        // state changes (hover, focus, check, enable) made since the last paint.
        host.Invalidate();
        host.UpdateHost();
    }
};

// An opaque pixel of the render target for "#rrggbb".
DWORD Px(DWORD rgb)
{
    // Adds full alpha to a 0xRRGGBB colour, the form GetPixel is compared against: Px(0x203040) is
    // 0xFF203040.
    return 0xFF000000 | rgb;
}

// Must match the colorBkgnd that MakeOnDark gives the wrapper.
const DWORD kDark = 0x203040;
// The test skins' colours: normal, hover, pushed, disabled.
const DWORD kThumb[4] = {0xf0f0f0, 0x40c0ff, 0x0040c0, 0x909090};
// Indexed like kThumb, by state: 0 normal, 1 hover, 2 pushed, 3 disabled.
const DWORD kRail[4] = {0xc8c8c8, 0xd8d8a0, 0xa0a0d8, 0x606060};
const DWORD kPos[4] = {0x20a040, 0x40c060, 0x108030, 0x507050};
// The three-image thumb has only three entries; the disabled case below still expects index 0 for
// it.
const DWORD kThumb3[3] = {0xd02020, 0x20a020, 0x2040d0};

// One pixel to check: its position in render-target pixels and its colour as 0xRRGGBB without
// alpha.
struct Probe
{
    int x, y;
    DWORD rgb;
};

// One layout element, the scale in percent it is built at, and the pixels it must paint.
struct PaintCase
{
    std::wstring element;
    int scale;
    std::vector<Probe> probes;
};

// Adds alpha to each wanted colour before comparing, and prints the wanted value in hex so a
// failure shows both colours in the same form.
void ExpectProbes(SHostWnd& host, const std::vector<Probe>& probes, const std::string& what)
{
    for (const Probe& p : probes)
        EXPECT_EQ(Px(p.rgb), host.GetRenderTarget()->GetPixel(p.x, p.y))
            << what << " at (" << p.x << ", " << p.y << ")" << std::hex << " wanted " << Px(p.rgb);
}

TEST_F(SliderPaintTest, SkinsOfTheSliderAtTwoValuesAndTwoScales)
{
    // Sizes are in dp, so at scale 150 the 220 by 20 slider becomes 330 by 30.
    auto slider = [](int value) {
        return L"<slider name='s' pos='0,0,220dp,20dp' value='" + std::to_wstring(value) +
               L"' thumbSkin='sliders.thumb' bkgndSkin='sliders.rail' posSkin='sliders.pos'/>";
    };
    // Range 0 to 100 by default, so the thumb centre lies at 10 + 200 x value / 100: value 30
    // gives 70 and value 70 gives 150; at scale 150 the rail runs 15 to 315, and value 30 gives
    // 105.
    const PaintCase cases[] = {
        // scale 100: rail 10 to 210 over rows 8 to 12, thumb 20 square
        {slider(30), 100, {{70, 10, kThumb[0]}, {30, 10, kPos[0]}, {150, 10, kRail[0]}, {150, 3, kDark}, {5, 10, kDark}}},
        {slider(70), 100, {{150, 10, kThumb[0]}, {100, 10, kPos[0]}, {190, 10, kRail[0]}, {100, 14, kDark}}},
        {slider(0), 100, {{10, 10, kThumb[0]}, {100, 10, kRail[0]}, {30, 10, kRail[0]}}},
        // scale 150: 330 by 30, rail 15 to 315 over rows 12 to 18, thumb 30 square
        {slider(30), 150, {{105, 15, kThumb[0]}, {40, 15, kPos[0]}, {200, 15, kRail[0]}, {200, 5, kDark}, {200, 19, kDark}}},
        {slider(70), 150, {{225, 15, kThumb[0]}, {150, 15, kPos[0]}, {280, 15, kRail[0]}}},
    };
    // Each case gets its own host, so no state carries over from one case to the next.
    for (const PaintCase& c : cases)
    {
        std::unique_ptr<SHostWnd> host = MakeOnDark(c.element, c.scale);
        ExpectProbes(*host, c.probes, ShotFile::ForLog(c.element) + " at " + std::to_string(c.scale));
        host->DestroyWindow();
    }
}

TEST_F(SliderPaintTest, EveryStateShowsItsSkinImage)
{
    // Value 30: thumb 60 to 80, selection 10 to 70, rail 10 to 210.
    std::unique_ptr<SHostWnd> host = MakeOnDark(
        L"<slider name='s' pos='0,0,220,20' value='30' drawFocusRect='0' thumbSkin='sliders.thumb' "
        L"bkgndSkin='sliders.rail' posSkin='sliders.pos'/>"
        L"<slider name='t' pos='0,40,220,60' value='30' drawFocusRect='0' thumbSkin='sliders.thumb3' "
        L"bkgndSkin='sliders.rail' posSkin='sliders.pos'/>"
        L"<window name='elsewhere' pos='0,100,50,120'/>",
        100);
    Slider* s = Find<Slider>(*host, L"s");
    Slider* t = Find<Slider>(*host, L"t");
    ASSERT_TRUE(s && t);
    // Index picks the column of the three tables for "s"; index3 picks the image of "t"'s
    // three-image thumb, and a negative index3 leaves "t" unchecked.
    auto expectLook = [&](int index, int index3, const char* what) {
        Repaint(*host);
        ExpectProbes(*host, {{70, 10, kThumb[index]}, {30, 10, kPos[index]}, {150, 10, kRail[index]}}, what);
        if (index3 >= 0) ExpectProbes(*host, {{70, 50, kThumb3[index3]}}, std::string(what) + " (three images)");
    };
    expectLook(0, 0, "normal");
    // Hovering the thumb of "s" switches its rail and selection to their hover images as well, not
    // only the thumb.
    Move(*host, 70, 10);
    expectLook(1, -1, "pointer on the thumb");
    // At y 50 the pointer lies over "t"'s thumb, which shows its second image.
    Move(*host, 70, 50);
    Repaint(*host);
    ExpectProbes(*host, {{70, 50, kThumb3[1]}}, "pointer on the three-image thumb");
    // Parks the pointer over the plain window so neither slider stays hovered in the steps that
    // follow.
    Move(*host, 20, 110);
    s->SetFocus();
    // Focus moves from "s" to "t": "t" shows its pushed image while "s" returns to normal.
    t->SetFocus();
    expectLook(0, 2, "the other one focused");
    s->SetFocus();
    expectLook(2, 0, "focused");
    // Clears the focus so the checked look is tested on its own.
    host->SetSwndFocus(nullptr);
    s->SetChecked(TRUE);
    expectLook(2, 0, "checked");
    s->SetChecked(FALSE);
    // Pressing the thumb starts a drag, which takes the focus; both are undone after the release.
    Press(*host, 70, 10);
    expectLook(2, 0, "dragged");
    // Releasing over the plain window leaves no hover behind.
    Release(*host, 20, 110);
    host->SetSwndFocus(nullptr);
    expectLook(0, 0, "released");
    s->EnableWindow(FALSE);
    t->EnableWindow(FALSE);
    // Although focused, the disabled "t" shows its first thumb image.
    t->SetFocus();
    expectLook(3, 0, "disabled");
    host->DestroyWindow();
}

TEST_F(SliderPaintTest, RoundThumbSliderColoursAtTwoValuesTwoScalesAndEveryState)
{
    const DWORD rail = 0x332c2b, green = 0x00ff00, dimGreen = 0x008000, white = 0xffffff, light = 0x6bbdee,
                blue = 0x007bcd, grey = 0x5f5d5d;
    // Range 0 to 100 on a 200-pixel slider: value 50 puts the white thumb at the centre, with
    // green selection before it and rail after. Vertical sliders grow upward, so the green lies
    // below the thumb; value 80 at scale 100 puts the thumb at y 46.
    const PaintCase cases[] = {
        {L"<roundThumbSlider name='r' pos='0,0,200dp,20dp' value='50'/>", 100,
         {{150, 10, rail}, {50, 10, green}, {100, 10, white}, {150, 3, kDark}, {3, 10, kDark}}},
        {L"<roundThumbSlider name='r' pos='0,0,200dp,20dp' value='0'/>", 100, {{10, 10, white}, {30, 10, rail}, {100, 10, rail}}},
        {L"<roundThumbSlider name='r' pos='0,0,200dp,20dp' value='50'/>", 150, {{225, 15, rail}, {75, 15, green}, {150, 15, white}, {225, 4, kDark}}},
        {L"<roundThumbSlider name='r' pos='0,0,20dp,200dp' vertical='1' value='50'/>", 150,
         {{15, 150, white}, {15, 50, rail}, {15, 250, green}, {5, 50, kDark}}},
        {L"<roundThumbSlider name='r' pos='0,0,20dp,200dp' vertical='1' value='80'/>", 100,
         {{10, 46, white}, {10, 20, rail}, {10, 120, green}}},
        {L"<roundThumbSlider name='r' pos='0,0,200dp,20dp' value='50' showDisable='1'/>", 100,
         {{50, 10, dimGreen}, {100, 10, grey}, {150, 10, rail}}},
    };
    for (const PaintCase& c : cases)
    {
        std::unique_ptr<SHostWnd> host = MakeOnDark(c.element, c.scale);
        ExpectProbes(*host, c.probes, ShotFile::ForLog(c.element) + " at " + std::to_string(c.scale));
        host->DestroyWindow();
    }

    // The thumb's colour by state: the window's disabled state changes none.
    std::unique_ptr<SHostWnd> host = MakeOnDark(
        L"<roundThumbSlider name='r' pos='0,0,200,20' value='50' drawFocusRect='0'/>"
        L"<roundThumbSlider name='d' pos='0,40,200,60' value='50' showDisable='1'/>"
        L"<window name='elsewhere' pos='0,100,50,120'/>",
        100);
    SRoundThumbSlider* r = Find<SRoundThumbSlider>(*host, L"r");
    ASSERT_TRUE(r);
    // The pointer on the thumb gives the light colour, whether or not the slider has focus.
    Move(*host, 100, 10);
    Repaint(*host);
    ExpectProbes(*host, {{100, 10, light}}, "pointer on the thumb");
    r->SetFocus();
    Repaint(*host);
    ExpectProbes(*host, {{100, 10, light}}, "pointer on the focused thumb");
    // With the pointer now on "d", the focused "r" turns blue, while "d" with showDisable stays
    // grey and dim green under the pointer.
    Move(*host, 100, 50);
    Repaint(*host);
    ExpectProbes(*host, {{100, 10, blue}, {100, 50, grey}, {50, 50, dimGreen}}, "focused; the dimmed one under the pointer");
    Move(*host, 20, 110);
    host->SetSwndFocus(nullptr);
    r->SetChecked(TRUE);
    Repaint(*host);
    ExpectProbes(*host, {{100, 10, blue}}, "checked");
    r->SetChecked(FALSE);
    Press(*host, 100, 10);
    Repaint(*host);
    ExpectProbes(*host, {{100, 10, blue}}, "dragged");
    Release(*host, 20, 110);
    host->SetSwndFocus(nullptr);
    r->EnableWindow(FALSE);
    Repaint(*host);
    ExpectProbes(*host, {{100, 10, white}, {50, 10, green}}, "disabled");
    host->DestroyWindow();
}

TEST_F(SliderPaintTest, TriangleSliderWedgesAtTwoValuesAndTwoScales)
{
    const DWORD black = 0x000000, red = 0xff0000;
    // Like PaintCase, but holds a plain string, which the wedge needs as it is added through
    // AddTriangle rather than by layout.
    struct WedgeCase
    {
        const wchar_t* element;
        int scale;
        std::vector<Probe> probes;
    } cases[] = {
        // rail wedge (5,17)-(94,17)-(94,11); selection wedge to x 46; thumb 36 to 46
        {L"<t pos='0,0,-0,-0' value='40' thumbSkin='sliders.thumb.tall'/>", 100,
         {{80, 16, black}, {30, 16, red}, {41, 15, kThumb[0]}, {80, 5, 0xffffff}, {30, 12, 0xffffff}}},
        // value 80: selection wedge to x 82, thumb 72 to 82
        {L"<t pos='0,0,-0,-0' value='80' thumbSkin='sliders.thumb.tall'/>", 100,
         {{60, 16, red}, {88, 16, black}, {77, 15, kThumb[0]}}},
        // scale 150: the rail stays 6 thick (rows 19 to 25), the thumb is 15 by 45
        {L"<t pos='0,0,-0,-0' value='40' thumbSkin='sliders.thumb.tall'/>", 150,
         {{120, 24, black}, {30, 24, red}, {61, 30, kThumb[0]}, {120, 10, 0xffffff}}},
        {L"<t pos='0,0,-0,-0' value='40' bkColor='#0000ff' posColor='#00ff00' thumbSkin='sliders.thumb.tall'/>", 100,
         {{80, 16, 0x0000ff}, {30, 16, 0x00ff00}}},
    };
    for (const WedgeCase& c : cases)
    {
        // A white box of 100dp by 30dp that receives the wedge slider.
        std::unique_ptr<SHostWnd> host =
            MakeSliders(L"<window name='box' pos='0,0,100dp,30dp' colorBkgnd='#ffffff'/>", 200, 60, c.scale);
        ASSERT_TRUE(AddTriangle(*host, L"box", c.element));
        // The wedge is added after the host's first paint, so a repaint is needed before probing.
        Repaint(*host);
        ExpectProbes(*host, c.probes, ShotFile::ForLog(c.element) + " at " + std::to_string(c.scale));
        // The grey base line under the rail, anti-aliased over the row it starts on.
        const int lineRow = c.scale == 100 ? 18 : 26, lineX = c.scale == 100 ? 90 : 120;
        const DWORD line = host->GetRenderTarget()->GetPixel(lineX, lineRow);
        // The line is anti-aliased, so no exact colour is required: the pixel only has to differ
        // from white and have its low (blue) byte under 0xf0.
        EXPECT_NE(Px(0xffffff), line) << "base line at row " << lineRow;
        EXPECT_LT(line & 0xff, 0xf0u) << "base line at row " << lineRow;
        host->DestroyWindow();
    }
}

TEST_F(SliderPaintTest, FrequencySliderOnItsAxisAtTwoValuesAndTwoScales)
{
    auto freq = [](int value) {
        return L"<freqSlider name='f' pos='0,0,20dp,300dp' vertical='1' min='20' max='20000' value='" +
               std::to_wstring(value) + L"' thumbSkin='sliders.thumb.short' bkgndSkin='sliders.rail' posSkin='sliders.pos'/>";
    };
    // Range 20 to 20000 on the frequency axis, so the thumb is not placed linearly: value 1000
    // sits at y 130 and value 5000 at y 62 at scale 100.
    const PaintCase cases[] = {
        // thumb (0, 130)-(20, 140), selection (8, 135)-(12, 295)
        {freq(1000), 100, {{10, 135, kThumb[0]}, {10, 200, kPos[0]}, {10, 60, kRail[0]}, {3, 60, kDark}}},
        // thumb (0, 62)-(20, 72)
        {freq(5000), 100, {{10, 67, kThumb[0]}, {10, 100, kPos[0]}, {10, 30, kRail[0]}}},
        // scale 150: thumb (0, 196)-(30, 211), selection (12, 204)-(18, 443)
        {freq(1000), 150, {{15, 203, kThumb[0]}, {15, 300, kPos[0]}, {15, 100, kRail[0]}, {5, 100, kDark}}},
        {freq(20000), 150, {{15, 17, kThumb[0]}, {15, 100, kPos[0]}}},
    };
    for (const PaintCase& c : cases)
    {
        std::unique_ptr<SHostWnd> host = MakeOnDark(c.element, c.scale);
        ExpectProbes(*host, c.probes, ShotFile::ForLog(c.element) + " at " + std::to_string(c.scale));
        host->DestroyWindow();
    }
}

// The program's slider style names skins that its skin table lacks. A slider of that class, or
// one naming any missing skin, looks and works like a slider that names no skins: the toolkit's
// built-in rail, bar and thumb, laid out by their sizes. A skin named empty stays without one.
TEST_F(SliderPaintTest, MissingSkinsGiveWayToTheBuiltInOnes)
{
    struct Case
    {
        const wchar_t* attrs; // of the slider under test; its twin below names no skins
        const wchar_t* tag;
        int scale;
    } cases[] = {
        {L"class='cls_slider'", L"slider", 100},
        {L"class='cls_slider'", L"slider", 150},
        {L"vertical='1' class='cls_slider'", L"slider", 100},
        {L"class='cls_slider'", L"freqSlider", 150},
        {L"thumbSkin='nosuch.thumb' bkgndSkin='sliders.rail' posSkin='nosuch.pos'", L"slider", 100},
    };
    for (const Case& c : cases)
    {
        const std::wstring tag = c.tag;
        // When the slider under test names the real rail skin, its twin names it too, so the
        // comparison covers only the missing skins.
        const bool ownRail = wcsstr(c.attrs, L"sliders.rail") != nullptr;
        // Twin "b" sits 40dp below "a" with the same range and value, so every part of "a" should
        // match "b" moved up by that offset.
        const std::wstring body = L"<" + tag + L" name='a' pos='0,0,200dp,20dp' min='20' max='120' value='70' " + c.attrs +
                                  L"/><" + tag + L" name='b' pos='0,40dp,200dp,60dp' min='20' max='120' value='70'" +
                                  (ownRail ? L" bkgndSkin='sliders.rail'" : L"") + L"/>";
        const std::string what = ShotFile::ForLog(body) + " at " + std::to_string(c.scale);
        std::unique_ptr<SHostWnd> host = MakeOnDark(body, c.scale);
        Slider* a = Find<Slider>(*host, L"a");
        Slider* b = Find<Slider>(*host, L"b");
        ASSERT_TRUE(a && b) << what;
        // Each case expects a horizontal slider, even the one that sets vertical='1', matching its
        // horizontal twin.
        EXPECT_FALSE(a->IsVertical()) << what;
        // The twins' vertical gap in pixels, for example 60 at scale 150.
        const int dy = ScaleToPixels(40, c.scale);
        for (int part : {PART_RAIL, PART_SELECTION, PART_THUMB, PART_RAILBACK})
        {
            // Moves "b"'s part up by the gap before comparing it with the same part of "a".
            RECT ra = Part(a, part), rb = Part(b, part);
            OffsetRect(&rb, 0, -dy);
            EXPECT_EQ(Show(rb), Show(ra)) << what << " part " << part;
            EXPECT_FALSE(IsRectEmpty(&ra)) << what << " part " << part;
        }
        // Pixel for pixel the same as its twin.
        int differing = 0;
        // Compares the whole area of "a", for example 300 by 30 at scale 150, against the same
        // area of "b".
        const int w = ScaleToPixels(200, c.scale), h = ScaleToPixels(20, c.scale);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (PixelAt(*host, x, y) != PixelAt(*host, x, y + dy)) ++differing;
        EXPECT_EQ(0, differing) << what;

        // It works like its twin: a drag of the thumb moves the value, the keys step it.
        PosLog log(a);
        POINT t = Centre(a, PART_THUMB);
        Press(*host, t.x, t.y);
        EXPECT_TRUE(a->IsDragging()) << what;
        // A drag of 40 scaled pixels to the right must raise the value above its starting 70.
        Move(*host, t.x + ScaleToPixels(40, c.scale), t.y, MK_LBUTTON);
        Release(*host, t.x + ScaleToPixels(40, c.scale), t.y);
        EXPECT_GT(a->GetValue(), 70) << what;
        a->SetFocus();
        const int dragged = a->GetValue();
        // The left arrow steps the value down by exactly one, as in the key table.
        Key(*host, VK_LEFT);
        EXPECT_EQ(dragged - 1, a->GetValue()) << what;
        EXPECT_FALSE(log.values.empty()) << what;
        host->DestroyWindow();
    }

    // A skin named empty is no skin at all: nothing of the slider is drawn.
    std::unique_ptr<SHostWnd> host =
        MakeOnDark(L"<slider name='a' pos='0,0,200,20' value='50' drawFocusRect='0' thumbSkin='' bkgndSkin='' posSkin=''/>", 100);
    // Samples every seventh pixel along the rail's middle row; each must be the dark background.
    for (int x = 0; x < 200; x += 7)
        EXPECT_EQ(Px(kDark), PixelAt(*host, x, 10)) << "at x " << x;
    host->DestroyWindow();
}

TEST_F(SliderPaintTest, GalleryAtBothScales)
{
    for (int scale : {100, 150})
    {
        std::unique_ptr<SHostWnd> host = MakeGallery(L"LAYOUT:SLIDERS_GALLERY", scale);
        ASSERT_TRUE(host->m_hWnd != nullptr);
        // The wedge slider is added by hand, as no layout tag creates it.
        ASSERT_TRUE(AddTriangle(*host, L"triangle_box", L"<t pos='0,0,-0,-0' value='60' thumbSkin='sliders.thumb.tall'/>"));
        for (const wchar_t* name : {L"s_default", L"s_skinned", L"s_three", L"r_h", L"r_dim", L"r_v", L"s_log", L"f_v",
                                      L"s_class"})
            EXPECT_TRUE(Find<Slider>(*host, name) != nullptr) << ShotFile::ForLog(name);
        Slider* focused = Find<Slider>(*host, L"s_skinned");
        ASSERT_TRUE(focused);
        // Focuses one slider so the screenshot also shows the focused look.
        focused->SetFocus();
        // Marks the host dirty so the saved shot includes the focus change.
        host->Invalidate();
        EXPECT_FALSE(SaveShot(*host, L"sliders_gallery").empty());

        // A few marks of each kind where the layout puts them.
        SRoundThumbSlider* r = Find<SRoundThumbSlider>(*host, L"r_h");
        POINT c = Centre(r, PART_THUMB);
        // The centre of the round thumb is opaque white.
        EXPECT_EQ(0xFFFFFFFFu, PixelAt(*host, c.x, c.y)) << "round thumb";
        RECT sel = Part(r, PART_SELECTION);
        // Five pixels in from the selection's left edge, at mid-height, is opaque green.
        EXPECT_EQ(0xFF00FF00u, PixelAt(*host, sel.left + 5, (sel.top + sel.bottom) / 2)) << "round selection";
        Slider* log = Find<Slider>(*host, L"s_log");
        c = Centre(log, PART_THUMB);
        // The log-type slider's thumb is expected at its centre in the normal thumb skin colour.
        EXPECT_EQ(Px(kThumb[0]), PixelAt(*host, c.x, c.y)) << "frequency-axis thumb";
        host->DestroyWindow();
    }
}

} // namespace
