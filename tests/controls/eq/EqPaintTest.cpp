// What the equaliser's windows paint, at two scales: the grid's ticks, axes, dots and labels,
// the response curve's line and fill at known frequencies and its second line, the model curves
// by record, and the band handles' circles and labels.
#include "ControlsFixture.h"
#include "EqTestSupport.h"

#include "eq/EqFilterDesign.h"
#include "eq/SEQ.h"
#include "eq/SEqGraphics.h"
#include "eq/SEqGrid.h"
#include "eq/SMoveThumb.h"
#include "common/ScaleToPixels.h"

#include <cmath>
#include <functional>
#include <string>

using namespace SOUI;

namespace {

class EqPaint : public ControlsFixture
{
protected:
    // An equaliser 400 x 300 at the origin over black, with the children given.
    std::unique_ptr<SHostWnd> MakeEq(const std::wstring& children, int scale, const std::wstring& eqAttrs = L"")
    {
        std::wstring xml = L"<SOUI width='400' height='300'><root colorBkgnd='#000000'><eq name='eq' pos='0,0,400,300' " +
                           eqAttrs + L">" + children + L"</eq></root></SOUI>";
        auto host = MakeHost(xml.c_str(), scale);
        eq = host->FindChildByName2<SEQ>(L"eq");
        return host;
    }

    static int Count(SHostWnd& host, const RECT& rc, const std::function<bool(DWORD)>& pred)
    {
        int n = 0;
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x)
                if (x >= 0 && y >= 0 && x < 400 && y < 300 && pred(PixelAt(host, x, y))) ++n;
        return n;
    }
    static int R(DWORD p) { return (p >> 16) & 0xFF; }
    static int G(DWORD p) { return (p >> 8) & 0xFF; }
    static int B(DWORD p) { return p & 0xFF; }
    static bool IsRed(DWORD p) { return R(p) > 0x80 && G(p) < 0x50 && B(p) < 0x50; }
    static bool IsBlack(DWORD p) { return p == 0xFF000000; }

    SEQ* eq = nullptr;
};

const DWORD WHITE = 0xFFFFFFFF;

double HzAt(int k) { return g_adEqGridOmega[k] * 192000.0 / (2 * 3.141592653589793); }

} // namespace

TEST_F(EqPaint, GridTicksAxesDotsAndLabels)
{
    for (int scale : {100, 150})
    {
        // A bottom margin that leaves room for the frequency labels inside the equaliser.
        auto host = MakeEq(L"<eqgrid pos='0,0,-0,-0' colorText='#ff0000' font='size:10dp' align='center'/>", scale,
                           L"bdist='40'");
        const EqGraphLayout& L = eq->GetLayout();
        host->UpdateHost();
        auto s = [scale](int v) { return ScaleToPixels(v, scale); };
        const int x0 = L.m_nLDist, yTop = L.m_nTDist, rh = L.m_nRowHeight, xF = x0;
        const int yAxis = rh * 13 + SEqGrid::AxisGap(scale);
        // Row 0 (+12) has a long tick, row 1 (+9) a short one.
        EXPECT_EQ(WHITE, PixelAt(*host, x0 + 1, yTop)) << scale;
        EXPECT_TRUE(IsBlack(PixelAt(*host, x0 + 1, yTop + rh))) << scale;
        EXPECT_EQ(WHITE, PixelAt(*host, x0 + s(3) + 1, yTop + rh)) << scale;
        EXPECT_EQ(WHITE, PixelAt(*host, x0 + s(7), yTop + rh / 2)) << scale; // the gain axis
        // "+12" in its row's label box.
        EXPECT_GT(Count(*host, RECT{2, yTop - s(5), x0 - 2, yTop + rh / 2}, IsRed), 5) << scale;
        // Grey dots up from the labelled frequencies. (The dots along the labelled rows are 1.2
        // pixels high; Wine's GDI+ draws them without anti-aliasing and so not at all.)
        const int x1000 = xF + SEqGrid::FreqOffset(L, 1000);
        const DWORD dot = PixelAt(*host, x1000, yTop + 24);
        EXPECT_TRUE(G(dot) > 0x40 && G(dot) <= 0xA1 && R(dot) == G(dot) && B(dot) == G(dot)) << std::hex << dot;
        EXPECT_TRUE(IsBlack(PixelAt(*host, x1000 - 3, yTop + 24)));
        // The frequency axis, the 1000 Hz tick and its label below.
        EXPECT_EQ(WHITE, PixelAt(*host, 399, yAxis)) << scale;
        EXPECT_EQ(WHITE, PixelAt(*host, x1000, yAxis + s(6) - 1)) << scale;
        EXPECT_TRUE(IsBlack(PixelAt(*host, x1000 - 3, yAxis + s(6) - 1))) << scale;
        const int lift = SEqGrid::LabelLift(scale);
        EXPECT_GT(Count(*host, RECT{x1000 - 20, yAxis + s(6) - lift, x1000 + 20, yAxis + s(26) - lift}, IsRed), 5);
    }
}

