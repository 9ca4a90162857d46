/*
 * Provides the shared helpers for the check family tests. Host wraps a body of controls in a fixed
 * 400x300 layout, builds a host window and updates it, so window rectangles are ready. The mouse
 * and key helpers send messages synchronously to the host's window handle, at points relative to a
 * control's window rectangle, so controls react through the host's own message handling. Px and
 * Nearest read a drawn pixel and pick the closest expected colour. CmdCounter subscribes to one
 * control's command events.
 */
#include "CheckFamilyFixture.h"

#include <cstdlib>

using namespace SOUI;

std::unique_ptr<SHostWnd> CheckFamilyTest::Host(const std::wstring& body, int scale)
{
    const std::wstring xml = L"<SOUI width='400' height='300'><root colorBkgnd='#204060'>" + body + L"</root></SOUI>";
    std::unique_ptr<SHostWnd> host = MakeHost(xml.c_str(), scale);
    host->UpdateHost();
    return host;
}

// The host is updated first, so the pixel reflects the latest state. (x,y) is relative to the
// control's window rectangle.
DWORD CheckFamilyTest::Px(SHostWnd& host, SWindow* wnd, int x, int y)
{
    host.UpdateHost();
    const RECT rc = wnd->GetWindowRect();
    return PixelAt(host, rc.left + x, rc.top + y);
}

// Returns the index of the candidate whose low three bytes have the smallest sum of absolute
// differences from the pixel. The top byte is ignored. On a tie the earlier candidate is kept, and
// an empty list gives -1.
int CheckFamilyTest::Nearest(DWORD pixel, std::initializer_list<COLORREF> candidates)
{
    int best = -1, bestDist = 0, i = 0;
    for (COLORREF cr : candidates)
    {
        const DWORD want = Opaque(cr);
        int dist = 0;
        for (int shift = 0; shift < 24; shift += 8)
            dist += std::abs(static_cast<int>((pixel >> shift) & 0xFF) - static_cast<int>((want >> shift) & 0xFF));
        if (best < 0 || dist < bestDist)
        {
            best = i;
            bestDist = dist;
        }
        ++i;
    }
    return best;
}

// Turns a control-relative point into host coordinates packed into an LPARAM.
static LPARAM PointIn(SWindow* wnd, int x, int y)
{
    const RECT rc = wnd->GetWindowRect();
    return MAKELPARAM(rc.left + x, rc.top + y);
}

void CheckFamilyTest::MoveTo(SHostWnd& host, SWindow* wnd, int x, int y)
{
    ::SendMessageW(host.m_hWnd, WM_MOUSEMOVE, 0, PointIn(wnd, x, y));
}

void CheckFamilyTest::Press(SHostWnd& host, SWindow* wnd, int x, int y)
{
    MoveTo(host, wnd, x, y);
    ::SendMessageW(host.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, PointIn(wnd, x, y));
}

// The move with the button held comes before the button-up. A release point outside the control is
// therefore first seen as a drag out of it.
void CheckFamilyTest::Release(SHostWnd& host, SWindow* wnd, int x, int y)
{
    ::SendMessageW(host.m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, PointIn(wnd, x, y));
    ::SendMessageW(host.m_hWnd, WM_LBUTTONUP, 0, PointIn(wnd, x, y));
}

void CheckFamilyTest::Click(SHostWnd& host, SWindow* wnd)
{
    Press(host, wnd);
    Release(host, wnd);
}

// Sends the sequence down, up, double-click, up. That has two button-up messages, which the input
// tests expect to toggle an auto-check button twice.
void CheckFamilyTest::DoubleClick(SHostWnd& host, SWindow* wnd)
{
    Click(host, wnd);
    ::SendMessageW(host.m_hWnd, WM_LBUTTONDBLCLK, MK_LBUTTON, PointIn(wnd, 2, 2));
    Release(host, wnd);
}

void CheckFamilyTest::Key(SHostWnd& host, UINT vk)
{
    ::SendMessageW(host.m_hWnd, WM_KEYDOWN, vk, 0);
    ::SendMessageW(host.m_hWnd, WM_KEYUP, vk, 0);
}

// Subscribes this counter's OnCmd handler to the control's command event.
void CmdCounter::Watch(SWindow* wnd)
{
    wnd->SubscribeEvent(EventCmd::EventID, Subscriber(&CmdCounter::OnCmd, this));
}
