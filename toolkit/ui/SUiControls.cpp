/*
 * Registers the panel, rich edit, edit, combo box and list view window classes with the given
 * factory registry.
 */
#include "SUiControls.h"
#include "SComboBox.h"
#include "SListView.h"
#include "SPanel.h"
#include "SRichEdit.h"

namespace SOUI {
void RegisterUiControls(SObjectFactoryMgr& mgr)
{
    mgr.TplRegisterFactory<SPanel>();
    mgr.TplRegisterFactory<SRichEdit>();
    mgr.TplRegisterFactory<SEdit>();
    mgr.TplRegisterFactory<SComboBox>();
    mgr.TplRegisterFactory<SListView>();
}
} // namespace SOUI
