// The equaliser composite and its children as windows: plot geometry at four scales against the
// worked numbers, handle placement from a model (bands, crossovers, the Q pair), conversions back
// from pixels, which handles show, models without storage, attributes and their refusals, the
// curve children's point arithmetic, colours, records and their places by scale.
#include "ControlsFixture.h"
#include "EqTestSupport.h"

#include "eq/EqFilterDesign.h"
#include "eq/SEQ.h"
#include "eq/SEqCurve.h"
#include "eq/SEqGraphics.h"
#include "eq/SEqGrid.h"
#include "eq/SMoveThumb.h"
#include "common/ScaleToPixels.h"

#include <cmath>
#include <string>

using namespace SOUI;

namespace {

// Fixture that loads an eq composite with a grid, a curve, a graphics child and handles, and keeps
// the found SEQ in eq for the helpers below.
class EqControl : public ControlsFixture
{
protected:
    std::unique_ptr<SHostWnd> MakeEq(int scale = 100, const std::wstring& thumbs = kAllThumbs)
    {
        std::wstring xml = L"<SOUI width='400' height='300'><root><eq name='eq' pos='0,0,400,300'>"
                           L"<eqgrid name='grid' pos='0,0,-0,-0'/><eqcurve name='curve' pos='0,0,-0,-0'/>"
                           L"<eqgraphics name='graphics' pos='0,0,-0,-0'/>" +
                           thumbs + L"</eq></root></SOUI>";
        auto host = MakeHost(xml.c_str(), scale);
        eq = host->FindChildByName2<SEQ>(L"eq");
        return host;
    }
    static std::wstring Thumb(int id) { return L"<moveThumb id='" + std::to_wstring(id) + L"' size='20,30'/>"; }
    // Linear search of eq's direct children for a SMoveThumb with the id; null when no child has
    // it.
    SMoveThumb* ThumbOf(int id)
    {
        for (size_t i = 0; i < eq->GetChildrenCount(); ++i)
        {
            SMoveThumb* t = sobj_cast<SMoveThumb>(eq->GetChild(i));
            if (t && t->GetID() == id) return t;
        }
        return nullptr;
    }
    // The point a handle was placed at (its label is on top: the point is its bottom centre).
    struct Placed
    {
        int x, y;
        double exact;
    };
    // x is the left edge plus 10, half the 20 px width Thumb gives; exact is the left edge minus
    // m_dXCorrection and is compared with the unrounded x, for example 251.371 at scale 100.
    Placed PlacedAt(SMoveThumb* t)
    {
        const RECT r = t->GetWindowRect();
        const int scale = eq->GetScale();
        // At scales 100, 175, 200 and 225 the handle's bottom lies one pixel below its point, so
        // one is taken off; at the other scales used here the bottom is the point.
        const int adj = (scale == 100 || scale == 175 || scale == 200 || scale == 225) ? 1 : 0;
        return Placed{r.left + 10, r.bottom - adj, r.left - t->m_dXCorrection};
    }

    static const std::wstring kAllThumbs;
    SEQ* eq = nullptr;
};

// Band handles 0 to 3 and six negative ids; in these tests -1, -2 and -3 follow the first
// high-pass, first low-pass and second high-pass, -4 the second low-pass, and -5 and -6 are the Q
// pair.
const std::wstring EqControl::kAllThumbs = Thumb(0) + Thumb(1) + Thumb(2) + Thumb(3) + Thumb(-1) + Thumb(-2) +
                                           Thumb(-3) + Thumb(-4) + Thumb(-5) + Thumb(-6);

} // namespace

