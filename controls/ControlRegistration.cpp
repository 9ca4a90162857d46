#include "ControlRegistration.h"

#include "SBorderButton.h"
#include "SButtonEx.h"
#include "SCloseBtn.h"
#include "SMenuBtn.h"
#include "SMinimizeBtn.h"
#include "SObjectFactoryMgr.h"
#include "sliders/SFreqSlider.h"
#include "sliders/SRoundThumbSlider.h"
#include "sliders/Slider.h"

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
    // 5. radiobtn
    // 6. radioex
    // 7. arrowbtn
    // 8. trianglebtn
    // 9. roundrectanglewindow
    // 10. buttonex
    pFactoryMgr->TplRegisterFactory<SButtonEx>(false);
    // 11. listviewex
    // 12. mutecheckbtn
    // 13. checkbtnex
    // 14. checkboxbtn
    // 15. filterGropLinkCheck
    // 16. commonGroupLinkCheckBox
    // 17. comboboxex
    // 18. scale
    // 19. scaleText
    // 20. menubtn
    pFactoryMgr->TplRegisterFactory<SMenuBtn>(false);
    // 21. minbtn
    pFactoryMgr->TplRegisterFactory<SMinimizeBtn>(false);
    // 22. closebtn
    pFactoryMgr->TplRegisterFactory<SCloseBtn>(false);
    // 23. inputbtn
    // 24. inputText
    // 25. dot
    // 26. eq
    // 27. moveThumb
    // 28. eqgrid
    // 29. eqcurve
    // 30. eqgraphics
    // 31. edit2
    // 32. borderbtn
    pFactoryMgr->TplRegisterFactory<SBorderButton>(false);
    // 33. vscrollbar
}

} // namespace SOUI
