// The measuring scales: attributes and their result codes, and the tick marks, spines and labels
// sampled from painted pixels at scales 100 and 150, for each showType, with 0, 1 and 9 marks,
// and with labels missing.
#include "ShapesSupport.h"

#include "scale/SScale.h"
#include "scale/SScaleText.h"
#include "scale/ScaleMarks.h"

#include <cmath>
#include <functional>
#include <vector>

using namespace SOUI;

namespace {

class ScalesTest : public ShapesFixture
{
protected:
    std::unique_ptr<SHostWnd> Scale(const std::wstring& attrs, int scale)
    {
        return Single(L"<scale name='c' size='40dp,200dp' " + attrs + L"/>", 50, 210, scale);
    }
    std::unique_ptr<SHostWnd> ScaleText(const std::wstring& attrs, int scale)
    {
        return Single(L"<scaleText name='c' size='60dp,200dp' colorText='#ff0000' " + attrs + L"/>", 70, 210, scale);
    }
};

// A mark at least 1.5 pixels thick covers the pixel that holds its centre line by three quarters
// or more: white over the cleared surface, anti-aliased or not.
bool Marked(DWORD px)
{
    return Channel(px, 3) == 0xFF && Channel(px, 0) >= 0xB0 && Channel(px, 1) >= 0xB0 && Channel(px, 2) >= 0xB0;
}

// Whether any pixel of the rows [top, bottom) and columns [0, right) is of the red label text.
bool HasText(SHostWnd& host, int top, int bottom, int right)
{
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < right; ++x)
        {
            const DWORD px = PixelOf(host, x, y);
            if (Channel(px, 2) > 0x80 && Channel(px, 1) < 0x60) return true;
        }
    return false;
}

// The centre line of a mark of thickness t whose top is at `top`.
float Centre(float top, float t)
{
    return top + t / 2;
}

// Where the marks of a 40 by 200 scale (60 by 300 at 150) go, from the quantities of the
// painting: t = scale / 100 + 0.5, o = 8 scaled the same way, step = (H - 2o - 9t) / 8 + t.
struct Geometry
{
    int scale;
    float t, o, step;
    int H;
    int longX;   // a column only the long marks of the right-edge column reach
    int shortX;  // a column that long and short marks reach
    int spineX;  // a column of the right-edge spine alone
    int leftX;   // left of the centre line
    int halfX;   // right of the centre line
    int evenX;   // reached by the even centred marks, not the odd ones (k shorter)
    int centreX; // the centred spine
};
const Geometry kGeometry[2] = {
    {100, 1.5f, 8.5f, 22.6875f, 200, 2, 30, 39, 5, 30, 37, 21},
    {150, 2.0f, 12.5f, 34.125f, 300, 2, 45, 59, 5, 45, 56, 31},
};

struct Probe
{
    SHostWnd& host;
    std::string at;
    // The pixel that holds the centre line (x, y): pixel k spans k - 0.5 to k + 0.5 for GDI+ on
    // Windows and k to k + 1 where GDI+ rasterises through GDI, so either of the two rows.
    void ExpectMark(int x, float y, bool marked, const char* what) const
    {
        const int rows[2] = {(int)std::floor(y), (int)std::floor(y + 0.5f)};
        const DWORD a = PixelOf(host, x, rows[0]), b = PixelOf(host, x, rows[1]);
        if (marked)
            EXPECT_TRUE(Marked(a) || Marked(b))
                << at << " " << what << " at " << x << "," << y << ": " << Hex(a) << ", " << Hex(b);
        else
            EXPECT_TRUE(a == 0 && b == 0) << at << " " << what << " at " << x << "," << y << ": " << Hex(a) << ", " << Hex(b);
    }
    void Expect(int x, int y, bool marked, const char* what) const
    {
        const DWORD px = PixelOf(host, x, y);
        if (marked)
            EXPECT_TRUE(Marked(px)) << at << " " << what << " at " << x << "," << y << ": " << Hex(px);
        else
            EXPECT_EQ(0u, px) << at << " " << what << " at " << x << "," << y;
    }
    void ExpectWhite(int x, int y, const char* what) const
    {
        EXPECT_EQ(Hex(0xFFFFFFFF), Hex(PixelOf(host, x, y))) << at << " " << what << " at " << x << "," << y;
    }
    void ExpectColumnClear(int x, int y0, int y1, const char* what) const
    {
        for (int y = y0; y < y1; ++y)
            if (PixelOf(host, x, y) != 0)
            {
                ADD_FAILURE() << at << " " << what << " at " << x << "," << y;
                return;
            }
    }
};

