#pragma once
// The end-to-end scenarios of the simulated program. Each runs on its own thread while the
// program runs, drives it through CScenarioHost and ends it.
#include "ScenarioHost.h"
#include "SimUpgradeDevice.h"

#include <memory>
#include <string>

// The start-up globals as the entry point finds them.
struct EntryState
{
    int dpiScale = 0;
    size_t deviceModels = 0;
    int crashDumpCsidl = 0;
    bool crashDumpInstalled = true;
    bool dbgHelpLoaded = true;
    bool mutexNamed = false;
    bool mutexHandle = true;
};
// Reads them; called first thing in the entry point.
EntryState ReadEntryState();

struct ScenarioOptions
{
    std::wstring outDir; // where screenshots go
    EntryState entry;
};

struct ScenarioDevices
{
    std::unique_ptr<CSimUpgradeDevice> device;
    std::unique_ptr<CSimDevice> other; // a plain device, such as one that does not open
};

typedef void (*ScenarioFn)(CScenarioHost& host, ScenarioDevices& devices, const ScenarioOptions& options);

// The scenario of that name, or null.
ScenarioFn FindScenario(const std::wstring& name);
// Plugs what the scenario expects to find at start-up (before the program starts).
void PrepareScenario(const std::wstring& name, ScenarioDevices& devices);
