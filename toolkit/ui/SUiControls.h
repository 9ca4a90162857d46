#pragma once
// Registration of the toolkit's scrolling and text-input controls (panel, edit, combo box,
// list view) with a factory registry.
#include "SObjectFactoryMgr.h"
#include "SRicheditMenuDef.h"

namespace SOUI {
void RegisterUiControls(SObjectFactoryMgr& mgr);
}