TEST_F(EqControl, GeometryAndHandlePointsFollowTheScale)
{
    for (int scale : {100, 125, 150, 200})
    {
        auto host = MakeEq(scale);
        ASSERT_TRUE(eq);
        EqFilterModel model;
        const EqFilterBand bands[2] = {Peak(1000, 0, 1), Peak(100, 6, 1)};
        model.CreateBands(bands, 2);
        const double f = 50, g = 1, q = 1;
        const int type = 0, slope = 12;
        model.SetHighPass1(f, g, q, type, slope);
        eq->SetFilterModel(&model, 0);

        // Computed here from the attributes' defaults (36, 18, 0, 16, curve 2) and 400 x 300.
        const EqGraphLayout& L = eq->GetLayout();
        // The expected layout is derived here from the default distances through ScaleToPixels, so
        // each scale checks the control's arithmetic rather than a stored table.
        const int l = ScaleToPixels(36, scale), t = ScaleToPixels(18, scale), b = ScaleToPixels(16, scale);
        const int cw = ScaleToPixels(2, scale);
        // Rows are whole pixels: at 100, (300 - 18 - 16) / 12 = 22 with 2 px over, which ends up
        // in m_nBelowGrid as 18 instead of 16.
        const int row = (300 - t - b) / 12, width = 400 - l;
        const double perDecade = width / (std::log10(24000.0) - 1.0), perDb = row * 12 / 36.0;
        EXPECT_EQ(l, L.m_nLDist);
        EXPECT_EQ(t, L.m_nTDist);
        EXPECT_EQ(b, L.m_nBDist);
        EXPECT_EQ(cw, L.m_nCurveWidth);
        EXPECT_EQ(row, L.m_nRowHeight) << scale;
        EXPECT_EQ(row * 12, L.m_nGridHeight);
        EXPECT_EQ(300 - t - row * 12, L.m_nBelowGrid);
        EXPECT_EQ(width, L.m_nPlotWidth);
        EXPECT_DOUBLE_EQ(perDecade, L.m_dPxPerDecade);
        EXPECT_DOUBLE_EQ(width / 1024.0, L.m_dPointStep);
        EXPECT_DOUBLE_EQ(perDb, L.m_dPxPerDb);

        const Placed p0 = PlacedAt(ThumbOf(0)), p1 = PlacedAt(ThumbOf(1)), px = PlacedAt(ThumbOf(-1));
        // A handle's x is its decades above 10 Hz times the pixels per decade plus the left
        // distance: 1000 Hz is 2 decades, 2 x 107.686 + 36 = 251.37, truncated to 251.
        const double xe0 = (3.0 - 1.0) * perDecade + l, xe1 = (2.0 - 1.0) * perDecade + l;
        EXPECT_EQ(static_cast<int>(xe0), p0.x) << scale;
        // Band y counts dB down from dbMax 12 plus the pen width and top distance: the 0 dB band
        // is int(88.0) + 2 + 18 = 108 at 100, the 6 dB band int(44.0) + 20 = 64.
        EXPECT_EQ(static_cast<int>(12 * perDb) + cw + t, p0.y) << scale;
        EXPECT_NEAR(xe0, p0.exact, 1e-9);
        EXPECT_EQ(static_cast<int>(xe1), p1.x) << scale;
        EXPECT_EQ(static_cast<int>(6 * perDb) + cw + t, p1.y) << scale;
        // The crossover handle's y is rounded, not truncated, and has no pen-width term: int(132.0
        // + 0.5) + 18 = 150 at 100.
        EXPECT_EQ(static_cast<int>(18 * perDb + 0.5) + t, px.y) << scale;
        EXPECT_EQ(static_cast<int>((std::log10(50.0) - 1.0) * perDecade + l), px.x) << scale;

        if (scale != 100) continue;
        // The worked numbers at scale 100.
        EXPECT_EQ(22, L.m_nRowHeight);
        EXPECT_EQ(264, L.m_nGridHeight);
        EXPECT_EQ(18, L.m_nBelowGrid);
        EXPECT_EQ(364, L.m_nPlotWidth);
        EXPECT_NEAR(7.333333333, L.m_dPxPerDb, 1e-9);
        EXPECT_NEAR(107.68557760777243, L.m_dPxPerDecade, 1e-10);
        EXPECT_EQ(0.35546875, L.m_dPointStep);
        EXPECT_EQ(251, p0.x);
        EXPECT_EQ(108, p0.y);
        EXPECT_NEAR(251.37115521554486, p0.exact, 1e-9);
        EXPECT_EQ(143, p1.x);
        EXPECT_EQ(64, p1.y);
        EXPECT_EQ(150, px.y);
        // Rows 18 and 282 are the grid's top and bottom, 264 px or 36 dB apart at 7.333 px per dB;
        // the gains expected there are 11 and -25.
        EXPECT_DOUBLE_EQ(11.0, eq->GainFromY(18));
        EXPECT_DOUBLE_EQ(-25.0, eq->GainFromY(282));
        EXPECT_EQ(10.0, eq->FreqFromX(36.0));
        EXPECT_EQ(1000.0, eq->FreqFromX(p0.exact));
        // 251 is 0.371 px left of the exact point, so 10^(1 + 215 / 107.686) is about 992, which
        // the control gives as 992.
        EXPECT_EQ(992.0, eq->FreqFromX(251.0));
        RECT plot;
        // The plot runs from the left distance to the right edge and from the top distance down to
        // 300 - 16.
        EXPECT_EQ((RECT{36, 18, 400, 284}), eq->GetPlotRect(plot));
    }
}

