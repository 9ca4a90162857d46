#pragma once
// Drawing objects of the render target: pens, solid brushes and fonts. They are reference
// counted; a render target keeps the selected ones alive while they are selected.
#include "IObjRef.h"
#include "SString.h"

#include <windows.h>

namespace SOUI {

enum RenderObjType
{
    OT_PEN = 1,
    OT_BRUSH = 2,
    OT_FONT = 3,
};

struct IRenderObj : IObjRef
{
    virtual int ObjectType() const = 0;
};

// A pen: Win32 style (PS_SOLID, PS_DASH, PS_DOT, PS_NULL...), colour and width in pixels.
class SPen : public TObjRefImpl<IRenderObj>
{
public:
    SPen(int style, COLORREF cr, int width) : m_nStyle(style), m_cr(cr), m_nWidth(width) {}
    int ObjectType() const override { return OT_PEN; }
    int GetStyle() const { return m_nStyle; }
    COLORREF GetColor() const { return m_cr; }
    int GetWidth() const { return m_nWidth; }

private:
    int m_nStyle;
    COLORREF m_cr;
    int m_nWidth;
};
typedef SPen IPen;

class SBrush : public TObjRefImpl<IRenderObj>
{
public:
    explicit SBrush(COLORREF cr) : m_cr(cr) {}
    int ObjectType() const override { return OT_BRUSH; }
    COLORREF GetColor() const { return m_cr; }

private:
    COLORREF m_cr;
};
typedef SBrush IBrush;

// A GDI font. The object owns its HFONT.
class SFont : public TObjRefImpl<IRenderObj>
{
public:
    explicit SFont(const LOGFONTW& lf);
    ~SFont() override;
    int ObjectType() const override { return OT_FONT; }
    HFONT GetHFont() const { return m_hFont; }
    const LOGFONTW& LogFont() const { return m_lf; }
    int TextHeight() const; // line height in pixels
    // Measures text like DrawTextW with DT_CALCRECT; with DT_WORDBREAK the width is limited
    // to maxWidth (when above 0).
    SIZE MeasureText(LPCWSTR text, int len, UINT format = DT_SINGLELINE, int maxWidth = 0) const;

private:
    LOGFONTW m_lf;
    HFONT m_hFont;
};
typedef SFont IFont;

} // namespace SOUI
