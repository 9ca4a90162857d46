// The program's own controls: identity, attributes, colour lists, scaled sizes and painting.
#include "ControlRegistration.h"
#include "common/ParseColorList.h"
#include "buttons/SBorderButton.h"
#include "buttons/SButtonEx.h"
#include "buttons/SCloseBtn.h"
#include "buttons/SMenuBtn.h"
#include "buttons/SMinimizeBtn.h"
#include "common/ScaleToPixels.h"
#include "SUiApplication.h"

#include <gtest/gtest.h>

#include <memory>

using namespace SOUI;

namespace {

// The toolkit's pixel for an opaque toolkit colour (red in the low byte).
DWORD Pixel(COLORREF cr)
{
    // Alpha is forced to 0xFF and the low and third bytes swap places: 0xFFFF901E gives
    // 0xFF1E90FF.
    return 0xFF000000 | ((cr & 0xFF) << 16) | (cr & 0xFF00) | ((cr >> 16) & 0xFF);
}

// Paints a control of the given client size into a fresh render target.
template <class T> struct Painted
{
    SAutoRefPtr<IRenderTarget> rt;
    T* ctrl;
    Painted(T* c, int cx, int cy, DWORD state = 0) : ctrl(c)
    {
        // The render target has the client size, so pixel coordinates in the tests are relative to
        // the control.
        rt.Attach(CreateRenderTarget(cx, cy));
        RECT clear = {0, 0, cx, cy};
        // Cleared to 0, so a pixel the control does not paint reads back as 0.
        rt->ClearRect(&clear, 0);
        RECT rc = {0, 0, cx, cy};
        ctrl->Move(&rc);
        // The state is added after the move and before painting, with no redraw requested.
        if (state) ctrl->ModifyState(state, 0, FALSE);
        // WM_PAINT carries the render target in wParam, so the control paints straight into rt.
        ctrl->SendSwndMessage(WM_PAINT, reinterpret_cast<WPARAM>(static_cast<IRenderTarget*>(rt)));
    }
    DWORD At(int x, int y) const { return rt->GetPixel(x, y); }
};

template <class T> std::unique_ptr<T, void (*)(T*)> Make()
{
    // The deleter calls Release instead of delete.
    return std::unique_ptr<T, void (*)(T*)>(new T(), [](T* p) { p->Release(); });
}

TEST(Controls, ScaledSizesAndColourLists)
{
    // The cases round to the nearest pixel: 5 at 150 is 7.5 and gives 8, 5 at 125 is 6.25 and
    // gives 6, and -5 at 125 is -6.25 and gives -6.
    const int cases[][3] = {{5, 150, 8}, {5, 125, 6}, {3, 125, 4}, {1, 150, 2}, {1, 125, 1},
                            {7, 175, 12}, {-10, 150, -15}, {-5, 125, -6}, {100, 125, 125}, {2, 300, 6}};
    for (auto& c : cases) EXPECT_EQ(c[2], ScaleToPixels(c[0], c[1])) << c[0] << "x" << c[1];
    // Both cases come out half a unit above value × scale / 100: 8 at 150 is 12 + 0.5, and 0.5 at
    // 350 is 1.75 + 0.5.
    EXPECT_FLOAT_EQ(12.5f, ScaleToFloat(8.0f, 150));
    EXPECT_FLOAT_EQ(2.25f, ScaleToFloat(0.5f, 350));

    ColorList four = {1, 2, 3, 4};
    // Empty input and input of only commas leave the list as it was.
    ParseColorList(L"", four);
    ParseColorList(L",,", four);
    EXPECT_EQ(4u, four.size());
    // A single colour replaces the whole list, and #ff0000 is stored with red in the low byte and
    // alpha 0xFF.
    ParseColorList(L"#ff0000", four);
    EXPECT_EQ(ColorList({0xFF0000FF}), four);
    ParseColorList(L"#000080,#000080,#000080,#000080", four);
    EXPECT_EQ(ColorList(4, 0xFF800000), four);
    // Empty fields between commas are skipped, not stored.
    ParseColorList(L"#ff0000,,#00ff00", four);
    EXPECT_EQ(ColorList({0xFF0000FF, 0xFF00FF00}), four);
    // A field that cannot be parsed is kept as 0x00FFFFFF instead of being dropped.
    ParseColorList(L"#ff0000,nonsense", four);
    EXPECT_EQ(ColorList({0xFF0000FF, 0x00FFFFFF}), four);
    // A state past the end of the list takes entry 0; an empty list the fallback.
    EXPECT_EQ(0xFF0000FFu, ColorForState(four, 0x10, 7));
    EXPECT_EQ(0x00FFFFFFu, ColorForState(four, 1, 7));
    EXPECT_EQ(7u, ColorForState(ColorList(), 0, 7));
}

TEST(Controls, IdentityAndAttributes)
{
    auto close = Make<SCloseBtn>();
    auto minb = Make<SMinimizeBtn>();
    auto menu = Make<SMenuBtn>();
    auto ex = Make<SButtonEx>();
    auto border = Make<SBorderButton>();
    EXPECT_STREQ(L"closebtn", close->GetTypeName());
    EXPECT_STREQ(L"minbtn", minb->GetTypeName());
    EXPECT_STREQ(L"menubtn", menu->GetTypeName());
    EXPECT_STREQ(L"buttonex", ex->GetTypeName());
    EXPECT_STREQ(L"borderbtn", border->GetTypeName());
    // IsOfType matches the control's own name and the names of the classes above it, and the
    // comparison is case-sensitive.
    EXPECT_TRUE(minb->IsOfType(L"minbtn") && minb->IsOfType(L"button") && minb->IsOfType(L"window"));
    EXPECT_FALSE(minb->IsOfType(L"MinBtn"));
    EXPECT_FALSE(minb->IsOfType(L"menubtn"));
    EXPECT_EQ(1, ex->GetObjectKind());

    // Defaults.
    EXPECT_EQ(2, close->m_nBorderSize);
    EXPECT_EQ(0xFF4242E9u, close->m_crHoverBkgd);
    EXPECT_EQ(2, minb->GetBorderSize());
    EXPECT_EQ(0xFF00FF3Au, menu->GetHoverColor());
    EXPECT_EQ(ColorList({0xFF5F5F5F, 0xFFEEBD6B, 0xFFCD7B00, 0xFF5F5F5F}), ex->m_vecBkgndColors);
    EXPECT_TRUE(ex->m_vecLeftBorderColors.empty());
    EXPECT_EQ(0xFF7E8080u, ex->m_crArrowDisableBkgnd);
    EXPECT_EQ(ColorList({0xFFFF901E}), border->m_vecBorderColors);
    EXPECT_EQ(1, border->m_nBorderSize);

    // Names in any letter case; numbers in hexadecimal; an empty colour is refused and kept.
    EXPECT_EQ(S_FALSE, close->SetAttribute(L"BORDERSIZE", L"0x3"));
    EXPECT_EQ(3, close->m_nBorderSize);
    EXPECT_EQ(E_FAIL, close->SetAttribute(L"hoverBkgdColor", L""));
    EXPECT_EQ(0xFF4242E9u, close->m_crHoverBkgd);
    EXPECT_EQ(E_FAIL, menu->SetAttribute(L"hovercolor", L""));
    EXPECT_EQ(0xFF00FF3Au, menu->GetHoverColor());
    // Text that is not a number leaves the size at 0.
    menu->SetAttribute(L"borderSize", L"abc");
    EXPECT_EQ(0, menu->GetBorderSize());
    // FALSE gives 0, while an empty value gives 1.
    ex->SetAttribute(L"showArrow", L"FALSE");
    EXPECT_EQ(0, ex->m_bShowArrow);
    ex->SetAttribute(L"showArrow", L"");
    EXPECT_EQ(1, ex->m_bShowArrow);
    EXPECT_EQ(E_FAIL, ex->SetAttribute(L"arrowBkgnd", L""));
    EXPECT_EQ(0xFFFFFFFFu, ex->m_crArrowBkgnd);
    // A list of only commas parses to nothing, so the four default entries remain.
    border->SetAttribute(L"bkgndColor", L",");
    EXPECT_EQ(4u, border->m_vecBkgndColors.size());
    border->SetAttribute(L"borderColor", L"#000080,#000080,#000080,#000080");
    EXPECT_EQ(ColorList(4, 0xFF800000), border->m_vecBorderColors);
    // Base attributes still reach the toolkit button.
    ex->SetAttribute(L"name", L"btn_upgrade");
    EXPECT_STREQ(L"btn_upgrade", ex->GetName());
}

TEST(Controls, CaptionButtonsPaintTheirGlyphs)
{
    const DWORD white = Pixel(0xFFFFFFFF);
    auto menu = Make<SMenuBtn>();
    // colorBkgnd sets the glyph colour. The area around the glyph stays unpainted.
    menu->SetAttribute(L"colorBkgnd", L"#ffffffff");
    Painted<SMenuBtn> m(menu.get(), 14, 16);
    for (int y = 0; y < 16; ++y) {
        // Three bars two pixels high, starting five rows apart.
        const bool bar = (y >= 3 && y < 5) || (y >= 8 && y < 10) || (y >= 13 && y < 15);
        EXPECT_EQ(bar ? white : 0u, m.At(7, y)) << "menu row " << y;
    }
    auto minb = Make<SMinimizeBtn>();
    minb->SetAttribute(L"colorBkgnd", L"#ffffffff");
    Painted<SMinimizeBtn> n(minb.get(), 11, 16);
    for (int y = 0; y < 16; ++y) EXPECT_EQ((y >= 13 && y < 15) ? white : 0u, n.At(5, y)) << "min row " << y;

    // Hovered: the bars take the hover colour.
    auto hovered = Make<SMinimizeBtn>();
    hovered->SetAttribute(L"colorBkgnd", L"#ffffffff");
    Painted<SMinimizeBtn> h(hovered.get(), 11, 16, WndState_Hover);
    // The hover colour here equals the menu button's default hover colour.
    EXPECT_EQ(Pixel(0xFF00FF3A), h.At(5, 13));

    // The close button: a hover fill behind the cross, the cross in the background colour.
    auto close = Make<SCloseBtn>();
    close->SetAttribute(L"colorBkgnd", L"#ffffffff");
    Painted<SCloseBtn> c(close.get(), 20, 20, WndState_Hover);
    EXPECT_EQ(Pixel(0xFF4242E9), c.At(1, 1));
    EXPECT_EQ(Pixel(0xFF4242E9), c.At(10, 2));
    EXPECT_EQ(white, c.At(10, 10)); // where the two strokes cross
    // close still has the hover state from c, so plain is painted hovered too. The hover state is
    // cleared only after that, and rest is painted without it.
    Painted<SCloseBtn> plain(close.get(), 20, 20);
    plain.ctrl->ModifyState(0, WndState_Hover, FALSE);
    Painted<SCloseBtn> rest(close.get(), 20, 20);
    EXPECT_EQ(0u, rest.At(1, 1));
    EXPECT_EQ(white, rest.At(10, 10));
}

TEST(Controls, ButtonExAndBorderButtonPaintByState)
{
    auto ex = Make<SButtonEx>();
    Painted<SButtonEx> p(ex.get(), 100, 35);
    // The centre shows the first default background entry, and each edge has its own colour.
    EXPECT_EQ(Pixel(0xFF5F5F5F), p.At(50, 20)); // background
    EXPECT_EQ(Pixel(0xFFB7B7B7), p.At(50, 1));  // top edge
    EXPECT_EQ(Pixel(0xFF000000), p.At(97, 20)); // right edge
    EXPECT_EQ(Pixel(0xFF000000), p.At(50, 32)); // bottom edge
    EXPECT_EQ(0u, p.At(99, 20));                // the rightmost column stays unpainted
    EXPECT_EQ(0u, p.At(50, 34));                // and the bottom row

    auto hovered = Make<SButtonEx>();
    Painted<SButtonEx> h(hovered.get(), 100, 35, WndState_Hover);
    EXPECT_EQ(Pixel(0xFFEEBD6B), h.At(50, 20));
    auto disabled = Make<SButtonEx>();
    Painted<SButtonEx> d(disabled.get(), 100, 35, WndState_Disable | WndState_Hover);
    // With both flags set, the fill is the resting grey rather than the hover colour.
    EXPECT_EQ(Pixel(0xFF5F5F5F), d.At(50, 20));

    // The arrow: a white triangle in the lower right corner (points (87,24), (93,24), (90,28)).
    auto arrow = Make<SButtonEx>();
    arrow->SetAttribute(L"showArrow", L"1");
    Painted<SButtonEx> a(arrow.get(), 100, 35);
    EXPECT_EQ(Pixel(0xFFFFFFFF), a.At(90, 25));
    EXPECT_EQ(Pixel(0xFF5F5F5F), a.At(80, 25));
    // Its disabled colour follows the button's own setting, not a disabled parent's.
    auto inParent = Make<SButtonEx>();
    inParent->SetAttribute(L"showArrow", L"1");
    auto parent = Make<SWindow>();
    parent->InsertChild(inParent.get());
    // Only the parent is disabled, so the arrow stays white.
    parent->EnableWindow(FALSE);
    Painted<SButtonEx> pa(inParent.get(), 100, 35);
    EXPECT_EQ(Pixel(0xFFFFFFFF), pa.At(90, 25));
    auto own = Make<SButtonEx>();
    own->SetAttribute(L"showArrow", L"1");
    own->EnableWindow(FALSE);
    Painted<SButtonEx> po(own.get(), 100, 35);
    EXPECT_EQ(0xFF7E8080u, po.At(90, 25)); // 0xff7e8080 is read by GDI+ as #7e8080

    auto border = Make<SBorderButton>();
    Painted<SBorderButton> b(border.get(), 62, 23);
    EXPECT_EQ(Pixel(0xFFFF901E), b.At(0, 10));  // border
    // At rest the fill is a fixed light grey, and the border takes the first border colour.
    EXPECT_EQ(Pixel(0xFFDDDDDD), b.At(30, 3));  // fill at rest
    auto hb = Make<SBorderButton>();
    hb->SetAttribute(L"borderColor", L"#000080");
    Painted<SBorderButton> bh(hb.get(), 62, 23, WndState_Hover);
    EXPECT_EQ(Pixel(0xFF800000), bh.At(0, 10));
    // When hovered, the border uses the colour that was set, and the fill changes to a second
    // fixed colour.
    EXPECT_EQ(Pixel(0xFFFDE6BE), bh.At(30, 3));
}

TEST(Controls, RegisteredTagsCreateTheProgramsClasses)
{
    // The application object must exist before getSingletonPtr below can return it.
    SApplication app(GetModuleHandleW(nullptr), L"VarnholdControlsTest", SObjectDefaultRegister());
    RegisterProgramControls(&app);
    SUiApplication& ui = *SUiApplication::getSingletonPtr();
    const struct
    {
        LPCWSTR tag, type;
    } tags[] = {{L"buttonex", L"buttonex"}, {L"menubtn", L"menubtn"}, {L"minbtn", L"minbtn"},
                {L"CloseBtn", L"closebtn"}, {L"borderbtn", L"borderbtn"}};
    for (auto& t : tags) {
        SWindow* wnd = ui.CreateWindowByName(t.tag);
        ASSERT_NE(nullptr, wnd) << t.tag;
        EXPECT_STREQ(t.type, wnd->GetTypeName());
        // Each created window is released at once, so the loop keeps no reference.
        wnd->Release();
    }
    // A second registration keeps the first factory.
    RegisterProgramControls(&app);
    // A tag that was never registered still gives null.
    EXPECT_EQ(nullptr, ui.CreateWindowByName(L"triangleSlider"));
}

} // namespace
