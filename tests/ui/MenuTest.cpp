// Popup menus from "SMENU:" resources driven by posted keys and mouse messages.
#include "UiFixture.h"

#include "ImportPatch.h"
#include "SMenuEx.h"

#include <vector>

using namespace SOUI;

namespace {

class CommandHost : public SHostWnd
{
public:
    std::vector<WPARAM> commands;
    BOOL HandleWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult, DWORD id) override
    {
        if (uMsg == WM_COMMAND)
        {
            commands.push_back(wParam);
            return TRUE;
        }
        return SHostWnd::HandleWindowMessage(hWnd, uMsg, wParam, lParam, lResult, id);
    }
};

// In s_keys: a mouse move to the popup where the pointer stands.
const UINT kStillPointer = 0;

// The pointer as this program sees it while a test stands in for GetCursorPos: the real one is
// shared with every program on the display, and another test may move it at any time.
POINT g_standingPointer = {100, 100};
BOOL WINAPI StandingPointer(LPPOINT pt)
{
    *pt = g_standingPointer;
    return TRUE;
}

struct Driver
{
    static SMenuEx* s_menu;
    static std::vector<UINT> s_keys;
    static int s_clickItem; // index of the root item to click, -1 for keys
    static SIZE s_popupSize;
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR id, DWORD)
    {
        HWND popup = s_menu->GetPopupHwnd();
        if (!popup) return;
        KillTimer(nullptr, id);
        RECT rc;
        GetWindowRect(popup, &rc);
        s_popupSize = SIZE{rc.right - rc.left, rc.bottom - rc.top};
        if (s_clickItem >= 0)
        {
            // Items start below the 1 px margin; each is 20dp high.
            int h = (s_popupSize.cy - 2) / (int)s_menu->GetItemCount();
            LPARAM pt = MAKELPARAM(10, 1 + h * s_clickItem + h / 2);
            PostMessageW(popup, WM_MOUSEMOVE, 0, pt);
            PostMessageW(popup, WM_LBUTTONUP, 0, pt);
            return;
        }
        for (UINT k : s_keys)
        {
            if (k != kStillPointer)
            {
                PostMessageW(popup, WM_KEYDOWN, k, 0);
                continue;
            }
            POINT at;
            GetCursorPos(&at);
            ScreenToClient(popup, &at);
            PostMessageW(popup, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
        }
    }
};
SMenuEx* Driver::s_menu;
std::vector<UINT> Driver::s_keys;
int Driver::s_clickItem = -1;
SIZE Driver::s_popupSize;

class MenuTest : public UiFixture
{
protected:
    UINT Run(SMenuEx& menu, UINT flags, HWND owner, int scale, POINT at = POINT{100, 100})
    {
        Driver::s_menu = &menu;
        UINT_PTR t = SetTimer(nullptr, 0, 30, Driver::OnTimer);
        UINT r = menu.TrackPopupMenu(flags, at.x, at.y, owner, scale);
        KillTimer(nullptr, t);
        return r;
    }
};

TEST_F(MenuTest, KeysChooseASubMenuItemAndTheOwnerGetsItsCommand)
{
    CommandHost owner;
    owner.Create(nullptr, 0, 0, 50, 50);
    SMenuEx menu;
    ASSERT_TRUE(menu.LoadMenu(L"smenu:menu_test"));
    SMenuExItem* lang = menu.GetMenuItem(30);
    ASSERT_TRUE(lang && lang->GetSubMenu());
    SMenuExItem* en = lang->GetSubMenu()->GetMenuItem(32);
    ASSERT_TRUE(en);
    EXPECT_EQ(S_OK, en->SetAttribute(L"check", L"1"));
    EXPECT_TRUE(menu.GetMenuItem(32)->IsChecked());
    EXPECT_FALSE(menu.GetMenuItem(31)->IsChecked());
    EXPECT_TRUE(menu.GetMenuItem(99) == nullptr);

    Driver::s_clickItem = -1;
    Driver::s_keys = {VK_DOWN, VK_RIGHT, VK_DOWN, VK_RETURN};
    EXPECT_EQ((UINT)TRUE, Run(menu, 0, owner.m_hWnd, 150));
    ASSERT_EQ(1u, owner.commands.size());
    EXPECT_EQ(MAKEWPARAM(32, 0), owner.commands[0]);
    EXPECT_EQ(62, Driver::s_popupSize.cy); // two items of 20dp at 150 and a 1 px margin each side

    // Escape closes without a choice: the owner still hears 65535.
    Driver::s_keys = {VK_ESCAPE};
    Run(menu, 0, owner.m_hWnd, 100);
    ASSERT_EQ(2u, owner.commands.size());
    EXPECT_EQ(MAKEWPARAM(0xFFFF, 0), owner.commands[1]);
    owner.DestroyWindow();
}

TEST_F(MenuTest, AMouseMoveWhereThePointerStandsLeavesTheKeysChoice)
{
    // The menu opens at the pointer, as the program opens it. A move at the pointer's place
    // (sent when a window appears under a still pointer) lands on no item; it must not close the
    // sub-menu the keys opened. The escapes end the menu should the choice have been lost.
    // The menu and the driver read one pointer that nobody else moves, away from where other
    // tests put the real one (the corner, the middle of the display).
    CImportPatch still(nullptr, "user32.dll", "GetCursorPos", reinterpret_cast<void*>(&StandingPointer));
    ASSERT_TRUE(still.Active());
    CommandHost owner;
    owner.Create(nullptr, 0, 0, 50, 50);
    SMenuEx menu;
    ASSERT_TRUE(menu.LoadMenu(L"smenu:menu_test"));
    POINT pointer;
    ASSERT_TRUE(GetCursorPos(&pointer));
    Driver::s_clickItem = -1;
    Driver::s_keys = {VK_DOWN, VK_RIGHT, VK_DOWN, kStillPointer, VK_RETURN, VK_ESCAPE, VK_ESCAPE};
    EXPECT_EQ(32u, Run(menu, TPM_RETURNCMD, owner.m_hWnd, 100, pointer));
    owner.DestroyWindow();
}

TEST_F(MenuTest, AClickReturnsTheCommandWhenAsked)
{
    CommandHost owner;
    owner.Create(nullptr, 0, 0, 50, 50);
    SMenuEx menu;
    ASSERT_TRUE(menu.LoadMenu(L"SMENU:MENU_TEST"));
    Driver::s_clickItem = 1; // "About"
    EXPECT_EQ(40u, Run(menu, TPM_RETURNCMD, owner.m_hWnd, 100));
    EXPECT_TRUE(owner.commands.empty()); // TPM_RETURNCMD sends nothing
    Driver::s_clickItem = -1;
    owner.DestroyWindow();
}

TEST_F(MenuTest, AMissingMenuPopsUpNothing)
{
    SMenuEx menu;
    EXPECT_FALSE(menu.LoadMenu(L"smenu:no_such_menu"));
    EXPECT_EQ(0u, menu.TrackPopupMenu(TPM_RETURNCMD, 0, 0, nullptr, 100));
}

} // namespace