TEST_F(EqControl, CrossoverHandlesStandWithinTheAxis)
{
    auto host = MakeEq();
    EqFilterModel model;
    model.CreateBands(nullptr, 0);
    const double g = 1, q = 1;
    const int type = 0, slope = 12;
    model.SetHighPass1(25000.0, g, q, type, slope);
    model.SetLowPass1(20000.0, g, q, type, slope);
    model.SetHighPass2(10.0, g, q, type);
    eq->SetFilterModel(&model, 0);
    // The 25000 Hz high-pass is placed at 22000 and the 10 Hz one at 20, while 20000 stays where
    // it is: crossover handles are held between those two frequencies.
    EXPECT_NEAR(eq->ExactX(22000), PlacedAt(ThumbOf(-1)).exact, 1e-9);
    EXPECT_NEAR(eq->ExactX(20000), PlacedAt(ThumbOf(-2)).exact, 1e-9);
    EXPECT_NEAR(eq->ExactX(20), PlacedAt(ThumbOf(-3)).exact, 1e-9);
    EXPECT_TRUE(ThumbOf(-1)->IsVisible());
    EXPECT_TRUE(ThumbOf(-3)->IsVisible());
    EXPECT_FALSE(ThumbOf(-4)->IsVisible()); // the second low-pass was never set
}

TEST_F(EqControl, BandHandlesShowForTheModelsBandsUpToTheFirstMissingId)
{
    // Id 2 is absent, so the walk over band ids stops there; 64 and -7 lie outside the ids the
    // control binds.
    auto host = MakeEq(100, Thumb(0) + Thumb(1) + Thumb(3) + Thumb(63) + Thumb(64) + Thumb(-7));
    for (int id : {0, 1, 3, 63, 64, -7}) EXPECT_FALSE(ThumbOf(id)->IsVisible()) << id; // hidden when loaded
    EqFilterModel model;
    const EqFilterBand bands[4] = {Peak(100, 1, 1), Peak(200, 2, 1), Peak(400, 3, 1), Peak(800, 4, 1)};
    model.CreateBands(bands, 4);
    eq->SetFilterModel(&model, 0);
    EXPECT_TRUE(ThumbOf(0)->IsVisible());
    EXPECT_TRUE(ThumbOf(1)->IsVisible());
    EXPECT_FALSE(ThumbOf(3)->IsVisible()); // the walk stopped at id 2
    EXPECT_EQ(eq->ThumbX(800), PlacedAt(ThumbOf(3)).x); // but it is placed

    // Seventy bands: the handle table ends at 63.
    std::vector<EqFilterBand> many(70, Peak(1000, 1, 1));
    // Only band 63 differs, so handle 63's x shows it is bound to that band.
    many[63].m_dFreq = 5000;
    EqFilterModel big;
    big.CreateBands(many.data(), 70);
    eq->SetFilterModel(&big, 0);
    EXPECT_EQ(eq->ThumbX(5000), PlacedAt(ThumbOf(63)).x);
    EXPECT_FALSE(ThumbOf(63)->IsVisible()); // the walk still stops at id 2
    EXPECT_FALSE(ThumbOf(64)->IsVisible()); // beyond the table: never bound
    EXPECT_FALSE(ThumbOf(-7)->IsVisible());
}

TEST_F(EqControl, TheSameModelIsRebuiltOnlyWhenFirstShown)
{
    auto host = MakeEq();
    EqFilterModel model;
    const EqFilterBand bands[1] = {Peak(1000, 6, 1)};
    model.CreateBands(bands, 1);
    eq->SetFilterModel(&model, 0);
    // A sample of the first curve; if the second call with the same model rebuilt it, the gain
    // changed below would change this value.
    const double before = model.m_pCurve1[500];
    model.m_pBands[0].m_dGain = -6; // changed behind the model's back
    const int index = 2;
    // Same pointer, new index: the index is stored and the handles are placed again from the
    // band's current -6 dB gain, but the curve is not recomputed.
    eq->SetFilterModel(&model, index);
    EXPECT_EQ(before, model.m_pCurve1[500]);
    EXPECT_EQ(2, eq->GetLayout().m_nCurIndex);
    EXPECT_EQ(eq->BandThumbY(-6), PlacedAt(ThumbOf(0)).y); // laid out again all the same
}

