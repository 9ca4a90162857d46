#pragma once
// Hosts for the check and radio button family: a layout body on a known background at a scale,
// pixels read relative to a control, real mouse and key input.
#include "ControlsFixture.h"

#include <initializer_list>
#include <memory>
#include <string>

class CheckFamilyTest : public ControlsFixture
{
protected:
    // The host background, "#204060".
    static const COLORREF kBackground = 0xFF604020;

    // A host whose root (on the background colour) holds the layout body, painted.
    std::unique_ptr<SOUI::SHostWnd> Host(const std::wstring& body, int scale = 100);
    // Paints what changed and reads the pixel at (x, y) of the window's rectangle.
    static DWORD Px(SOUI::SHostWnd& host, SOUI::SWindow* wnd, int x, int y);
    // Of the candidate toolkit colours, the index of the one nearest to a painted pixel: an
    // anti-aliased mark is told by its centre.
    static int Nearest(DWORD pixel, std::initializer_list<COLORREF> candidates);

    // Real input through the host window, at points of the window's rectangle.
    static void MoveTo(SOUI::SHostWnd& host, SOUI::SWindow* wnd, int x, int y);
    static void Press(SOUI::SHostWnd& host, SOUI::SWindow* wnd, int x = 2, int y = 2);
    static void Release(SOUI::SHostWnd& host, SOUI::SWindow* wnd, int x = 2, int y = 2);
    static void Click(SOUI::SHostWnd& host, SOUI::SWindow* wnd);
    static void DoubleClick(SOUI::SHostWnd& host, SOUI::SWindow* wnd);
    static void Key(SOUI::SHostWnd& host, UINT vk);
};

// Counts the command events of a window.
struct CmdCounter
{
    int count = 0;
    bool OnCmd(SOUI::EventArgs*)
    {
        ++count;
        return false;
    }
    void Watch(SOUI::SWindow* wnd);
};
