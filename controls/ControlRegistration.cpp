#include "ControlRegistration.h"

#include "SArrowButton.h"
#include "SBorderButton.h"
#include "SButtonEx.h"
#include "SCheckBoxButton.h"
#include "SCheckButton.h"
#include "SCheckButtonEx.h"
#include "SCloseBtn.h"
#include "SComboBoxEx.h"
#include "SCommonGroupLinkCheckBox.h"
#include "SDot.h"
#include "SEdit2.h"
#include "SEQ.h"
#include "SEqCurve.h"
#include "SEqGraphics.h"
#include "SEqGrid.h"
#include "SFilterGroupLinkCheckBox.h"
#include "SInputButton.h"
#include "SInputText.h"
#include "SListViewEx.h"
#include "SMenuBtn.h"
#include "SMinimizeBtn.h"
#include "SMoveThumb.h"
#include "SMuteCheckButton.h"
#include "SObjectFactoryMgr.h"
#include "sliders/SFreqSlider.h"
#include "sliders/Slider.h"
#include "sliders/SRoundThumbSlider.h"
#include "SRadioButton.h"
#include "SRadioEx.h"
#include "SRoundRectangleWindow.h"
#include "SScale.h"
#include "SScaleText.h"
#include "SSkinVScrollbar.h"
#include "STriangleButton.h"

namespace SOUI {

void RegisterProgramControls(SObjectFactoryMgr* pFactoryMgr)
{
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
