#pragma once
// One rule for a control whose message routine hands a message to its base class's reaction
// besides doing its own work (an edit that steps a value on the wheel, a list that announces the
// wheel): the base reacts once, through the reaction called here, and a message that the
// reaction leaves unhandled goes back to the host as unhandled (which offers it to the parent or
// the accelerators), never on to the base's routing as well, which would react a second time
// (two scroll steps from one turn of the wheel, or two caret moves from one key).
#include "SWindow.h"

namespace SOUI {

// The window's wheel reaction with the key flags, delta and point of the message. The result is
// the reaction's answer, which also tells whether the wheel was taken.
BOOL WheelToBase(SWindow* pWnd, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
// The window's key-down reaction with the key, repeat count and flags of the message; whether the
// key was taken (the reaction clears the mark for a key it leaves to others).
BOOL KeyDownToBase(SWindow* pWnd, WPARAM wParam, LPARAM lParam);

} // namespace SOUI
