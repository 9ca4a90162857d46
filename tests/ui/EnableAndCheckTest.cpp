// A window's own enable setting against the one it inherits from a disabled parent, the
// "checked" attribute of check and radio boxes, and the text colour of a checked window.
#include "UiFixture.h"

#include "SAttrParse.h"
#include "SCheckBox.h"
#include "SwndStyle.h"

using namespace SOUI;

namespace {

class EnableAndCheckTest : public UiFixture
{
};

TEST_F(EnableAndCheckTest, OwnEnableSettingOutlivesTheParents)
{
    auto host = MakeHost(L"<SOUI width='200' height='100'><root>"
                         L"<window name='panel' pos='0,0,-0,-0'>"
                         L"<check name='a' pos='0,0' size='60,20'/><check name='b' pos='0,30' size='60,20'/>"
                         L"</window></root></SOUI>");
    SWindow* panel = host->FindChildByName(L"panel");
    SWindow* a = host->FindChildByName(L"a");
    SWindow* b = host->FindChildByName(L"b");
    ASSERT_TRUE(panel && a && b);

    // Disabled through the parent: the state bit is set, the own setting is not.
    panel->EnableWindow(FALSE);
    EXPECT_TRUE(a->IsDisabled());
    EXPECT_FALSE(a->IsOwnDisabled());
    EXPECT_TRUE(panel->IsOwnDisabled());

    // Disabled on its own: it stays disabled when the parent is enabled again.
    b->EnableWindow(FALSE);
    // Re-enabling the parent clears the inherited state on a, but b stays disabled because its own
    // setting still says so.
    panel->EnableWindow(TRUE);
    EXPECT_FALSE(a->IsDisabled());
    EXPECT_TRUE(b->IsDisabled());
    EXPECT_TRUE(b->IsOwnDisabled());
    EXPECT_FALSE(panel->IsDisabled());

    // The enable attribute clears both the state and the own setting.
    b->SetAttribute(L"enable", L"1");
    EXPECT_FALSE(b->IsDisabled());
    EXPECT_FALSE(b->IsOwnDisabled());
}

TEST_F(EnableAndCheckTest, CheckedAttributeOfCheckAndRadioBoxes)
{
    auto host = MakeHost(L"<SOUI width='200' height='100'><root>"
                         L"<check name='c' pos='0,0' size='60,20'/><radio name='r' pos='0,30' size='60,20'/>"
                         L"</root></SOUI>");
    SWindow* c = host->FindChildByName(L"c");
    SWindow* r = host->FindChildByName(L"r");
    ASSERT_TRUE(c && r);
    struct Case
    {
        const wchar_t* value;
        bool checkBox, radioBox;
    };
    // The check box reads 0, false and FALSE as unchecked, while the radio box treats only 0 as
    // unchecked. Empty text, yes, 00 and true check both boxes, so 00 is not read as a number.
    const Case cases[] = {{L"1", true, true},      {L"0", false, false},   {L"false", false, true},
                          {L"FALSE", false, true}, {L"", true, true},      {L"yes", true, true},
                          {L"00", true, true},     {L"true", true, true}};
    for (const Case& k : cases)
    {
        // Each box is first set to the opposite of its expected state, so every expectation shows
        // that the attribute changed it.
        c->SetCheck(!k.checkBox);
        r->SetCheck(!k.radioBox);
        c->SetAttribute(L"checked", k.value);
        r->SetAttribute(L"checked", k.value);
        EXPECT_EQ(k.checkBox, !!c->IsChecked()) << "check box, checked=\"" << k.value << "\"";
        EXPECT_EQ(k.radioBox, !!r->IsChecked()) << "radio box, checked=\"" << k.value << "\"";
    }
}

TEST_F(EnableAndCheckTest, CheckedWindowTakesThePushedTextColour)
{
    SwndStyle style;
    // #010203 parses to RGBA(1, 2, 3, 255), opaque because the text gives no alpha.
    style.ApplyAttribute(L"colorText", L"#010203");
    EXPECT_EQ(RGBA(1, 2, 3, 255), style.GetTextColor(WndState_Check)); // no pushed colour: normal
    style.ApplyAttribute(L"colorTextPush", L"#0a0b0c");
    style.ApplyAttribute(L"colorTextHover", L"#111111");
    style.ApplyAttribute(L"colorTextDisable", L"#222222");
    EXPECT_EQ(RGBA(1, 2, 3, 255), style.GetTextColor(0));
    // Once a pushed colour is set, the checked state takes it even while hovered, and a
    // pushed-down window takes it too.
    EXPECT_EQ(RGBA(10, 11, 12, 255), style.GetTextColor(WndState_Check));
    EXPECT_EQ(RGBA(10, 11, 12, 255), style.GetTextColor(WndState_Check | WndState_Hover));
    EXPECT_EQ(RGBA(10, 11, 12, 255), style.GetTextColor(WndState_PushDown));
    EXPECT_EQ(RGBA(0x11, 0x11, 0x11, 255), style.GetTextColor(WndState_Hover));
    // The disabled colour wins over the checked one.
    EXPECT_EQ(RGBA(0x22, 0x22, 0x22, 255), style.GetTextColor(WndState_Check | WndState_Disable));
}

} // namespace
