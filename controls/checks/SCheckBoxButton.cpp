/*
 * Paints a bevelled check box over the whole client rectangle, then the text and focus mark.
 */
#include "checks/SCheckBoxButton.h"

#include "common/PaintCheckBox.h"

namespace SOUI {

SCheckBoxButton::SCheckBoxButton()
{
    m_nBorderSize = 2;
}

void SCheckBoxButton::DrawControl(IRenderTarget* pRT)
{
    PaintCheckBox(pRT, GetClientRect(), GetState(), GetScale(), m_nBorderSize, 6);
    DrawTextAndFocus(pRT);
}

} // namespace SOUI
