#pragma once
// The HID interfaces that the tests' platform layer reports as present: every plugged CSimDevice adds
// its interface here and removes it when unplugged. The simulated HID calls (SimHidPlatform.cpp)
// answer enumeration, attribute and capability queries from it. Thread-safe.
//
// A device that restarts (leaves the bus and comes back under a new path) takes as long as its
// thread gets to run, which a busy machine stretches: it holds the enumeration meanwhile
// (HoldEnumeration), and the product's enumeration waits until it lets go, so that what the
// product finds does not depend on the machine's speed. Snapshot never waits.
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
    // Enumeration waits while any hold is taken; each HoldEnumeration is ended by one
    // ReleaseEnumeration.
    static void HoldEnumeration();
    static void ReleaseEnumeration();
    // The interfaces once no hold is taken, or after boundMs whatever holds are taken then.
    static std::vector<SimInterface> EnumerationSnapshot(DWORD boundMs);
    static bool Find(const wchar_t* path, SimInterface* entry); // path compared without regard to case
};
