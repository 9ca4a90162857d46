/*
 * Prepares each test with the program's controls plus the family's UI definitions, builds shown
 * and laid-out hosts from a root's XML, and drives them with mouse and key messages sent
 * synchronously to the host window. Click starts with a Move and DoubleClick starts with a Click,
 * so each gesture carries the pointer moves the controls need to see.
 */
#include "EditComboListFixture.h"

#include "SUiDef.h"

#include <string>

using namespace SOUI;

void EditComboListFixture::SetUp()
{
    ControlsFixture::SetUp();
    // A fatal failure in the base setup leaves nothing to load the definitions into, so this stops
    // here.
    if (HasFatalFailure()) return;
    pugi::xml_document doc;
    ASSERT_TRUE(m_app->LoadXmlDocment(doc, L"EDITCOMBOLIST_INIT", L"UIDEF"));
    ASSERT_TRUE(SUiDef::Instance().LoadUiDef(doc.child(L"UIDEF"), *m_app->GetResProviderMgr()));
}

std::unique_ptr<ProbeHost> EditComboListFixture::Host(const wchar_t* children, int width, int height, int scale)
{
    // Sizes are written in dp, so a scale other than 100 enlarges the host with its contents.
    std::wstring xml = L"<SOUI width='" + std::to_wstring(width) + L"dp' height='" + std::to_wstring(height) +
                       L"dp'><root colorBkgnd='#404040'>" + children + L"</root></SOUI>";
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(xml.c_str()));
    std::unique_ptr<ProbeHost> host(new ProbeHost);
    host->SetLayoutXml(doc.child(L"SOUI"));
    HWND h = host->Create(nullptr, 0, 0, 0, 0);
    EXPECT_TRUE(h != nullptr);
    // At scale 100 nothing is sent; otherwise the new scale is dispatched first, then the window
    // is resized to the layout's size at that scale.
    if (scale != 100) {
        host->SDispatchMessage(UM_SETSCALE, scale);
        SIZE sz = host->GetLayoutSize(scale);
        ::SetWindowPos(h, nullptr, 0, 0, sz.cx, sz.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    host->ShowWindow(SW_SHOWNOACTIVATE);
    host->UpdateLayout();
    host->UpdateHost();
    return host;
}

void EditComboListFixture::Move(SHostWnd* host, int x, int y)
{
    ::SendMessageW(host->m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
}

void EditComboListFixture::Click(SHostWnd* host, int x, int y)
{
    Move(host, x, y);
    ::SendMessageW(host->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    ::SendMessageW(host->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

void EditComboListFixture::DoubleClick(SHostWnd* host, int x, int y)
{
    // The double-click message comes after a full click, in the order Windows sends them: down,
    // up, double-click, up.
    Click(host, x, y);
    ::SendMessageW(host->m_hWnd, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(x, y));
    ::SendMessageW(host->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

void EditComboListFixture::Wheel(SHostWnd* host, int x, int y, short delta)
{
    POINT pt = {x, y};
    ClientToScreen(host->m_hWnd, &pt);
    ::SendMessageW(host->m_hWnd, WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)delta), MAKELPARAM(pt.x, pt.y));
}

// The low word of lParam holds a repeat count of 1; bit 30 set marks the key as already down.
void EditComboListFixture::Key(SHostWnd* host, UINT vk, bool repeated)
{
    ::SendMessageW(host->m_hWnd, WM_KEYDOWN, vk, repeated ? (1 | (1 << 30)) : 1);
}