TEST_F(EqControl, QHandlesStandBesideTheSelectedBandByItsQ)
{
    // Each Q with the pixel distance of both Q handles from the band handle: the distance falls as
    // Q rises, from 120 at Q 0 to a floor of 20 reached by Q 50.
    struct Case
    {
        double q;
        int distance;
    } cases[] = {{1.0, 85}, {0.7071, 91}, {0.29, 107}, {0.0, 120}, {50.0, 20}, {218.5, 20}};
    auto host = MakeEq();
    for (const Case& c : cases)
    {
        EqFilterModel model;
        const EqFilterBand bands[2] = {Peak(100, 3, 1), Peak(1000, 6, c.q)};
        model.CreateBands(bands, 2);
        model.Select(1);
        eq->ShowQThumbs(TRUE);
        eq->SetFilterModel(&model, 0);
        const Placed band = PlacedAt(ThumbOf(1)), left = PlacedAt(ThumbOf(-5)), right = PlacedAt(ThumbOf(-6));
        EXPECT_EQ(band.x - c.distance, left.x) << c.q;
        EXPECT_EQ(band.x + c.distance, right.x) << c.q;
        EXPECT_EQ(band.y, left.y);
        EXPECT_EQ(1, ThumbOf(-5)->m_nBand);
        EXPECT_EQ(1, ThumbOf(-6)->m_nBand);
        EXPECT_TRUE(ThumbOf(-5)->IsVisible());
        eq->SetFilterModel(nullptr, 0); // nothing happens
        // Clearing m_pModel directly makes the next iteration's model count as new even if it
        // occupies the same stack address as this one, so it takes the first-show path.
        eq->m_pModel = nullptr;
    }
    // A crossover filter selected: no band's Q to show.
    EqFilterModel model;
    const EqFilterBand bands[1] = {Peak(100, 3, 1)};
    model.CreateBands(bands, 1);
    eq->SetFilterModel(&model, 0);
    eq->ShowQThumbs(TRUE);
    const double f = 500, g = 1, q = 1;
    const int type = 0, slope = 12;
    // With the low-pass set after the model is shown, these expectations treat the crossover as
    // selected: on Refresh the Q pair hides and is unbound, m_nBand -1.
    model.SetLowPass1(f, g, q, type, slope);
    eq->Refresh();
    EXPECT_FALSE(ThumbOf(-5)->IsVisible());
    EXPECT_EQ(-1, ThumbOf(-6)->m_nBand);
    model.Select(0);
    eq->ShowQThumbs(TRUE);
    EXPECT_TRUE(ThumbOf(-6)->IsVisible());
    // Hiding the Q pair unbinds both handles, so -5 is back at m_nBand -1 too.
    eq->ShowQThumbs(FALSE);
    EXPECT_FALSE(ThumbOf(-6)->IsVisible());
    EXPECT_EQ(-1, ThumbOf(-5)->m_nBand);
}

TEST_F(EqControl, ModelsWithoutStorageShowNothingAndBreakNothing)
{
    auto host = MakeEq();
    EqFilterModel empty;
    eq->SetFilterModel(nullptr, 0);
    EXPECT_EQ(nullptr, eq->m_pModel);
    eq->SetFilterModel(&empty, 0);
    eq->ShowQThumbs(TRUE);
    eq->Refresh();
    for (int id : {0, 1, -1, -5}) EXPECT_FALSE(ThumbOf(id)->IsVisible()) << id;

    // A model freed behind the control's back keeps its counts and indices but no storage.
    EqFilterModel freed;
    const EqFilterBand bands[2] = {Peak(100, 3, 1), Peak(1000, 6, 1)};
    freed.CreateBands(bands, 2);
    const double f = 500, g = 1, q = 1;
    const int type = 0, slope = 12;
    freed.SetLowPass1(f, g, q, type, slope);
    freed.FreeBands();
    eq->SetFilterModel(&freed, 0);
    for (int id : {0, 1, -2}) EXPECT_FALSE(ThumbOf(id)->IsVisible()) << id;
    host->UpdateHost(); // paints without a curve to draw

    // Null with 0 leaves the composite's model pointer as it was but releases the curve child's
    // point buffers.
    eq->SetFilterModels(nullptr, 0);
    EXPECT_EQ(&freed, eq->m_pModel);
    EXPECT_FALSE(eq->m_pCurve->m_ptsCurve1);
}

