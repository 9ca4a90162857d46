// The equaliser gallery: a four-band EQ with crossovers, the Q handles of its selected band and
// a second model's curve, rendered at 100 and 150 and saved as screenshots.
#include "ControlsFixture.h"

#include "EqTestSupport.h"
#include "eq/SEQ.h"
#include "eq/SEqGraphics.h"
#include "eq/SMoveThumb.h"

using namespace SOUI;

namespace {

class EqGallery : public ControlsFixture
{
};

// Two models: the one shown, and another whose curve lies behind it.
void FillModels(EqFilterModel* models)
{
    // Model 0 gets four peaking bands: two boosts and two cuts, spread from 60 Hz to 9 kHz.
    const EqFilterBand shown[4] = {Peak(60, 4, 1), Peak(400, -6, 2), Peak(2500, 3, 0.7), Peak(9000, -2, 1.5)};
    models[0].CreateBands(shown, 4);
    const double hp = 30, lp = 16000, g = 1, q = 0.7071;
    const int bw = EQ_FILTER_BUTTERWORTH, lr = EQ_FILTER_LINKWITZ_RILEY, slope = 24;
    // Model 0 gets the first crossover pair: a Butterworth high-pass at 30 Hz and a Linkwitz-Riley
    // low-pass at 16 kHz, both at slope 24.
    models[0].SetHighPass1(hp, g, q, bw, slope);
    models[0].SetLowPass1(lp, g, q, lr, slope);
    // Selects record 1, the 400 Hz cut, so the Q handles drawn are that band's.
    models[0].Select(1);
    const EqFilterBand other[4] = {Peak(100, -3, 1), Peak(800, 5, 1.4), Peak(3000, -4, 1), Peak(12000, 2, 1)};
    models[1].CreateBands(other, 4);
}

} // namespace

TEST_F(EqGallery, FourBandEqualiserAtOneHundredAndOneHundredFifty)
{
    // Each scale builds fresh models and a fresh window, so nothing from the 100 pass carries into
    // the 150 screenshot.
    for (int scale : {100, 150})
    {
        EqFilterModel models[2];
        FillModels(models);
        auto host = MakeGallery(L"LAYOUT:GALLERY_EQ", scale);
        ASSERT_TRUE(host->IsWindow());
        SEQ* eq = host->FindChildByName2<SEQ>(L"eq");
        ASSERT_TRUE(eq);
        const int count = 2, current = 0;
        // The equaliser is handed both models, then model 0 is made the current one at index 0.
        eq->SetFilterModels(models, count);
        eq->SetFilterModel(&models[0], current);
        eq->ShowQThumbs(TRUE);
        eq->Refresh();
        SEqGraphics* graphics = host->FindChildByName2<SEqGraphics>(L"graphics");
        ASSERT_TRUE(graphics);
        // Model 1 becomes curve record 1 and is made visible.
        graphics->AddCurve(&models[1], 1);
        graphics->SetCurveVisible(1, 1);

        // Each of these IDs must name a visible SMoveThumb child of the equaliser.
        for (int id : {0, 1, 2, 3, -1, -2, -5, -6})
        {
            SMoveThumb* t = nullptr;
            for (size_t i = 0; i < eq->GetChildrenCount() && !t; ++i)
            {
                // sobj_cast gives null for children that are not thumbs, so they are skipped; the
                // loop stops at the first match.
                SMoveThumb* c = sobj_cast<SMoveThumb>(eq->GetChild(i));
                if (c && c->GetID() == id) t = c;
            }
            ASSERT_TRUE(t) << id;
            EXPECT_TRUE(t->IsVisible()) << id;
        }
        const std::wstring path = SaveShot(*host, L"eq_gallery");
        EXPECT_FALSE(path.empty());
        // The window is destroyed while `models`, which it was handed, is still in scope.
        host->DestroyWindow();
    }
}
