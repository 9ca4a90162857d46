#pragma once
// Registration of the program's own control classes with the toolkit's factory registry.
namespace SOUI {
class SObjectFactoryMgr;

// Registers every class of the control library, in the order of the library's class index, each
// without replacing a factory already registered under its tag.
void RegisterProgramControls(SObjectFactoryMgr* pFactoryMgr);
} // namespace SOUI
