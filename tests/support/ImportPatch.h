#pragma once
// Points one entry of a module's import address table at another function for as long as the
// object lives, so that a test can stand in for a system function the code under test calls
// (the calls made through that module's imports, and only those). The entry is found by the DLL's
// and the function's names; the old address is put back on destruction.
#include <windows.h>

class CImportPatch
{
public:
    // module null: the program's own module.
    CImportPatch(HMODULE module, const char* dll, const char* function, void* replacement);
    ~CImportPatch();
    CImportPatch(const CImportPatch&) = delete;
    CImportPatch& operator=(const CImportPatch&) = delete;

    // True when the module imports the function by name and the entry now points at the
    // replacement.
    bool Active() const { return m_pEntry != nullptr; }
    // The address the entry held before: the real function.
    void* Original() const { return m_pOriginal; }

private:
    void** m_pEntry;
    void* m_pOriginal;
};
