#pragma once
// Rounded panel ("roundrectanglewindow"): a plain window painted as a rectangle with rounded
// corners along its outermost pixels, an anti-aliased border line around a filled face, then
// its text and focus mark. The radius and the border width are pixels and do not follow the
// scale; the face is filled after the border, so it covers the border's inner half.
#include "SWindow.h"

namespace SOUI {

class SRoundRectangleWindow : public SWindow
{
    SOUI_CLASS_NAME(SRoundRectangleWindow, SWindow, L"roundrectanglewindow")
public:
    SRoundRectangleWindow();
    HRESULT ApplyAttribute(const SStringW& strName, const SStringW& strValue, BOOL bLoading) override;
    BOOL RouteMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void DrawControl(IRenderTarget* pRT);

    float m_fRadius;     // corner radius, pixels
    int m_nBorderSize;   // border line width, pixels
    COLORREF m_crLine;   // border colour
    COLORREF m_crBkgnd;  // face colour
};

} // namespace SOUI
