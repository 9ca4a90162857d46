/*
 * Registers the control library's 33 classes with a toolkit factory manager, one
 * TplRegisterFactory call per class with false as its argument, in a fixed sequence that follows
 * the numbered rows below.
 */
#include "ControlRegistration.h"

#include "buttons/SArrowButton.h"
#include "buttons/SBorderButton.h"
#include "buttons/SButtonEx.h"
#include "checks/SCheckBoxButton.h"
#include "checks/SCheckButton.h"
#include "checks/SCheckButtonEx.h"
#include "buttons/SCloseBtn.h"
#include "edit/SComboBoxEx.h"
#include "checks/SCommonGroupLinkCheckBox.h"
#include "buttons/SDot.h"
#include "edit/SEdit2.h"
#include "eq/SEQ.h"
#include "eq/SEqCurve.h"
#include "eq/SEqGraphics.h"
#include "eq/SEqGrid.h"
#include "checks/SFilterGroupLinkCheckBox.h"
#include "buttons/SInputButton.h"
#include "shapes/SInputText.h"
#include "edit/SListViewEx.h"
#include "buttons/SMenuBtn.h"
#include "buttons/SMinimizeBtn.h"
#include "eq/SMoveThumb.h"
#include "checks/SMuteCheckButton.h"
#include "SObjectFactoryMgr.h"
#include "sliders/SFreqSlider.h"
#include "sliders/Slider.h"
#include "sliders/SRoundThumbSlider.h"
#include "checks/SRadioButton.h"
#include "checks/SRadioEx.h"
#include "shapes/SRoundRectangleWindow.h"
#include "scale/SScale.h"
#include "scale/SScaleText.h"
#include "edit/SSkinVScrollbar.h"
#include "buttons/STriangleButton.h"

namespace SOUI {

void RegisterProgramControls(SObjectFactoryMgr* pFactoryMgr)
{
    // With no manager, nothing is registered and the caller is not told.
    if (!pFactoryMgr) return;
    // The library's class index, in registration order; each class is registered at its row.
    // 1. slider
    pFactoryMgr->TplRegisterFactory<Slider>(false);
    // 2. roundThumbSlider
    pFactoryMgr->TplRegisterFactory<SRoundThumbSlider>(false);
    // 3. freqSlider
    pFactoryMgr->TplRegisterFactory<SFreqSlider>(false);
    // 4. checkbtn
    pFactoryMgr->TplRegisterFactory<SCheckButton>(false);
    // 5. radiobtn
    pFactoryMgr->TplRegisterFactory<SRadioButton>(false);
    // 6. radioex
    pFactoryMgr->TplRegisterFactory<SRadioEx>(false);
    // 7. arrowbtn
    pFactoryMgr->TplRegisterFactory<SArrowButton>(false);
    // 8. trianglebtn
    pFactoryMgr->TplRegisterFactory<STriangleButton>(false);
    // 9. roundrectanglewindow
    pFactoryMgr->TplRegisterFactory<SRoundRectangleWindow>(false);
    // 10. buttonex
    pFactoryMgr->TplRegisterFactory<SButtonEx>(false);
    // 11. listviewex
    pFactoryMgr->TplRegisterFactory<SListViewEx>(false);
    // 12. mutecheckbtn
    pFactoryMgr->TplRegisterFactory<SMuteCheckButton>(false);
    // 13. checkbtnex
    pFactoryMgr->TplRegisterFactory<SCheckButtonEx>(false);
    // 14. checkboxbtn
    pFactoryMgr->TplRegisterFactory<SCheckBoxButton>(false);
    // 15. filterGropLinkCheck
    pFactoryMgr->TplRegisterFactory<SFilterGroupLinkCheckBox>(false);
    // 16. commonGroupLinkCheckBox
    pFactoryMgr->TplRegisterFactory<SCommonGroupLinkCheckBox>(false);
    // 17. comboboxex
    pFactoryMgr->TplRegisterFactory<SComboBoxEx>(false);
    // 18. scale
    pFactoryMgr->TplRegisterFactory<SScale>(false);
    // 19. scaleText
    pFactoryMgr->TplRegisterFactory<SScaleText>(false);
    // 20. menubtn
    pFactoryMgr->TplRegisterFactory<SMenuBtn>(false);
    // 21. minbtn
    pFactoryMgr->TplRegisterFactory<SMinimizeBtn>(false);
    // 22. closebtn
    pFactoryMgr->TplRegisterFactory<SCloseBtn>(false);
    // 23. inputbtn
    pFactoryMgr->TplRegisterFactory<SInputButton>(false);
    // 24. inputText
    pFactoryMgr->TplRegisterFactory<SInputText>(false);
    // 25. dot
    pFactoryMgr->TplRegisterFactory<SDot>(false);
    // 26. eq
    pFactoryMgr->TplRegisterFactory<SEQ>(false);
    // 27. moveThumb
    pFactoryMgr->TplRegisterFactory<SMoveThumb>(false);
    // 28. eqgrid
    pFactoryMgr->TplRegisterFactory<SEqGrid>(false);
    // 29. eqcurve
    pFactoryMgr->TplRegisterFactory<SEqCurve>(false);
    // 30. eqgraphics
    pFactoryMgr->TplRegisterFactory<SEqGraphics>(false);
    // 31. edit2
    pFactoryMgr->TplRegisterFactory<SEdit2>(false);
    // 32. borderbtn
    pFactoryMgr->TplRegisterFactory<SBorderButton>(false);
    // 33. vscrollbar
    pFactoryMgr->TplRegisterFactory<SSkinVScrollbar>(false);
}

} // namespace SOUI
