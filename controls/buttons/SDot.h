#pragma once
// Dot ("dot"): a button drawn as a filled circle, in its checked colour while the window's
// checked flag is set and grey otherwise. No text, skin or focus mark; clicks and keys are the
// toolkit button's.
#include "SButton.h"

namespace SOUI {

class SDot : public SButton
{
    SOUI_CLASS_NAME(SDot, SButton, L"dot")
public:
    static const int kMaxDotSize = 1000; // "dotSize" above it is refused (E_FAIL), the old size kept

    SDot();
    HRESULT ApplyAttribute(const SStringW& strName, const SStringW& strValue, BOOL bLoading) override;
    BOOL RouteMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void DrawControl(IRenderTarget* pRT);

    // Sets or clears the checked flag and repaints; a value equal to the flag changes nothing.
    void SetChecked(const BOOL& bChecked);

    // The circle's bounding square (left, top, diameter) in the window rectangle: a positive
    // size is scaled and centred; 0 or less spans the window's width less 2 pixels from
    // (left + 1, top + 1), whatever its height.
    static void DotSquare(const RECT& rcWindow, int nDotSize, int nScale, int* pLeft, int* pTop, int* pDiameter);

    static const DWORD kUncheckedArgb = 0xFF808080; // GDI+ order

    COLORREF m_crBkgndChecked;
    int m_nDotSize; // diameter at scale 100; 0 or less: the window's width less 2
};

} // namespace SOUI
