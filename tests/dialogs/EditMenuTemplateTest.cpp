// The edit controls' context menu at start-up: the toolkit's default stays unless the program
// carries its own "SMENU:XML_EDITMENU", which then replaces it.
#include "DialogFixture.h"

#include "App.h"
#include "SRicheditMenuDef.h"

#include <sstream>

using namespace SOUI;

namespace {

// Saves the whole menu document raw, without indentation, so two snapshots compare as plain
// strings.
std::wstring EditMenuXml()
{
    std::wostringstream out;
    SRicheditMenuDef::getSingleton().GetXmlDoc().save(out, L"", pugi::format_raw);
    return out.str();
}

TEST_F(DialogFixture, EditMenuTemplateIsTheProgramsOnlyWhenItCarriesOne)
{
    const std::wstring toolkitDefault = EditMenuXml();
    ASSERT_NE(std::wstring::npos, toolkitDefault.find(L"<editmenu")) << "the system resources give a default";

    // With no such resource the call reports false and the default snapshot stays unchanged.
    EXPECT_FALSE(LoadProgramEditMenu(m_app)) << "the program's resources hold no edit menu";
    EXPECT_EQ(toolkitDefault, EditMenuXml());

    m_res->Replace(L"SMENU:XML_EDITMENU",
                   "<editmenu itemHeight=\"30dp\"><item id=\"7\">Only</item></editmenu>");
    EXPECT_TRUE(LoadProgramEditMenu(m_app));
    const pugi::xml_node node = SRicheditMenuDef::getSingleton().GetMenuNode();
    EXPECT_STREQ(L"30dp", node.attribute(L"itemHeight").value());
    EXPECT_EQ(7, node.child(L"item").attribute(L"id").as_int());
    // A single item with no sibling shows that the program's menu replaces the default rather than
    // being merged into it.
    EXPECT_TRUE(node.child(L"item").next_sibling().empty()) << "the default's items are gone";

    // Dropping the replacement and reloading the system resources brings back the exact default
    // text.
    m_res->Reset();
    ASSERT_TRUE(m_app->LoadSystemNamedResource(m_res));
    EXPECT_EQ(toolkitDefault, EditMenuXml());
}

} // namespace