TEST_F(EqControl, AttributesAreStoredOrRefusedKeepingTheOldValue)
{
    auto host = MakeEq();
    const EqGraphLayout& L = eq->GetLayout();
    // S_FALSE marks a stored value, E_FAIL a refused one. Rows run in order, so each range check
    // sees the values earlier rows left: DBMAX -30 fails against dbMin -24 in force, dbMin 12
    // against dbMax 12, and names match whatever their case.
    struct Case
    {
        const wchar_t *name, *value;
        HRESULT hr;
    } cases[] = {{L"nKedu", L"0x0C", S_FALSE}, {L"nKedu", L"0", E_FAIL},     {L"nKedu", L"-3", E_FAIL},
                 {L"dbKeduVal", L"0", E_FAIL}, {L"dbKeduVal", L"4", S_FALSE}, {L"DBMAX", L"-30", E_FAIL},
                 {L"dbMin", L"12", E_FAIL},    {L"dbMin", L"-24", S_FALSE},  {L"dbMax", L"letters", S_FALSE},
                 {L"dbMax", L"12", S_FALSE},   {L"zeroXFreq", L"0", E_FAIL}, {L"zeroXFreq", L"-5", E_FAIL},
                 {L"zeroXFreq", L"24000", E_FAIL}, {L"zeroXFreq", L"abc", S_FALSE}, {L"zeroXFreq", L"31.5", S_FALSE},
                 {L"colorLine", L"", E_FAIL},  {L"colorLine", L"#102030", S_FALSE}, {L"ldist", L"12abc", S_FALSE}};
    for (const Case& c : cases) EXPECT_EQ(c.hr, eq->SetAttribute(c.name, c.value)) << c.name << "=" << c.value;
    // Numbers take a base prefix and stop at trailing text: 0x0C stores 12 and ldist 12abc stores
    // 12.
    EXPECT_EQ(12, L.m_nKedu);
    EXPECT_EQ(4, L.m_nDbKeduVal);
    EXPECT_EQ(12, L.m_nDbMax);
    EXPECT_EQ(-24, L.m_nDbMin);
    EXPECT_EQ(31.5f, L.m_fZeroXFreq);
    EXPECT_EQ(1.0, L.m_dLogZeroXFreq); // the axis origin is taken when the control loads
    // #102030 is stored with red in the low byte and an opaque alpha, 0xFF302010.
    EXPECT_EQ(0xFF302010u, L.m_crLine);
    EXPECT_EQ(12, eq->m_nLDistAttr);
    EXPECT_TRUE(L.IsValid());

    // Type names match exactly and are case-sensitive; each child reports its own type, and all
    // three children point at the composite's one layout object.
    EXPECT_TRUE(eq->IsOfType(L"eq"));
    EXPECT_TRUE(eq->IsOfType(L"window"));
    EXPECT_FALSE(eq->IsOfType(L"EQ"));
    EXPECT_FALSE(eq->IsOfType(L"eqgrid"));
    EXPECT_FALSE(eq->IsOfType(L""));
    EXPECT_TRUE(eq->m_pGrid->IsOfType(L"eqgrid"));
    EXPECT_FALSE(eq->m_pGrid->IsOfType(L"eq"));
    EXPECT_STREQ(L"eqcurve", eq->m_pCurve->GetTypeName());
    EXPECT_STREQ(L"eqgraphics", eq->m_pGraphics->GetTypeName());
    EXPECT_EQ(&eq->GetLayout(), eq->m_pGrid->m_pLayout);
    EXPECT_EQ(&eq->GetLayout(), eq->m_pCurve->m_pLayout);
    EXPECT_EQ(&eq->GetLayout(), eq->m_pGraphics->m_pLayout);
}

