/*
 * Draws the labelled scale: ScaleTextTicks gives the tick, label and spine rectangles, which are
 * filled opaque white through a GDI+ canvas, and then each label text is drawn in its rectangle.
 * TakeLabels alone splits the comma text, for both the scaleText attribute and SetScaleText.
 */
#include "scale/SScaleText.h"

#include "common/ColorAttribute.h"
#include "common/GdipCanvas.h"
#include "common/PaintMessage.h"
#include "SAttrParse.h"
#include "scale/ScaleMarks.h"

namespace SOUI {

// Defaults at scale 100: long ticks 8 wide, a 6-pixel top margin, and labels beginning 7 pixels
// above the next tick.
SScaleText::SScaleText()
    : m_nLabelCount(9), m_fScaleWidth(8.0f), m_fScaleOffsetTop(6.0f), m_nTextOffsetTop(7), m_crScaleColor(0xFFFFFFFF)
{
}

bool SScaleText::TakeLabels(const SStringW& text)
{
    std::vector<SStringW> pieces = SplitString(text, L',');
    m_nLabelCount = (int)pieces.size();
    if (pieces.empty()) return false;
    m_labels.swap(pieces);
    return true;
}

HRESULT SScaleText::ApplyAttribute(const SStringW& strName, const SStringW& strValue, BOOL bLoading)
{
    // Answers S_FALSE by default; scaleText sets S_OK, and scaleColor takes what the colour parse
    // returns.
    HRESULT hr = S_FALSE;
    if (_wcsicmp(strName, L"scaleColor") == 0)
        hr = ApplyColorAttribute(strValue, m_crScaleColor, S_FALSE);
    else if (_wcsicmp(strName, L"sacaleWidth") == 0)
        SAttrParse::Float(strValue, &m_fScaleWidth);
    else if (_wcsicmp(strName, L"scaleText") == 0)
    {
        // The result is not checked: a text without pieces still answers S_OK, with zero ticks.
        TakeLabels(strValue);
        hr = S_OK;
    }
    else if (_wcsicmp(strName, L"scaleOffsetTop") == 0)
        SAttrParse::Float(strValue, &m_fScaleOffsetTop);
    else if (_wcsicmp(strName, L"textOffsetTop") == 0)
        m_nTextOffsetTop = SAttrParse::Int(strValue);
    else
        return SWindow::ApplyAttribute(strName, strValue, bLoading);
    return CompleteAttribute(strName, strValue, bLoading, hr);
}

void SScaleText::SetScaleText(const SStringW& text)
{
    // Without pieces it returns before invalidating, so the zero count shows only at whatever
    // repaint comes next.
    if (!TakeLabels(text)) return;
    RECT rc = GetClientRect();
    InvalidateRect(&rc);
}

BOOL SScaleText::RouteMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (RoutePaintToDrawControl(this, uMsg, wParam, pResult)) return TRUE;
    return SWindow::RouteMessage(uMsg, wParam, lParam, pResult);
}

void SScaleText::DrawControl(IRenderTarget* pRT)
{
    Gdiplus::RectF spine;
    const std::vector<ScaleTick> ticks = ScaleTextTicks(GetClientRect(), GetScale(), m_nLabelCount, m_fScaleWidth,
                                                        m_fScaleOffsetTop, m_nTextOffsetTop, &spine);
    {
        GdipCanvas canvas(pRT, Gdiplus::SmoothingModeAntiAlias);
        Gdiplus::SolidBrush white{Gdiplus::Color(static_cast<Gdiplus::ARGB>(0xFFFFFFFF))};
        for (const ScaleTick& tick : ticks) canvas->FillRectangle(&white, tick.tick);
        // One tick gives an empty spine rectangle, so nothing is filled for it.
        if (spine.Width > 0) canvas->FillRectangle(&white, spine);
    }
    // The labels once the device context is back, in the window's font and text colour. A tick
    // without a text of its own (the count is 9 before any labels are given) has no label.
    for (size_t i = 0; i < ticks.size() && i < m_labels.size(); ++i)
    {
        if (!ticks[i].hasLabel) continue;
        SStringW label = m_labels[i];
        // Only spaces are trimmed, so a label of blanks is skipped while " 10" draws as "10".
        label.Trim(L' ');
        if (label.IsEmpty()) continue;
        RECT rc = ticks[i].label;
        DrawWindowText(pRT, label, &rc);
    }
}

} // namespace SOUI