TEST_F(ScalesTest, ScaleAnswersItsOwnAttributesWithSuccessAndRepaintsAfterLoading)
{
    auto host = Scale(L"", 100);
    SScale* s = host->FindChildByName2<SScale>(L"c");
    ASSERT_TRUE(s);
    EXPECT_EQ(9, s->m_nScaleNum);
    EXPECT_EQ(0xFFFFFFFFu, s->m_crScaleColor);
    EXPECT_EQ(0, s->m_nShowType);
    EXPECT_FLOAT_EQ(8.0f, s->m_fScaleOffsetTop);
    EXPECT_TRUE(s->IsOfType(L"scale") && s->IsOfType(L"window"));
    EXPECT_FALSE(s->IsOfType(L"Scale"));

    EXPECT_EQ(S_OK, s->SetAttribute(L"SCALENUM", L"0x10"));
    EXPECT_EQ(16, s->m_nScaleNum);
    EXPECT_EQ(S_OK, s->SetAttribute(L"scaleNum", L"many"));
    EXPECT_EQ(0, s->m_nScaleNum);
    EXPECT_EQ(S_OK, s->SetAttribute(L"showType", L"2"));
    EXPECT_EQ(2, s->m_nShowType);
    EXPECT_EQ(S_OK, s->SetAttribute(L"scaleOffsetTop", L"3.5"));
    EXPECT_FLOAT_EQ(3.5f, s->m_fScaleOffsetTop);
    EXPECT_EQ(S_OK, s->SetAttribute(L"scaleOffsetTop", L"none"));
    EXPECT_FLOAT_EQ(3.5f, s->m_fScaleOffsetTop);
    EXPECT_EQ(S_OK, s->SetAttribute(L"ScaleColor", L"#102030"));
    EXPECT_EQ(0xFF302010u, s->m_crScaleColor);
    EXPECT_EQ(E_FAIL, s->SetAttribute(L"scaleColor", L""));
    EXPECT_EQ(0xFF302010u, s->m_crScaleColor);
    // Other names are the window's.
    EXPECT_EQ(E_NOTIMPL, s->SetAttribute(L"scaleWidth", L"3"));

    // A change after loading repaints by itself; the marks stay white whatever scaleColor says.
    const RECT all = {0, 0, 50, 210};
    s->SetAttribute(L"showType", L"0");
    Repaint(*host);
    Wipe(*host, all);
    s->SetAttribute(L"scaleNum", L"9");
    Repaint(*host);
    EXPECT_EQ(Hex(0xFFFFFFFF), Hex(PixelAt(*host, 39, 100)));
}

TEST_F(ScalesTest, RightEdgeColumnHasItsMarksAndSpineForNineNoneAndOneMark)
{
    for (const Geometry& g : kGeometry)
    {
        const std::string at = "scale " + std::to_string(g.scale);
        {
            auto host = Scale(L"text='MMMM' colorText='#ff0000'", g.scale); // 9 marks, showType 0
            const Probe p{*host, at + " nine marks"};
            EXPECT_FALSE(HasText(*host, 0, g.H, g.spineX)) << at << ": the window text is not painted";
            for (int i = 0; i < 9; ++i)
            {
                const float top = g.o + i * g.step;
                const float row = Centre(top, g.t);
                p.ExpectMark(g.longX, row, i % 2 == 0, i % 2 ? "short mark" : "long mark");
                p.ExpectMark(g.shortX, row, true, "mark");
                if (i < 8)
                {
                    const int gap = (int)(top + g.t + (g.step - g.t) / 2);
                    p.Expect(g.longX, gap, false, "gap");
                    p.Expect(g.shortX, gap, false, "gap");
                    p.ExpectWhite(g.spineX, gap, "spine");
                }
            }
            p.Expect(g.spineX, (int)g.o - 2, false, "above the spine");
            p.Expect(g.spineX, g.H - (int)g.o + 2, false, "below the spine");
        }
        {
            auto host = Scale(L"scaleNum='0'", g.scale);
            const Probe p{*host, at + " no mark"};
            p.ExpectColumnClear(g.longX, 0, g.H, "no mark");
            p.ExpectColumnClear(g.shortX, 0, g.H, "no mark");
            p.ExpectWhite(g.spineX, (int)g.o + 2, "spine top");
            p.ExpectWhite(g.spineX, g.H / 2, "spine");
            p.ExpectWhite(g.spineX, g.H - (int)g.o - 2, "spine bottom");
            p.Expect(g.spineX, g.H - (int)g.o + 2, false, "below the spine");
        }
        {
            auto host = Scale(L"scaleNum='1'", g.scale);
            const Probe p{*host, at + " one mark"};
            const float row = Centre(g.o, g.t);
            p.ExpectMark(g.longX, row, true, "the first mark");
            p.ExpectMark(g.spineX, row, false, "no spine beside the first mark");
            p.ExpectColumnClear(g.spineX, (int)row + 2, g.H, "no spine");
            p.ExpectColumnClear(g.shortX, (int)row + 2, g.H, "no other mark");
        }
    }
}

