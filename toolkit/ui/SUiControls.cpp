#include "SUiControls.h"

namespace SOUI {
void RegisterUiControls(SObjectFactoryMgr& mgr)
{
    (void)mgr;
}
} // namespace SOUI
