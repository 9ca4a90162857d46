#pragma once
// The end-to-end scenarios of the simulated program. Each runs on its own thread while the
// program runs, drives it through CScenarioHost and ends it.
#include "ScenarioHost.h"
#include "SimUpgradeDevice.h"

#include <memory>
#include <string>

struct ScenarioOptions
{
    std::wstring outDir; // where screenshots go
};

struct ScenarioDevices
{
    std::unique_ptr<CSimUpgradeDevice> device;
};

typedef void (*ScenarioFn)(CScenarioHost& host, ScenarioDevices& devices, const ScenarioOptions& options);

// The scenario of that name, or null.
ScenarioFn FindScenario(const std::wstring& name);
// Plugs what the scenario expects to find at start-up (before the program starts).
void PrepareScenario(const std::wstring& name, ScenarioDevices& devices);
