#pragma once
// Combo box with a hover frame ("comboboxex"): the toolkit's combo box (list, selection, keys,
// drop-down) with a flat face of its own: a black field, a frame grey on the right and bottom
// that turns light blue on all four sides while the pointer is over it, a small white
// triangle in the lower right corner, and the current text, or a default text ("defaultText",
// translated when painted) while no item is selected. An editable box ("dropDown" 0) keeps
// the combo box's edit part, laid over the black field inside the frame and left of the drop
// mark, the field showing through it; the edit's text is the box's text, and the default text
// stands in the edit part while it is empty and no item is selected.
#include "SComboBox.h"

namespace SOUI {

class SComboBoxEx : public SComboBox
{
    SOUI_CLASS_NAME(SComboBoxEx, SComboBox, L"comboboxex")
public:
    SComboBoxEx();
    HRESULT ApplyAttribute(const SStringW& strName, const SStringW& strValue, BOOL bLoading) override;
    // Paints itself and tracks the pointer itself: the pointer's move and leave messages end
    // here (a leave ends the window's hover state too); everything else is the combo box's.
    BOOL RouteMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void DrawControl(IRenderTarget* pRT);
    // What the face shows: the default text, translated now, while it is set, no item is
    // selected and the box has no text (an editable box's edit part is empty); else the combo
    // box's text.
    SStringW GetShownText() const;

    // The edit part of an editable box: the black field inside the frame, left of the drop
    // button.
    RECT GetEditRect() const override;

    int m_nBorderSize;
    DWORD m_dwHover; // bit 0: the pointer is over the control
    SStringW m_strDefaultText; // as written ("@string/" resolved), translated at paint

private:
    bool ShowsDefaultText() const;
    // The pointer's leave: the window's hover state goes and its leave event is raised.
    void EndHover();
    void DrawDropMark(IRenderTarget* pRT, const RECT& rc, int scale, int margin);
};

} // namespace SOUI
