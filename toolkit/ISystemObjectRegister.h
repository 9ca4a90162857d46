#pragma once
// How the toolkit's own classes and the visual half of the application object come into an
// SApplication: its constructor hands itself to an ISystemObjectRegister.
#include <windows.h>

namespace SOUI {

class SApplication;
class SObjectFactoryMgr;

// The visual half of the application object (resources, host window class, translator, message
// loop, ...), owned by the SApplication and deleted first when it goes.
struct IAppUiPart
{
    virtual ~IAppUiPart() {}
    // Runs the message loop for the main window; returns the loop's result.
    virtual int Run(HWND hMainWnd) = 0;
};

struct ISystemObjectRegister
{
    virtual ~ISystemObjectRegister() {}
    // Registers the toolkit's own classes with the application's factory registry.
    virtual void RegisterObjects(SObjectFactoryMgr* pFactoryMgr) const = 0;
    // Creates the visual half of the application, or null for none (the default).
    virtual IAppUiPart* CreateUiPart(SApplication* pApp) const { return nullptr; }
};

// Registers nothing and adds no visual half: an application of the non-visual services only.
struct SNoSystemObjects : ISystemObjectRegister
{
    void RegisterObjects(SObjectFactoryMgr*) const override {}
};

} // namespace SOUI