TEST_F(ScalesTest, CentredColumnsHaveTheirTopLineMarksLastMarkAndSpine)
{
    for (const Geometry& g : kGeometry)
        for (int showType : {1, 2})
        {
            const std::string at = "scale " + std::to_string(g.scale) + " showType " + std::to_string(showType);
            {
                auto host = Scale(L"showType='" + std::to_wstring(showType) + L"'", g.scale);
                const Probe p{*host, at + " nine marks"};
                p.ExpectWhite(g.leftX, 1, "top line");
                p.ExpectWhite(g.halfX, 1, "top line");
                for (int i = 1; i < 8; ++i)
                {
                    const float row = Centre(i * g.step, g.t);
                    p.ExpectMark(g.leftX, row, false, "left of the centre line");
                    p.ExpectMark(g.halfX, row, showType == 1, "mark from the centre line");
                    p.ExpectMark(g.evenX, row, showType == 1 && i % 2 == 0, "end of a long mark");
                    p.ExpectWhite(g.centreX, (int)(i * g.step) - 3, "spine");
                }
                const float last = Centre(8 * g.step, g.t);
                p.ExpectMark(g.leftX, last, true, "last mark");
                p.ExpectMark(g.halfX, last, true, "last mark");
                p.Expect(g.centreX, (int)last + 3, false, "below the last mark");
            }
            {
                auto host = Scale(L"showType='" + std::to_wstring(showType) + L"' scaleNum='0'", g.scale);
                const Probe p{*host, at + " no mark"};
                p.ExpectWhite(g.leftX, 1, "top line");
                p.ExpectColumnClear(g.halfX, 3, g.H, "no mark");
                p.ExpectWhite(g.centreX, g.H / 2, "spine");
            }
            {
                auto host = Scale(L"showType='" + std::to_wstring(showType) + L"' scaleNum='1'", g.scale);
                const Probe p{*host, at + " one mark"};
                p.ExpectWhite(g.leftX, 1, "the first mark, on the top line");
                p.ExpectColumnClear(g.centreX, 3, g.H, "no spine");
                p.ExpectColumnClear(g.halfX, 3, g.H, "no other mark");
            }
        }
}

