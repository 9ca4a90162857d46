#pragma once
// Scale ("scale"): a vertical column of tick marks, alternately long and short, joined by a spine,
// either against the right edge (showType 0) or about the centre line (other values). The marks
// are opaque white; the control takes no input.
#include "SWindow.h"

namespace SOUI {

class SScale : public SWindow
{
    SOUI_CLASS_NAME(SScale, SWindow, L"scale")
public:
    static const int kMaxMarks = 100; // "scaleNum" above it is refused (E_FAIL), the old count kept

    SScale();
    HRESULT ApplyAttribute(const SStringW& strName, const SStringW& strValue, BOOL bLoading) override;
    BOOL RouteMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void DrawControl(IRenderTarget* pRT);

    int m_nScaleNum;          // number of marks
    COLORREF m_crScaleColor;  // stored; the marks are drawn opaque white
    int m_nShowType;          // 0 right-edge column, 1 centred with every mark, else centred outline
    float m_fScaleOffsetTop;  // margin above the first mark, at scale 100
};

} // namespace SOUI