TEST_F(EqPaint, RowsAreLabelledWhereTheGainIsAMultipleOfTheStep)
{
    for (const wchar_t* step : {L"6", L"2"})
    {
        auto host = MakeEq(L"<eqgrid pos='0,0,-0,-0' colorText='#ff0000' font='size:10dp'/>", 100,
                           std::wstring(L"dbMax='10' dbMin='-10' nKedu='3' dbKeduVal='") + step + L"'");
        host->UpdateHost();
        const EqGraphLayout& L = eq->GetLayout();
        const bool all = step[0] == L'2'; // rows +10, +4, -2, -8
        for (int row = 0; row < 4; ++row)
        {
            const int y = L.m_nTDist + row * L.m_nRowHeight;
            EXPECT_EQ(all, PixelAt(*host, L.m_nLDist + 1, y) == WHITE) << row;
            EXPECT_EQ(all, Count(*host, RECT{2, y - 5, L.m_nLDist - 2, y + 10}, IsRed) > 3) << row;
        }
    }
}

TEST_F(EqPaint, NothingIsDrawnWithoutAValidLayout)
{
    // A grid outside an equaliser has no layout.
    auto host = MakeHost(L"<SOUI width='200' height='100'><root colorBkgnd='#000000'>"
                         L"<eqgrid pos='0,0,-0,-0' colorText='#ff0000'/></root></SOUI>");
    host->UpdateHost();
    EXPECT_EQ(0, Count(*host, RECT{0, 0, 200, 100}, [](DWORD p) { return !IsBlack(p); }));

    // An equaliser lower than its margins has no rows to draw in.
    auto flat = MakeHost(L"<SOUI width='400' height='300'><root colorBkgnd='#000000'><eq name='eq' pos='0,0,400,30'>"
                         L"<eqgrid pos='0,0,-0,-0' colorText='#ff0000'/><eqcurve pos='0,0,-0,-0'/>"
                         L"<eqgraphics pos='0,0,-0,-0'/></eq></root></SOUI>");
    SEQ* small = flat->FindChildByName2<SEQ>(L"eq");
    EqFilterModel model;
    model.CreateBands(nullptr, 0);
    const int one = 1;
    small->SetFilterModels(&model, one);
    small->SetFilterModel(&model, 0);
    static_cast<SEqGraphics*>(small->m_pGraphics)->AddCurve(nullptr, 1);
    static_cast<SEqGraphics*>(small->m_pGraphics)->SetCurveVisible(1, 1);
    EXPECT_FALSE(small->GetLayout().IsValid());
    flat->UpdateHost();
    EXPECT_EQ(0, Count(*flat, RECT{0, 0, 400, 300}, [](DWORD p) { return !IsBlack(p); }));
}

TEST(EqGridTables, TickPositionsGapsAndLabelLifts)
{
    EqGraphLayout L;
    L.m_fZeroXFreq = 10;
    L.m_nPlotWidth = 1000;
    struct Tick
    {
        double f;
        int x;
    } ticks[] = {{20, 89}, {100, 295}, {1000, 591}, {10000, 887}, {20000, 976}};
    for (const Tick& t : ticks) EXPECT_EQ(t.x, SEqGrid::FreqOffset(L, t.f)) << t.f;
    L.m_fZeroXFreq = 20;
    EXPECT_EQ(0, SEqGrid::FreqOffset(L, 20));

    struct Scale
    {
        int scale, gap, lift;
    } scales[] = {{100, 3, 1},  {110, 3, 1},  {125, 4, 3},   {150, 1, 5},   {175, 1, 6}, {200, 1, 8},
                  {225, 1, 10}, {250, 1, 12}, {300, 2, 15}, {350, 2, 18}, {400, 2, 1}};
    for (const Scale& c : scales)
    {
        EXPECT_EQ(c.gap, SEqGrid::AxisGap(c.scale)) << c.scale;
        EXPECT_EQ(c.lift, SEqGrid::LabelLift(c.scale)) << c.scale;
    }

    std::wstring labels;
    for (int i = 0; i < 31; ++i)
    {
        if (i) EXPECT_LT(g_afEqGridFreqs[i - 1], g_afEqGridFreqs[i]);
        if (!g_apszEqGridFreqLabels[i]) continue;
        EXPECT_EQ(std::to_wstring(static_cast<int>(g_afEqGridFreqs[i])), g_apszEqGridFreqLabels[i]);
        labels += std::wstring(g_apszEqGridFreqLabels[i]) + L" ";
    }
    EXPECT_EQ(L"20 40 50 80 100 1000 4000 10000 ", labels);
    EXPECT_EQ(20.0f, g_afEqGridFreqs[0]);
    EXPECT_EQ(20000.0f, g_afEqGridFreqs[30]);
}

