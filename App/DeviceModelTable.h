#pragma once
// The table of device models: for each model its name, two counts, the name of the skin that
// pictures it, and its USB product and vendor id. Start-up fills it once, on the main thread,
// before the user interface starts; nothing in the program reads it afterwards.
#include "SString.h"

#include <vector>

struct DeviceModelInfo
{
    int m_nCountA = 0; // never smaller than m_nCountB
    int m_nCountB = 0;
    SOUI::SStringW m_strModel;
    SOUI::SStringW m_strReserved; // set by nothing
    SOUI::SStringW m_strSkin;     // "skin_varnhold_device_<m_nCountB>_<m_nCountA>"
    int m_nPid = 0;               // USB product id
    int m_nVid = 0;               // USB vendor id
};

// The table; one of the start-up globals (StartupGlobals.cpp).
extern std::vector<DeviceModelInfo> g_vecDeviceModels;

// Appends the five models, in their order, to what the table holds already.
void InitDeviceModelTable();
std::vector<DeviceModelInfo>& GetDeviceModelTable();
