#pragma once
// Which image of a skin shows a window state (hover 0x01, pushed 0x02, checked 0x04, disabled
// 0x10; other bits are ignored), by the skin's number of images:
//   2: 1 when pushed or checked, else 0;
//   3: 2 when pushed or checked, else 1 when hovered, else 0;
//   4: 3 when disabled, else as with 3;
//   any other number: 0.
#include <windows.h>

namespace SOUI {

int SkinIndexForState(DWORD dwState, int nStates);

} // namespace SOUI