// The gain range is one pair: in the layout it is checked once both ends are known, whatever the
// order of the two attributes; at run time each end is checked against the other then in force.
TEST_F(EqControl, TheGainRangeIsCheckedAsAPairWhateverTheOrderOfItsAttributes)
{
    struct Case
    {
        const wchar_t* attributes;
        int dbMax, dbMin;
    } cases[] = {
        {L"dbMax='-30' dbMin='-60'", -30, -60}, {L"dbMin='-60' dbMax='-30'", -30, -60},
        {L"dbMin='20' dbMax='30'", 30, 20},     {L"dbMax='30' dbMin='20'", 30, 20},
        {L"dbMax='-60' dbMin='-30'", 12, -24},  {L"dbMin='-30' dbMax='-60'", 12, -24}, // refused, both kept
        {L"dbMax='5' dbMin='5'", 12, -24},      {L"dbMax='-30'", 12, -24},
        {L"dbMin='20'", 12, -24},               {L"DBMIN='-6' dbmax='6'", 6, -6},
    };
    // Each case loads a fresh host; a refused pair keeps both defaults 12 and -24, equal ends are
    // refused, and a single end that does not fit the other default is refused alone.
    for (const Case& c : cases)
    {
        const std::wstring xml = std::wstring(L"<SOUI width='400' height='300'><root><eq name='eq' pos='0,0,400,300' ") +
                                 c.attributes + L"><eqgrid name='grid' pos='0,0,-0,-0'/></eq></root></SOUI>";
        auto host = MakeHost(xml.c_str());
        SEQ* e = host->FindChildByName2<SEQ>(L"eq");
        ASSERT_TRUE(e);
        const std::string what(c.attributes, c.attributes + wcslen(c.attributes));
        EXPECT_EQ(c.dbMax, e->GetLayout().m_nDbMax) << what;
        EXPECT_EQ(c.dbMin, e->GetLayout().m_nDbMin) << what;
        EXPECT_TRUE(e->GetLayout().IsValid()) << what;
    }

    auto host = MakeHost(L"<SOUI width='400' height='300'><root><eq name='eq' pos='0,0,400,300' dbMax='-30' "
                         L"dbMin='-60'/></root></SOUI>");
    SEQ* e = host->FindChildByName2<SEQ>(L"eq");
    ASSERT_TRUE(e);
    const EqGraphLayout& L = e->GetLayout();
    // At run time each end is tested against the other's current value: -60 is not above dbMin -60
    // and -20 is not below dbMax -30, while -50 and then -55 keep the order.
    EXPECT_EQ(E_FAIL, e->SetAttribute(L"dbMax", L"-60"));
    EXPECT_EQ(E_FAIL, e->SetAttribute(L"dbMin", L"-20"));
    EXPECT_EQ(S_FALSE, e->SetAttribute(L"dbMax", L"-50"));
    EXPECT_EQ(S_FALSE, e->SetAttribute(L"dbMin", L"-55"));
    EXPECT_EQ(-50, L.m_nDbMax);
    EXPECT_EQ(-55, L.m_nDbMin);
}