TEST_F(EqPaint, ResponseLineFillAndSecondLine)
{
    EqBuildGrid(10);
    for (int scale : {100, 150})
    {
        auto host = MakeEq(L"<eqcurve pos='0,0,-0,-0' colorCurrLine='#00ff0080' lineColors='#ff0000'/>", scale);
        const EqGraphLayout& L = eq->GetLayout();
        EqFilterModel model;
        const EqFilterBand bands[1] = {Peak(1000, 6, 1)};
        model.CreateBands(bands, 1);

        // Shown but never armed with point buffers: nothing drawn.
        eq->SetFilterModel(&model, 0);
        host->UpdateHost();
        const int y0 = L.m_nTDist + static_cast<int>(12 * L.m_dPxPerDb) + L.m_nCurveWidth / 2;
        auto xAt = [&](int i) { return static_cast<int>(std::lround(L.m_nLDist + i * L.m_dPointStep)); };
        EXPECT_TRUE(IsBlack(PixelAt(*host, xAt(100), y0 + 20)));

        const int one = 1;
        eq->SetFilterModels(&model, one);
        eq->Refresh();
        host->UpdateHost();
        // Far from the band the line lies on 0 dB, with the fill below it down to the grid's
        // bottom line and 2 scaled pixels further.
        EXPECT_TRUE(IsRed(PixelAt(*host, xAt(100), y0))) << scale << std::hex << " " << PixelAt(*host, xAt(100), y0);
        const DWORD fill = PixelAt(*host, xAt(100), y0 + 20);
        EXPECT_TRUE(G(fill) > 0x70 && G(fill) < 0x90 && R(fill) < 0x10) << std::hex << fill;
        EXPECT_TRUE(IsBlack(PixelAt(*host, xAt(100), y0 - 20)));
        const int bottom = L.m_nTDist + L.m_nGridHeight;
        EXPECT_GT(G(PixelAt(*host, xAt(100), bottom)), 0x70);
        EXPECT_TRUE(IsBlack(PixelAt(*host, xAt(100), bottom + ScaleToPixels(2, scale) + 3)));
        // At the band's centre the line stands 6 dB higher.
        int peak = 0;
        for (int i = 0; i < EQ_POINTS; ++i)
            if (model.m_pCurve1[i] > model.m_pCurve1[peak]) peak = i;
        const int yPeak = static_cast<int>(std::lround(y0 - model.m_pCurve1[peak] * L.m_dPxPerDb));
        EXPECT_TRUE(IsRed(PixelAt(*host, xAt(peak), yPeak))) << scale;
        EXPECT_NEAR(6 * L.m_dPxPerDb, y0 - yPeak, 1.0);

        // A high-pass at 1 kHz takes curve 1 below the grid at 50 Hz; a second pair draws curve 2
        // (the bands alone there) on 0 dB in translucent green.
        const double f = 1000, g = 1, q = 1;
        const int type = EQ_FILTER_BUTTERWORTH, slope = 24;
        model.SetHighPass1(f, g, q, type, slope);
        int i50 = 0;
        while (HzAt(i50) < 50) ++i50;
        eq->Refresh();
        host->UpdateHost();
        EXPECT_TRUE(IsBlack(PixelAt(*host, xAt(i50), y0)));
        model.SetLowPass2(20000, g, q, type);
        eq->Refresh();
        host->UpdateHost();
        const DWORD second = PixelAt(*host, xAt(i50), y0);
        EXPECT_TRUE(G(second) > 0x30 && G(second) > 2 * R(second) && G(second) > 2 * B(second)) << std::hex << second;
    }
}

