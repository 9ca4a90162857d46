#include "common/SkinIndexForState.h"

#include "SSkin.h"

namespace SOUI {

int SkinIndexForState(DWORD dwState, int nStates)
{
    // The toolkit's own rule agrees for skins of up to four images; it also knows eight-image
    // skins, which here show their first image like any other count.
    return nStates >= 2 && nStates <= 4 ? SkinStateIndex(dwState, nStates) : 0;
}

} // namespace SOUI
