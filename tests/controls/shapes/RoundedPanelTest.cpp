// The rounded panel: attributes, and its path, colours and text sampled from painted pixels at
// scales 100 and 150.
#include "ShapesSupport.h"

#include "shapes/SRoundRectangleWindow.h"

using namespace SOUI;

namespace {

class RoundedPanelTest : public ShapesFixture
{
};

// --- rounded panel ---

TEST_F(RoundedPanelTest, RoundedPanelTakesItsFourAttributes)
{
    auto host = Single(L"<roundrectanglewindow name='c' size='40dp,30dp'/>", 60, 40, 100);
    SRoundRectangleWindow* p = Get<SRoundRectangleWindow>(*host);
    ASSERT_TRUE(p);
    EXPECT_FLOAT_EQ(8.0f, p->m_fRadius);
    EXPECT_EQ(1, p->m_nBorderSize);
    EXPECT_EQ(0xFFFFFFFFu, p->m_crLine);
    EXPECT_EQ(0xFFFFFFFFu, p->m_crBkgnd);
    EXPECT_TRUE(p->IsOfType(L"roundrectanglewindow") && p->IsOfType(L"window"));
    EXPECT_FALSE(p->IsOfType(L"RoundRectangleWindow"));

    EXPECT_EQ(S_FALSE, p->SetAttribute(L"Radius", L"2.5"));
    EXPECT_FLOAT_EQ(2.5f, p->m_fRadius);
    EXPECT_EQ(S_FALSE, p->SetAttribute(L"radius", L"wide"));
    EXPECT_FLOAT_EQ(2.5f, p->m_fRadius);
    EXPECT_EQ(S_FALSE, p->SetAttribute(L"borderSize", L"0x10"));
    EXPECT_EQ(16, p->m_nBorderSize);
    EXPECT_EQ(S_FALSE, p->SetAttribute(L"borderSize", L"thick"));
    EXPECT_EQ(0, p->m_nBorderSize);
    EXPECT_EQ(S_FALSE, p->SetAttribute(L"COLORLINE", L"#ff0000"));
    EXPECT_EQ(0xFF0000FFu, p->m_crLine);
    EXPECT_EQ(E_FAIL, p->SetAttribute(L"colorLine", L""));
    EXPECT_EQ(E_FAIL, p->SetAttribute(L"colorBkgnd", L""));
    EXPECT_EQ(0xFF0000FFu, p->m_crLine);
    EXPECT_EQ(S_FALSE, p->SetAttribute(L"colorBkgnd", L"#0000ff"));
    EXPECT_EQ(0xFFFF0000u, p->m_crBkgnd);
    // The panel keeps colorBkgnd; the window's own background stays unset.
    EXPECT_EQ(CR_INVALID, p->GetStyle().m_crBkgnd);
}

TEST_F(RoundedPanelTest, RoundedPanelPaintsItsPathInUnscaledPixelsAndItsTextOnTop)
{
    for (int scale : {100, 150})
    {
        const std::string at = "scale " + std::to_string(scale);
        auto host = Single(L"<roundrectanglewindow name='c' size='40dp,30dp' colorLine='#ff0000' colorBkgnd='#0000ff'/>",
                           60, 40, scale);
        SRoundRectangleWindow* p = Get<SRoundRectangleWindow>(*host);
        ASSERT_TRUE(p);
        const RECT rc = p->GetWindowRect();
        const int R = rc.right, B = rc.bottom, midX = R / 2, midY = B / 2;
        // The face, also 4 pixels in from a corner: inside the 8-pixel radius (a radius that
        // followed the scale would leave that pixel outside its arc).
        ExpectPixels(*host, {{midX, midY}, {4, 4}, {R - 5, B - 5}, {1, midY}, {R - 2, midY}, {midX, 1}, {midX, B - 2}},
                     0xFF0000FF, at + " face");
        // The outline along the outermost pixels, drawn first and half covered by the face: red
        // and blue mixed where it is anti-aliased; where GDI+ rasterises through GDI (pixel k
        // spanning k to k + 1) the face covers it at the left and top and it shows whole at the
        // right and bottom.
        for (Sample s : std::vector<Sample>{{0, midY}, {midX, 0}, {R - 1, midY}, {midX, B - 1}})
        {
            const DWORD px = PixelAt(*host, s.x, s.y);
            const bool farEdge = s.x == R - 1 || s.y == B - 1;
            EXPECT_TRUE(Channel(px, 3) == 0xFF && Channel(px, 1) == 0 && Channel(px, 2) + Channel(px, 0) >= 0xF0 &&
                        (!farEdge || Channel(px, 2) >= 0x60))
                << at << " outline at " << s.x << "," << s.y << ": " << Hex(px);
        }
        // Outside the rounded corners, and beyond the window.
        ExpectPixels(*host, {{0, 0}, {1, 1}, {R - 1, 0}, {R - 2, 1}, {0, B - 1}, {R - 1, B - 1}, {R, midY}, {midX, B}}, 0,
                     at + " outside");

        // Radius 0: the corners are square (the change shows at the next paint).
        p->SetAttribute(L"radius", L"0");
        p->Invalidate();
        Repaint(*host);
        for (Sample s : std::vector<Sample>{{0, 0}, {R - 1, B - 1}})
            EXPECT_NE(0u, PixelAt(*host, s.x, s.y)) << at << " square corner " << s.x << "," << s.y;

        // The text is drawn over the face.
        p->SetAttribute(L"colorText", L"#00ff00");
        p->SetAttribute(L"align", L"center");
        p->SetWindowText(L"MM");
        Repaint(*host);
        int green = 0;
        for (int y = 0; y < B; ++y)
            for (int x = 0; x < R; ++x)
                if (Channel(PixelAt(*host, x, y), 1) > 0x80) ++green;
        EXPECT_GT(green, 10) << at;
    }
}

} // namespace
