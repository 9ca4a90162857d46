/*
 * Builds one-control hosts for the shape tests, drives them with mouse and key messages sent
 * straight to the host window, and reads their painted pixels back. Single paints the host once,
 * and Wipe clears part of its render target so that a later Repaint shows only what is drawn anew.
 * AddInputSkin registers its colour skin in the program-wide SUiDef table, where later tests find
 * it too.
 */
#include "ShapesSupport.h"

#include "SUiDef.h"

#include <cstdio>
#include <cstdlib>

using namespace SOUI;

std::unique_ptr<SHostWnd> ShapesFixture::Single(const std::wstring& element, int wDp, int hDp, int scale)
{
    // For element <x/>, width 120 and height 40 this gives <SOUI width='120dp'
    // height='40dp'><root><x/></root></SOUI>.
    const std::wstring xml = L"<SOUI width='" + std::to_wstring(wDp) + L"dp' height='" + std::to_wstring(hDp) +
                             L"dp'><root>" + element + L"</root></SOUI>";
    std::unique_ptr<SHostWnd> host = MakeHost(xml.c_str(), scale);
    host->ShowWindow(SW_SHOWNOACTIVATE);
    host->UpdateHost();
    return host;
}

void ShapesFixture::MouseMove(SHostWnd& host, int x, int y)
{
    ::SendMessageW(host.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
}

void ShapesFixture::MouseDown(SHostWnd& host, int x, int y)
{
    ::SendMessageW(host.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
}

void ShapesFixture::MouseUp(SHostWnd& host, int x, int y)
{
    ::SendMessageW(host.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

void ShapesFixture::Key(SHostWnd& host, UINT msg, UINT vk)
{
    ::SendMessageW(host.m_hWnd, msg, vk, 0);
}

void ShapesFixture::Wipe(SHostWnd& host, const RECT& rc)
{
    host.GetRenderTarget()->ClearRect(&rc, 0);
}

void ShapesFixture::AddInputSkin()
{
    // If a skin already has this name, the call returns early, so repeated calls add the skin only
    // once.
    if (SUiDef::Instance().GetSkin(L"shapes_input_bk", 100)) return;
    IObject* obj = m_core->CreateObject(SObjectInfo(L"colorrect", OT_SKIN));
    ASSERT_TRUE(obj);
    ISkinObj* skin = static_cast<ISkinObj*>(obj);
    skin->ApplyAttribute(L"name", L"shapes_input_bk", TRUE);
    skin->ApplyAttribute(L"normal", L"#102030", TRUE);
    skin->ApplyAttribute(L"hover", L"#203040", TRUE);
    skin->ApplyAttribute(L"pushed", L"#304050", TRUE);
    skin->ApplyAttribute(L"disabled", L"#405060", TRUE);
    SUiDef::Instance().AddSkin(L"shapes_input_bk", skin);
    skin->Release();
}

std::string Hex(DWORD v)
{
    char buf[16];
    // "0x", eight hex digits and the terminator take 11 bytes, which fits the 16-byte buffer.
    snprintf(buf, sizeof(buf), "0x%08lX", (unsigned long)v);
    return buf;
}

bool Near(DWORD pixel, DWORD expected, int tol)
{
    // For example, Near(0xFF102030, 0xFF112131, 1) holds, but any difference in alpha fails at
    // once, whatever the tolerance.
    if (Channel(pixel, 3) != Channel(expected, 3)) return false;
    for (int c = 0; c < 3; ++c)
        if (std::abs(Channel(pixel, c) - Channel(expected, c)) > tol) return false;
    return true;
}

void ExpectPixels(SHostWnd& host, const std::vector<Sample>& samples, DWORD expected, const std::string& what)
{
    for (const Sample& s : samples)
        EXPECT_EQ(Hex(expected), Hex(PixelOf(host, s.x, s.y))) << what << " at " << s.x << "," << s.y;
}
