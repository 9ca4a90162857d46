#pragma once
// Value edit box ("edit2"): the toolkit's edit with a flat face (black, with a border strip on
// the right and bottom edges), a look for a value that is not available ("showDisableState": a
// short white bar instead of the text, and no stepping), step requests from the up and down
// arrow keys and the wheel (EventEditValueChanging, +1 or -1; the text is left to the owner),
// select-all on a double click, and text insets per display scale ("scaleInset").
#include "edit/EventEditValueChanging.h"
#include "SRichEdit.h"

#include <map>

namespace SOUI {

class SEdit2 : public SEdit
{
    SOUI_CLASS_NAME(SEdit2, SEdit, L"edit2")
public:
    SEdit2();
    HRESULT ApplyAttribute(const SStringW& strName, const SStringW& strValue, BOOL bLoading) override;
    BOOL RouteMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    // The edit's own scale handling, then the inset listed for exactly this scale, if any.
    void ApplyScale(int nScale) override;
    void DrawControl(IRenderTarget* pRT);

    // Shows the value (true) or the look without a value (false), and repaints.
    void SetValueEnabled(const bool& bEnabled);
    // Reads a "scaleInset" value: insets separated by ";" (empty pieces dropped), the first for
    // scale 125, then 150, 175, 200, 225, 250, 300 and 350; later pieces are ignored. Each replaces
    // the entry of its scale; other entries stay. Nothing is applied now.
    int ParseScaleInset(const SStringW& strValue);

    BOOL m_bShowDisableState;
    COLORREF m_crBorder;
    int m_nBorderSize;
    std::map<int, SStringW> m_mapScaleInset; // scale in percent -> "inset" value

private:
    void RaiseValueChanging(int nDelta);
};

} // namespace SOUI
