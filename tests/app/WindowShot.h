#pragma once
// A screenshot of the main window taken from the screen, saved as PNG and checked by sampling
// pixels where the layout puts its colours.
#include "ScenarioHost.h"

#include <string>

void CheckMainWindowShot(CScenarioHost& host, int scale, bool english, const std::wstring& file);