TEST_F(EqControl, CurvePointsFromTheLayoutAndTheModel)
{
    SAutoRefPtr<SEqCurve> curve;
    curve.Attach(new SEqCurve);
    EqGraphLayout L;
    L.m_nTDist = 18;
    L.m_nDbMax = 12;
    L.m_dPxPerDb = 10.0;
    L.m_nCurveWidth = 2;
    L.m_nGridHeight = 360;
    curve->m_pLayout = &L;
    // A bare curve child on a hand-made layout: top distance 18, dbMax 12, 10 px per dB, pen 2,
    // grid 360, so the grid's bottom line is 18 + 360 = 378.
    curve->UpdateCurvePoints(); // no buffers yet: nothing to write
    curve->SetFilterModels(nullptr, 0);
    EXPECT_FALSE(curve->m_ptsCurve1);
    // With 0 no point buffers are allocated, with 2 they are, though no model is given yet.
    curve->SetFilterModels(nullptr, 2);
    ASSERT_TRUE(curve->m_ptsCurve1);

    // Without a model every point lies on 0 dB: 18 + 120 + 1 = 139.
    curve->UpdateCurvePoints();
    for (int i = 0; i < EQ_POINTS; ++i)
    {
        ASSERT_EQ(139.0f, curve->m_ptsCurve1[i].Y);
        ASSERT_EQ(139.0f, curve->m_ptsCurve2[i].Y);
        ASSERT_EQ(139.0f, curve->m_ptsFill[i + 1].Y);
    }

    EqBuildGrid(10);
    EqFilterModel model;
    model.CreateBands(nullptr, 0);
    model.RebuildAll(10);
    model.m_pCurve1[0] = 6;
    model.m_pCurve1[1] = 0;
    model.m_pCurve1[2] = -26.1; // 400: below the grid's bottom line at 378
    curve->SetFilterModels(&model, 1);
    curve->m_ptsCurve2[0].Y = -5;
    curve->UpdateCurvePoints();
    EXPECT_EQ(79.0f, curve->m_ptsCurve1[0].Y);
    EXPECT_EQ(139.0f, curve->m_ptsCurve1[1].Y);
    EXPECT_EQ(400.0f, curve->m_ptsCurve1[2].Y);
    // Fill points sit one slot later than the curve's and are clamped to the grid's bottom 378,
    // while the curve keeps 400.
    EXPECT_EQ(79.0f, curve->m_ptsFill[1].Y);
    EXPECT_EQ(378.0f, curve->m_ptsFill[3].Y);
    EXPECT_EQ(-5.0f, curve->m_ptsCurve2[0].Y); // no second pair: untouched

    const double f = 500, g = 1, q = 1;
    const int type = 0;
    model.SetLowPass2(f, g, q, type);
    model.m_pCurve2[0] = -3;
    curve->UpdateCurvePoints();
    // -3 dB on the second curve: 18 + 15 x 10 + 1 = 169.
    EXPECT_EQ(169.0f, curve->m_ptsCurve2[0].Y);

    // dbMax x pixels per dB is cut before it is added; so is half the pen width.
    L.m_dPxPerDb = 6.8;
    L.m_nCurveWidth = 3;
    model.m_pCurve1[1] = 0;
    curve->UpdateCurvePoints();
    // 12 x 6.8 = 81.6 gives 81 and 3 / 2 gives 1, so 100 rather than 101.1.
    EXPECT_EQ(18.0f + 81 + 1, curve->m_ptsCurve1[1].Y);
}

TEST_F(EqControl, LineColoursByIndexAndCurveRecords)
{
    SAutoRefPtr<SEqCurve> curve;
    curve.Attach(new SEqCurve);
    EqGraphLayout L;
    curve->m_pLayout = &L;
    // An empty colour is refused and the default stays.
    EXPECT_EQ(E_FAIL, curve->SetAttribute(L"colorCurrLine", L""));
    EXPECT_EQ(0x323C3C3Cu, curve->m_crCurrLine);
    // lineColors appends rather than replaces, dropping empty items: two entries from the first
    // value and one from the second make three, so index 2 is the last one given.
    EXPECT_EQ(S_FALSE, curve->SetAttribute(L"lineColors", L"#ff000080,,#00ff00"));
    EXPECT_EQ(S_FALSE, curve->SetAttribute(L"LINECOLORS", L"#0000ff"));
    ASSERT_EQ(3u, curve->m_lineColors.size());
    L.m_nCurIndex = 0;
    EXPECT_EQ(0xFFFF0000u, curve->GetLineColor()); // its alpha does not count
    L.m_nCurIndex = 2;
    EXPECT_EQ(0xFF0000FFu, curve->GetLineColor());
    L.m_nCurIndex = 3;
    // An index past the list gives opaque white, a negative one opaque black.
    EXPECT_EQ(0xFFFFFFFFu, curve->GetLineColor());
    L.m_nCurIndex = -1;
    EXPECT_EQ(0xFF000000u, curve->GetLineColor());

    SAutoRefPtr<SEqGraphics> graphics;
    graphics.Attach(new SEqGraphics);
    EXPECT_EQ(S_FALSE, graphics->SetAttribute(L"offsetX", L"0x10"));
    EXPECT_EQ(16, graphics->m_nOffsetX);
    graphics->SetAttribute(L"lineColors", L"#ff0000,#00ff00");
    graphics->SetAttribute(L"lineColors", L"#0000ff");
    EqFilterModel a, b;
    graphics->AddCurve(&a, 2);
    graphics->AddCurve(&a, 3);
    graphics->AddCurve(&b, 2); // the first record stays
    graphics->AddCurve(&b, -1); // refused
    ASSERT_EQ(2u, graphics->m_mapCurves.size());
    EXPECT_EQ(&a, graphics->m_mapCurves[2].m_pModel);
    EXPECT_EQ(0xFFFF0000u, graphics->m_mapCurves[2].m_crLine); // blue
    EXPECT_EQ(0x000000FFu, graphics->m_mapCurves[3].m_crLine); // red
    EXPECT_FALSE(graphics->IsCurveVisible(2));
    // The visibility value is stored as given, 5, and any nonzero value counts as visible; an
    // index with no record is ignored and adds none.
    graphics->SetCurveVisible(2, 5);
    EXPECT_TRUE(graphics->IsCurveVisible(2));
    EXPECT_EQ(5, graphics->m_mapCurves[2].m_bVisible);
    graphics->SetCurveVisible(9, 1);
    EXPECT_FALSE(graphics->IsCurveVisible(9));
    EXPECT_EQ(2u, graphics->m_mapCurves.size());
}

