#pragma once
// The family's fixture: the program's controls and resources plus the family's own definitions
// (the gallery's scroll-bar skin and edit style), hosts from a root's XML at a scale, and real
// mouse and key messages sent to a host window.
#include "ControlsFixture.h"

#include <memory>

// A host that tells whether it has something to repaint.
class ProbeHost : public SOUI::SHostWnd
{
public:
    bool HasPendingPaint() const { return HasInvalidArea() != FALSE; }
};

class EditComboListFixture : public ControlsFixture
{
protected:
    void SetUp() override;

    // A shown, laid-out and painted host of the size (layout pixels, scaled) whose root holds the
    // children's XML.
    std::unique_ptr<ProbeHost> Host(const wchar_t* children, int width, int height, int scale = 100);

    static void Move(SOUI::SHostWnd* host, int x, int y);
    static void Click(SOUI::SHostWnd* host, int x, int y);
    static void DoubleClick(SOUI::SHostWnd* host, int x, int y);
    // A wheel turn over the host's client point (the message carries screen coordinates).
    static void Wheel(SOUI::SHostWnd* host, int x, int y, short delta);
    // A key-down; an auto-repeated one carries the "was down" bit.
    static void Key(SOUI::SHostWnd* host, UINT vk, bool repeated = false);
};
