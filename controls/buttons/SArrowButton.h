#pragma once
// Arrow button ("arrowbtn"): a push button drawn as a five-cornered arrow pointing up, down, left
// or right, filled and outlined in a colour pair chosen by the state (normal, hover, pushed). It
// draws no text and no focus mark; pressing, clicks and keys are the toolkit button's.
#include "SButton.h"

namespace SOUI {

class SArrowButton : public SButton
{
    SOUI_CLASS_NAME(SArrowButton, SButton, L"arrowbtn")
public:
    enum Orientation
    {
        Up = 0,
        Down = 1,
        Left = 2,
        Right = 3,
    };

    SArrowButton();
    HRESULT ApplyAttribute(const SStringW& strName, const SStringW& strValue, BOOL bLoading) override;
    BOOL RouteMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void DrawControl(IRenderTarget* pRT);

    // The five corners, tip first, inside the client rectangle less 3 pixels on every side (the
    // inset does not follow the scale).
    static void ArrowPoints(const RECT& rcClient, int nOrientation, POINT pts[5]);

    COLORREF m_crNormalBorder;
    COLORREF m_crNormalBk;
    COLORREF m_crHoverBorder;
    COLORREF m_crHoverBk;
    COLORREF m_crDownPushBorder;
    COLORREF m_crDownPushBk;
    int m_nOrientation;
};

} // namespace SOUI