TEST_F(EqControl, CurveChildrenPlaceThemselvesByTheScale)
{
    auto host = MakeEq();
    struct Case
    {
        // Bottom inset in pixels by scale; it does not grow or shrink steadily, and scales outside
        // the table, such as 110, 275 and 400, share 19 with 200.
        int scale, bottomInset;
    } cases[] = {{100, 23}, {125, 21}, {150, 20}, {175, 20}, {200, 19}, {225, 17},
                 {250, 17}, {300, 16}, {350, 16}, {110, 19}, {275, 19}, {400, 19}};
    for (const Case& c : cases)
    {
        // Only the curve children are rescaled while the host stays at 100; both keep 390 px of
        // the 400 width.
        eq->m_pCurve->ApplyScale(c.scale);
        eq->m_pGraphics->ApplyScale(c.scale);
        host->UpdateLayout();
        // dp at the host's scale of 100: the same number of pixels.
        EXPECT_EQ((RECT{0, 0, 390, 300 - c.bottomInset}), eq->m_pCurve->GetWindowRect()) << c.scale;
        EXPECT_EQ((RECT{0, 0, 390, 300 - c.bottomInset}), eq->m_pGraphics->GetWindowRect()) << c.scale;
    }
}

TEST_F(EqControl, ValuesOffTheAxisStayWithinThePixelRange)
{
    auto host = MakeEq();
    EqFilterModel model;
    // Bands at 0 Hz and NaN Hz, one with a huge gain, and one at a huge frequency with a huge
    // negative gain, each to be placed within the pixel range.
    const double nan = std::nan("");
    const EqFilterBand bands[4] = {Peak(0, 1, 1), Peak(nan, 1, 1), Peak(1000, 1e300, 1), Peak(1e300, -1e300, 1)};
    model.CreateBands(bands, 4);
    eq->SetFilterModel(&model, 0);
    EXPECT_EQ(-EQ_PIXEL_LIMIT, PlacedAt(ThumbOf(0)).x); // log10(0) is minus infinity
    EXPECT_EQ(0, eq->ThumbX(nan));
    EXPECT_EQ(0, PlacedAt(ThumbOf(1)).x);
    // The huge gain is clamped to -EQ_PIXEL_LIMIT before the pen width and top distance are added,
    // so y lies slightly past the limit.
    EXPECT_EQ(-EQ_PIXEL_LIMIT + eq->GetLayout().m_nCurveWidth + eq->GetLayout().m_nTDist, PlacedAt(ThumbOf(2)).y);
    // 1e300 Hz is 299 decades above the 10 Hz origin, which stays within the limit and is placed
    // unclamped.
    EXPECT_EQ(static_cast<int>(299 * eq->GetLayout().m_dPxPerDecade + 36), PlacedAt(ThumbOf(3)).x);
    EXPECT_EQ(EQ_PIXEL_LIMIT + eq->GetLayout().m_nCurveWidth + eq->GetLayout().m_nTDist, PlacedAt(ThumbOf(3)).y);
    host->UpdateHost(); // and everything still paints

    // A fraction far outside the parent is held within the pixel range too.
    SMoveThumb* t = ThumbOf(0);
    // A fraction of 1e30 of the parent's 400 px is far beyond any int; the handle's left is held
    // at EQ_PIXEL_LIMIT.
    t->SetAttribute(L"xFloat", L"1e30");
    t->OnFloatLayout(RECT{0, 0, 400, 300});
    EXPECT_EQ(EQ_PIXEL_LIMIT, t->GetWindowRect().left);
}
