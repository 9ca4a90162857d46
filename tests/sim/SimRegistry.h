#pragma once
// The HID interfaces that the tests' platform layer reports as present: every plugged CSimDevice adds
// its interface here and removes it when unplugged. The simulated HID calls (SimHidPlatform.cpp)
// answer enumeration, attribute and capability queries from it. Thread-safe.
#include "SimDriverFaults.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

struct SimInterface
{
    std::wstring path;
    WORD vendorId = 0;
    WORD productId = 0;
    USHORT inputReportLength = 0;  // report id included
    USHORT outputReportLength = 0; // report id included
    bool failPreparsedData = false; // HidD_GetPreparsedData fails
    bool failCaps = false;          // HidP_GetCaps fails
    bool failDetail = false;        // SetupDiGetDeviceInterfaceDetailW fails to give the path
    std::shared_ptr<CSimDriverFaults> driver; // reads and cancellations; plain ones when null
};

class CSimRegistry
{
public:
    static void Add(const SimInterface& entry);
    static void Remove(const std::wstring& path);
    static std::vector<SimInterface> Snapshot(); // in the order added
    static bool Find(const wchar_t* path, SimInterface* entry); // path compared without regard to case
};
