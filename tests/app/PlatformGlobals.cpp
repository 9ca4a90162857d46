// The program defines these two among its start-up globals, beside the application object; the
// tests of the platform pieces have no application object and define them here.
#include "CrashDump.h"
#include "DpiScale.h"

CDpiScale g_dpiScale;
CCrashDump g_crashDump;
