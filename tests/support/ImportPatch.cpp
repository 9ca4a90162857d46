/*
 * Walks a module's PE headers to the import address table slot for a function imported by name
 * from a named DLL, and swaps the pointer in it. The constructor records the slot and its old
 * pointer only when both the lookup and the write succeed, so the destructor writes back only to a
 * slot it really changed.
 */
#include "ImportPatch.h"

#include <cstring>

namespace {

// The table usually lies in read-only pages, so protection is lifted for this one pointer and then
// restored; a failed restore is ignored, as the write already happened.
bool WriteEntry(void** entry, void* value)
{
    DWORD old = 0;
    if (!VirtualProtect(entry, sizeof(void*), PAGE_READWRITE, &old)) return false;
    *entry = value;
    DWORD ignored = 0;
    VirtualProtect(entry, sizeof(void*), old, &ignored);
    FlushInstructionCache(GetCurrentProcess(), entry, sizeof(void*));
    return true;
}

// Null when the module lacks a DOS signature or an import directory, or imports no function of
// that name from that DLL (the DLL name is matched case-insensitively).
void** FindEntry(HMODULE module, const char* dll, const char* function)
{
    BYTE* base = reinterpret_cast<BYTE*>(module);
    const IMAGE_DOS_HEADER* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    if (dos->e_magic != IMAGE_DOS_SIGNATURE) return nullptr;
    const IMAGE_NT_HEADERS* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (dir.VirtualAddress == 0) return nullptr;
    for (const IMAGE_IMPORT_DESCRIPTOR* d = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress);
         d->Name != 0; ++d) {
        if (_stricmp(reinterpret_cast<const char*>(base + d->Name), dll) != 0) continue;
        if (d->OriginalFirstThunk == 0) continue; // no names to match
        const IMAGE_THUNK_DATA* names = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + d->OriginalFirstThunk);
        // The name and address tables run in parallel, the nth name to the nth slot, so both
        // advance together.
        IMAGE_THUNK_DATA* addresses = reinterpret_cast<IMAGE_THUNK_DATA*>(base + d->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++addresses) {
            // An import by ordinal has no name to compare.
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
            const IMAGE_IMPORT_BY_NAME* byName =
                reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (strcmp(reinterpret_cast<const char*>(byName->Name), function) == 0)
                return reinterpret_cast<void**>(&addresses->u1.Function);
        }
    }
    return nullptr;
}

} // namespace

CImportPatch::CImportPatch(HMODULE module, const char* dll, const char* function, void* replacement)
    : m_pEntry(nullptr), m_pOriginal(nullptr)
{
    if (!module) module = GetModuleHandleW(nullptr);
    void** entry = FindEntry(module, dll, function);
    if (!entry) return;
    void* original = *entry;
    if (!WriteEntry(entry, replacement)) return;
    m_pEntry = entry;
    m_pOriginal = original;
}

CImportPatch::~CImportPatch()
{
    if (m_pEntry) WriteEntry(m_pEntry, m_pOriginal);
}
