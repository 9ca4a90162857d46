// What the toolkit gives sliders built on its slider bar: colour skins with a natural size (the
// built-in rail has a thickness), and the position event on demand.
#include "UiFixture.h"

#include "SProgress.h"
#include "SUiDef.h"

#include <vector>

using namespace SOUI;

namespace {

class SliderToolkitTest : public UiFixture
{
};

TEST_F(SliderToolkitTest, ColourSkinsCarryTheirSizeAtEachScale)
{
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(L"<skin><colorrect name='t.sized' normal='#ff0000' size='4,6'/>"
                                L"<colorrect name='t.plain' normal='#00ff00'/>"
                                L"<colorrect name='t.negative' normal='#00ff00' size='-3,5'/></skin>"));
    SUiDef::Instance().LoadSystemSkins(doc.child(L"skin"));
    struct Case
    {
        const wchar_t* name;
        int scale;
        SIZE size;
    } cases[] = {
        {L"t.sized", 100, {4, 6}},           {L"t.sized", 150, {6, 9}},
        {L"t.sized", 125, {5, 8}},           {L"t.plain", 150, {0, 0}},
        {L"t.negative", 100, {0, 5}},        {L"_skin.sys.slider.rail", 100, {4, 4}},
        {L"_skin.sys.slider.rail", 150, {6, 6}},
    };
    for (const Case& c : cases)
    {
        ISkinObj* skin = SUiDef::Instance().GetSkin(c.name, c.scale);
        ASSERT_TRUE(skin != nullptr) << c.name;
        SIZE sz = skin->GetSkinSize();
        EXPECT_EQ(c.size.cx, sz.cx) << c.name << " at " << c.scale;
        EXPECT_EQ(c.size.cy, sz.cy) << c.name << " at " << c.scale;
    }
}

TEST_F(SliderToolkitTest, SliderBarReportsItsPositionOnDemand)
{
    std::unique_ptr<SHostWnd> host = MakeHost(
        L"<SOUI width='300' height='100'><root><sliderbar name='s' pos='0,0,210,30' value='40'/></root></SOUI>");
    SSliderBar* s = host->FindChildByName2<SSliderBar>(L"s");
    ASSERT_TRUE(s);
    std::vector<int> seen;
    struct Sink
    {
        std::vector<int>* out;
        bool On(EventArgs* e)
        {
            out->push_back(static_cast<EventSliderPos*>(e)->nPos);
            return false;
        }
    } sink{&seen};
    s->SubscribeEvent(EVT_SLIDER_POS, Subscriber(&Sink::On, &sink));
    s->NotifyPos();
    s->SetValueAndNotify(40); // unchanged: no event
    s->SetValueAndNotify(41);
    EXPECT_EQ((std::vector<int>{40, 41}), seen);
    host->DestroyWindow();
}

} // namespace