TEST_F(ScalesTest, ScaleTextSplitsItsLabelsAndAnswersItsAttributes)
{
    auto host = ScaleText(L"", 100);
    SScaleText* s = host->FindChildByName2<SScaleText>(L"c");
    ASSERT_TRUE(s);
    EXPECT_EQ(9, s->m_nLabelCount);
    EXPECT_FLOAT_EQ(8.0f, s->m_fScaleWidth);
    EXPECT_FLOAT_EQ(6.0f, s->m_fScaleOffsetTop);
    EXPECT_EQ(7, s->m_nTextOffsetTop);
    EXPECT_EQ(0xFFFFFFFFu, s->m_crScaleColor);
    EXPECT_TRUE(s->m_labels.empty());
    EXPECT_TRUE(s->IsOfType(L"scaleText") && s->IsOfType(L"window"));
    EXPECT_FALSE(s->IsOfType(L"scaletext"));

    struct Case
    {
        const wchar_t* value;
        int count;
        std::vector<SStringW> labels;
    };
    const Case cases[] = {
        {L"0,6,12", 3, {L"0", L"6", L"12"}},
        {L",a,,b,", 2, {L"a", L"b"}},
        {L"1, 5 ,9", 3, {L"1", L" 5 ", L"9"}},
        {L",,", 0, {L"1", L" 5 ", L"9"}}, // no piece: the count goes to 0, the labels stay
        {L"", 0, {L"1", L" 5 ", L"9"}},
        {L"x,y", 2, {L"x", L"y"}},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(S_OK, s->SetAttribute(L"SCALETEXT", c.value));
        EXPECT_EQ(c.count, s->m_nLabelCount);
        EXPECT_TRUE(s->m_labels == c.labels) << s->m_labels.size() << " labels";
    }
    EXPECT_EQ(S_FALSE, s->SetAttribute(L"sacaleWidth", L"12.5"));
    EXPECT_FLOAT_EQ(12.5f, s->m_fScaleWidth);
    EXPECT_EQ(S_FALSE, s->SetAttribute(L"sacaleWidth", L"wide"));
    EXPECT_FLOAT_EQ(12.5f, s->m_fScaleWidth);
    EXPECT_EQ(E_NOTIMPL, s->SetAttribute(L"scaleWidth", L"3"));
    EXPECT_EQ(S_FALSE, s->SetAttribute(L"textOffsetTop", L"0x10"));
    EXPECT_EQ(16, s->m_nTextOffsetTop);
    EXPECT_EQ(S_FALSE, s->SetAttribute(L"scaleOffsetTop", L"2"));
    EXPECT_FLOAT_EQ(2.0f, s->m_fScaleOffsetTop);
    EXPECT_EQ(E_FAIL, s->SetAttribute(L"scaleColor", L""));
    EXPECT_EQ(0xFFFFFFFFu, s->m_crScaleColor);
    EXPECT_EQ(S_FALSE, s->SetAttribute(L"scaleColor", L"#000080"));
    EXPECT_EQ(0xFF800000u, s->m_crScaleColor);

    // SetScaleText repaints when it has labels; without a piece it only clears the count.
    const RECT all = {0, 0, 70, 210};
    Repaint(*host);
    Wipe(*host, all);
    s->SetScaleText(L",,");
    EXPECT_EQ(0, s->m_nLabelCount);
    Repaint(*host);
    EXPECT_EQ(0u, PixelAt(*host, 59, 100));
    s->SetScaleText(L"p,q");
    EXPECT_EQ(2, s->m_nLabelCount);
    EXPECT_TRUE(s->m_labels == std::vector<SStringW>({L"p", L"q"}));
    Repaint(*host);
    EXPECT_EQ(Hex(0xFFFFFFFF), Hex(PixelAt(*host, 59, 100)));
    // A stored number repaints nothing by itself.
    Wipe(*host, all);
    s->SetAttribute(L"sacaleWidth", L"8");
    Repaint(*host);
    EXPECT_EQ(0u, PixelAt(*host, 59, 100));
}

