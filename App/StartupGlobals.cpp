// The program's globals that exist before wWinMain runs and after it has returned. They are
// defined together, in this one file, because their order matters and only the order within
// one file is fixed: they come up in the order written here and go down in the reverse order
// (the crash-dump record first, then the device-model table, then the application object, whose
// destructor stops the upgrade thread and releases the single-instance mutex).
//
// Only theApp runs code to come up; the other three hold their start values from load. Nothing
// that theApp's construction uses is itself a global of another file that needs code to come up,
// so the order of the files at link time does not matter.
#include "App.h"
#include "CrashDump.h"
#include "DeviceModelTable.h"
#include "DpiScale.h"

CDpiScale g_dpiScale;
CAudioEffectApp theApp;
std::vector<DeviceModelInfo> g_vecDeviceModels;
CCrashDump g_crashDump;