TEST_F(EqPaint, ModelCurvesByRecordLeaveTheCurrentModelOut)
{
    EqBuildGrid(10);
    for (int scale : {100, 150})
    {
        auto host = MakeEq(L"<eqgraphics pos='0,0,-0,-0' lineColors='#0000ff,#ff00ff'/>", scale);
        const EqGraphLayout& L = eq->GetLayout();
        SEqGraphics* graphics = static_cast<SEqGraphics*>(eq->m_pGraphics);
        EqFilterModel models[2];
        const EqFilterBand cut[1] = {Peak(50, -6, 0.5)}, boost[1] = {Peak(1000, 6, 1)};
        models[0].CreateBands(cut, 1);
        models[1].CreateBands(boost, 1);
        const int two = 2;
        eq->SetFilterModels(models, two);
        eq->SetFilterModel(&models[0], 0);
        graphics->AddCurve(&models[0], 0);
        graphics->AddCurve(&models[1], 1);
        graphics->AddCurve(nullptr, 2);
        graphics->SetCurveVisible(0, 1);
        graphics->SetCurveVisible(1, 1);
        host->UpdateHost();

        const int y0 = L.m_nTDist + static_cast<int>(12 * L.m_dPxPerDb) + L.m_nCurveWidth / 2;
        auto at = [&](const EqFilterModel& m, int i) {
            return POINT{static_cast<int>(std::lround(L.m_nLDist + i * L.m_dPointStep)),
                         static_cast<int>(std::lround(y0 - m.m_pCurve1[i] * L.m_dPxPerDb))};
        };
        int i50 = 0, peak = 0;
        while (HzAt(i50) < 50) ++i50;
        for (int i = 0; i < EQ_POINTS; ++i)
            if (models[1].m_pCurve1[i] > models[1].m_pCurve1[peak]) peak = i;
        const POINT pPeak = at(models[1], peak), pCut = at(models[0], i50);
        ASSERT_GT(pCut.y - y0, 30);
        auto magenta = [](DWORD p) { return R(p) > 0x80 && B(p) > 0x80 && G(p) < 0x50; };
        auto blue = [](DWORD p) { return B(p) > 0x80 && R(p) < 0x50 && G(p) < 0x50; };
        // Model 0 is the one shown: its record is left to the response curve.
        EXPECT_TRUE(magenta(PixelAt(*host, pPeak.x, pPeak.y))) << std::hex << PixelAt(*host, pPeak.x, pPeak.y);
        EXPECT_TRUE(IsBlack(PixelAt(*host, pCut.x, pCut.y)));

        const int index = 1;
        eq->SetFilterModel(&models[1], index);
        graphics->Invalidate();
        host->UpdateHost();
        EXPECT_TRUE(blue(PixelAt(*host, pCut.x, pCut.y))) << std::hex << PixelAt(*host, pCut.x, pCut.y);
        EXPECT_TRUE(IsBlack(PixelAt(*host, pPeak.x, pPeak.y)));
        EXPECT_TRUE(IsBlack(PixelAt(*host, pCut.x, y0))); // record 2 is hidden
        graphics->SetCurveVisible(2, 1); // no model: flat on 0 dB, in red past the colour list
        host->UpdateHost();
        EXPECT_TRUE(IsRed(PixelAt(*host, pCut.x, y0))) << std::hex << PixelAt(*host, pCut.x, y0);
    }
}

TEST_F(EqPaint, HandlesDrawTheirCircleAndLabel)
{
    for (int scale : {100, 150})
    {
        auto host = MakeHost(L"<SOUI width='300' height='200'><root colorBkgnd='#000000'>"
                             L"<moveThumb name='ring' size='20,30' text='A' colorText='#ff0000' font='size:8dp'/>"
                             L"<moveThumb name='disc' size='20,30' xFloat='0.5' solid='1' centerColor='#ffffff'/>"
                             L"<moveThumb name='low' size='20,30' yFloat='0.5' solid='1' textShowInTop='0'/>"
                             L"</root></SOUI>",
                             scale);
        host->UpdateHost();
        const int w = ScaleToPixels(10, scale), top = 30 - w + ScaleToPixels(3, scale), left = (20 - w) / 2;
        const int cx = left + w / 2, cy = top + w / 2;
        // The ring: bright on its edge, dark inside.
        EXPECT_GT(G(PixelAt(*host, cx, top)), 0x80) << scale;
        EXPECT_GT(G(PixelAt(*host, left, cy)), 0x80) << scale;
        EXPECT_TRUE(IsBlack(PixelAt(*host, cx, cy))) << scale;
        EXPECT_GT(Count(*host, RECT{0, 0, 20, 30 - w}, IsRed), 0) << scale; // the label above it
        // The disc: filled.
        EXPECT_EQ(WHITE, PixelAt(*host, 150 + cx, cy)) << scale;
        // With the label below, the circle stands at the top.
        EXPECT_EQ(WHITE, PixelAt(*host, cx, 100 + w / 2)) << scale;
        EXPECT_TRUE(IsBlack(PixelAt(*host, cx, 100 + w + 4))) << scale;
    }
}
