#pragma once
// What the shape and scale tests share: a host holding one control at its top-left corner,
// real pointer and key messages, and pixel comparisons.
#include "ControlsFixture.h"

#include <string>
#include <vector>

class ShapesFixture : public ControlsFixture
{
protected:
    // A shown host of wDp x hDp (layout pixels) at the scale holding the element (which names
    // itself "c" and carries no position: it sits at 0,0), laid out and painted.
    std::unique_ptr<SOUI::SHostWnd> Single(const std::wstring& element, int wDp, int hDp, int scale);
    // Paints what is pending.
    static void Repaint(SOUI::SHostWnd& host) { host.UpdateHost(); }
    static void MouseMove(SOUI::SHostWnd& host, int x, int y);
    static void MouseDown(SOUI::SHostWnd& host, int x, int y);
    static void MouseUp(SOUI::SHostWnd& host, int x, int y);
    static void Key(SOUI::SHostWnd& host, UINT msg, UINT vk);
    // Wipes the host's pixels in the rectangle (without asking for a repaint), to see what the
    // next paint draws again.
    static void Wipe(SOUI::SHostWnd& host, const RECT& rc);
    // Adds the four-state colour skin "shapes_input_bk" (normal #102030, hover #203040, pushed
    // #304050, disabled #405060) to the program's skins, once.
    void AddInputSkin();
};

// The host's pixel (premultiplied BGRA as 0xAARRGGBB).
inline DWORD PixelOf(SOUI::SHostWnd& host, int x, int y)
{
    return host.GetRenderTarget()->GetPixel(x, y);
}
// Counts the clicks (EventCmd) of a window.
struct ClickCounter
{
    int n = 0;
    explicit ClickCounter(SOUI::SWindow* w) { w->SubscribeEvent(SOUI::EVT_CMD, SOUI::Subscriber(&ClickCounter::OnCmd, this)); }
    bool OnCmd(SOUI::EventArgs*)
    {
        ++n;
        return true;
    }
};
// "0xAARRGGBB" for failure messages.
std::string Hex(DWORD v);
// Every colour channel of the pixel within tol of the expected one (alpha exact).
bool Near(DWORD pixel, DWORD expected, int tol);
// A channel (0 blue, 1 green, 2 red, 3 alpha) of a pixel.
inline int Channel(DWORD pixel, int c) { return (int)((pixel >> (8 * c)) & 0xFF); }

// A pixel position.
struct Sample
{
    int x, y;
};
// Checks that the host has the pixel at every sample of the list.
void ExpectPixels(SOUI::SHostWnd& host, const std::vector<Sample>& samples, DWORD expected, const std::string& what);
// The window named "c" of the host, of class T.
template <class T> T* Get(SOUI::SHostWnd& host)
{
    return host.FindChildByName2<T>(L"c");
}
