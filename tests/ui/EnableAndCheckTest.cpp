// A window's own enable setting against the one it inherits from a disabled parent.
#include "UiFixture.h"

#include "SWindow.h"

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
    panel->EnableWindow(TRUE);
    EXPECT_FALSE(a->IsDisabled());
    EXPECT_TRUE(b->IsDisabled());
    EXPECT_TRUE(b->IsOwnDisabled());
    EXPECT_FALSE(panel->IsDisabled());

    b->SetAttribute(L"enable", L"1");
    EXPECT_FALSE(b->IsDisabled());
    EXPECT_FALSE(b->IsOwnDisabled());
}

} // namespace
