#pragma once
// A test's read of one input report that cannot hang the test: when no report has come after
// boundMs, a watchdog releases the read (CHidBase::CancelRead) and the result is FALSE. The object's
// reads stay released after that, until it is closed. The bound is a test's hang guard, far beyond
// what a report takes on a busy machine.
#include "HidBase.h"

constexpr DWORD kHidReadBoundMs = 30000;

BOOL HidReadWithin(CHidBase& hid, BYTE** ppData, DWORD boundMs = kHidReadBoundMs);