TEST_F(ScalesTest, ScaleTextDrawsTicksAndTheLabelsThatExist)
{
    struct Label
    {
        int top, bottom, right;
        bool text;
    };
    struct Case
    {
        int scale;
        float t, o, step;
        int longX, shortOnlyX, spineX, H;
        std::vector<Label> labels; // four ticks: "AA", " ", "BB", "CC" (the last label lies below)
    };
    // 60 by 200 at 100: t 1.5, o 6.5, step 61.83; long ticks 7 wide, short 4.75; labels 10 high,
    // 13 above the next tick, 2 short of their tick (the fourth tick lies at 191.99998 in single
    // precision, so the third label begins at 191 - 13). At 150: 90 by 300, t 2, o 9.5, step 93;
    // ticks 10.5 and 6.25 wide; labels 15 high, 20 above the next tick, 3 short of their tick.
    const Case cases[] = {
        {100, 1.5f, 6.5f, 61.8333f, 54, 58, 59, 200, {{55, 65, 51, true}, {117, 127, 53, false}, {178, 188, 51, true}}},
        {150, 2.0f, 9.5f, 93.0f, 81, 87, 89, 300, {{82, 97, 76, true}, {175, 190, 80, false}, {268, 283, 76, true}}},
    };
    for (const Case& k : cases)
    {
        const std::string at = "scale " + std::to_string(k.scale);
        auto host = ScaleText(L"scaleText='AA, ,BB,CC'", k.scale);
        SScaleText* s = host->FindChildByName2<SScaleText>(L"c");
        ASSERT_TRUE(s);
        const Probe p{*host, at};
        for (int i = 0; i < 4; ++i)
        {
            const float row = Centre(k.o + i * k.step, k.t);
            p.ExpectMark(k.longX, row, i % 2 == 0, "end of a long tick");
            p.ExpectMark(k.shortOnlyX, row, true, "tick");
            p.ExpectMark(k.longX - 4, row, false, "left of the tick");
        }
        p.ExpectWhite(k.spineX, k.H / 2, "spine");
        // The geometry of the labels, and the text where there is one.
        Gdiplus::RectF spine;
        const std::vector<ScaleTick> ticks =
            ScaleTextTicks(s->GetClientRect(), k.scale, 4, 8.0f, 6.0f, 7, &spine);
        ASSERT_EQ(4u, ticks.size());
        for (size_t i = 0; i < k.labels.size(); ++i)
        {
            const Label& l = k.labels[i];
            EXPECT_EQ(l.top, ticks[i].label.top) << at << " label " << i;
            EXPECT_EQ(l.bottom, ticks[i].label.bottom) << at << " label " << i;
            EXPECT_EQ(l.right, ticks[i].label.right) << at << " label " << i;
            EXPECT_EQ(l.text, HasText(*host, l.top, l.bottom, l.right)) << at << " label " << i;
        }
        EXPECT_FALSE(HasText(*host, 0, k.labels[0].top, k.longX)) << at << " above the first label";
        EXPECT_FALSE(HasText(*host, k.labels[0].bottom, k.labels[1].top, k.longX)) << at << " between labels";
    }
}

TEST_F(ScalesTest, ScaleTextWithoutLabelsOrWithOneDrawsTicksAlone)
{
    for (const Geometry& g : kGeometry)
    {
        const std::string at = "scale " + std::to_string(g.scale);
        const int W = g.scale == 100 ? 60 : 90;
        {
            // Nine ticks and no text given: the ticks without labels (and the window text, as
            // on any scale, is not painted).
            auto host = ScaleText(L"text='MMMM'", g.scale);
            EXPECT_FALSE(HasText(*host, 0, g.H, W)) << at;
            const Probe p{*host, at + " no labels"};
            p.ExpectWhite(W - 1, g.H / 2, "spine");
            int ticks = 0;
            for (int y = 0; y < g.H; ++y)
                if (Marked(PixelAt(*host, W - 3, y)) && !Marked(PixelAt(*host, W - 3, y - 1))) ++ticks;
            EXPECT_EQ(9, ticks) << at;
        }
        {
            // One label: its tick alone, no label (nothing lies below it to place one by) and no spine.
            auto host = ScaleText(L"scaleText='AA'", g.scale);
            EXPECT_FALSE(HasText(*host, 0, g.H, W)) << at;
            const Probe p{*host, at + " one label"};
            const float o = g.scale == 100 ? 6.5f : 9.5f;
            p.ExpectMark(W - 3, Centre(o, g.t), true, "the tick");
            p.ExpectColumnClear(W - 1, (int)Centre(o, g.t) + 2, g.H, "no spine");
        }
    }
}

TEST_F(ScalesTest, HostileValuesNeitherOverflowNorCrash)
{
    for (int scale : {100, 150})
    {
        auto host = ScaleText(L"scaleText='a,b,c' textOffsetTop='-2147483648' sacaleWidth='1e30' scaleOffsetTop='-1e30'",
                              scale);
        auto host2 = Scale(L"scaleNum='-2147483648' scaleOffsetTop='1e30'", scale);
        auto host3 = Scale(L"scaleNum='-2147483648' showType='1'", scale);
        EXPECT_TRUE(host->FindChildByName(L"c") && host2->FindChildByName(L"c") && host3->FindChildByName(L"c"));
    }
}

} // namespace
