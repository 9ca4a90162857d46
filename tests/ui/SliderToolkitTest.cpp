// What the toolkit gives sliders built on its slider bar: colour skins with a natural size (the
// built-in rail has a thickness).
#include "UiFixture.h"

#include "SUiDef.h"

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

} // namespace
