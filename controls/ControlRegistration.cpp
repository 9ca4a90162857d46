#include "ControlRegistration.h"

#include "SBorderButton.h"
#include "SButtonEx.h"
#include "SCloseBtn.h"
#include "SMenuBtn.h"
#include "SMinimizeBtn.h"
#include "SObjectFactoryMgr.h"

namespace SOUI {

void RegisterProgramControls(SObjectFactoryMgr* pFactoryMgr)
{
    if (!pFactoryMgr) return;
    // Index order: slider, roundThumbSlider, freqSlider, checkbtn, radiobtn, radioex, arrowbtn,
    // trianglebtn, roundrectanglewindow, buttonex, listviewex, mutecheckbtn, checkbtnex,
    // checkboxbtn, filterGropLinkCheck, commonGroupLinkCheckBox, comboboxex, scale, scaleText,
    // menubtn, minbtn, closebtn, inputbtn, inputText, dot, eq, moveThumb, eqgrid, eqcurve,
    // eqgraphics, edit2, borderbtn, vscrollbar. The classes the program's layouts place:
    pFactoryMgr->TplRegisterFactory<SButtonEx>(false);
    pFactoryMgr->TplRegisterFactory<SMenuBtn>(false);
    pFactoryMgr->TplRegisterFactory<SMinimizeBtn>(false);
    pFactoryMgr->TplRegisterFactory<SCloseBtn>(false);
    pFactoryMgr->TplRegisterFactory<SBorderButton>(false);
}

} // namespace SOUI
