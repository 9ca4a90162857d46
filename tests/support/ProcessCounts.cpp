#include "ProcessCounts.h"

#include <psapi.h>
#include <tlhelp32.h>
#include <winternl.h>

#include <vector>

// Undocumented but exported by user32 on Windows and Wine: the frame of an animated cursor; null
// for a handle that is no icon or cursor of this process. It reads the handle and changes nothing.
extern "C" HCURSOR WINAPI GetCursorFrameInfo(HCURSOR hCursor, DWORD reserved, DWORD step, DWORD* rate, DWORD* steps);

namespace {

// SystemExtendedHandleInformation and its records.
const ULONG kSystemExtendedHandleInformation = 64;
const NTSTATUS kInfoLengthMismatch = static_cast<NTSTATUS>(0xC0000004);

struct HandleEntryEx
{
    PVOID object;
    ULONG_PTR processId;
    ULONG_PTR handleValue;
    ULONG grantedAccess;
    USHORT creatorBackTraceIndex;
    USHORT objectTypeIndex;
    ULONG handleAttributes;
    ULONG reserved;
};

struct HandleInfoEx
{
    ULONG_PTR count;
    ULONG_PTR reserved;
    HandleEntryEx entries[1];
};

typedef NTSTATUS(NTAPI* QuerySystemInformationFn)(ULONG, PVOID, ULONG, PULONG);

// Wine keeps GDI and USER objects in per-process tables whose slots the low word of a handle
// names; a handle with a zero high word is taken for whatever object occupies its slot.
const UINT kHandleSlots = 0x10000;
const UINT kFirstUserHandle = 0x20;

BOOL CALLBACK CountChild(HWND, LPARAM lp)
{
    ++*reinterpret_cast<long*>(lp);
    return TRUE;
}

// Windows of this process under (and including) a top-level or message-only window.
long CountWindowTree(HWND hWnd)
{
    DWORD pid = 0;
    GetWindowThreadProcessId(hWnd, &pid);
    if (pid != GetCurrentProcessId()) return 0;
    long n = 1;
    EnumChildWindows(hWnd, &CountChild, reinterpret_cast<LPARAM>(&n));
    return n;
}

BOOL CALLBACK CountTopLevel(HWND hWnd, LPARAM lp)
{
    *reinterpret_cast<long*>(lp) += CountWindowTree(hWnd);
    return TRUE;
}

} // namespace

// Wine 8's server answers the system handle list by walking the handle table of every process it
// serves, and crashes on a process whose table is still empty, i.e. one in its first moments: every
// program on that server then stands still. Under Wine the process's own table is probed instead;
// Windows gives the list safely.
static bool RunsOnWine()
{
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

static QuerySystemInformationFn SystemQuery()
{
    return reinterpret_cast<QuerySystemInformationFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQuerySystemInformation")));
}

// Asks for a system list whose size is not known beforehand; false when it is not given.
static bool QuerySystemList(ULONG infoClass, std::vector<BYTE>& buf)
{
    QuerySystemInformationFn query = SystemQuery();
    if (!query) return false;
    buf.assign(256 * 1024, 0);
    ULONG needed = 0;
    NTSTATUS status;
    while ((status = query(infoClass, buf.data(), static_cast<ULONG>(buf.size()), &needed)) == kInfoLengthMismatch) {
        if (buf.size() >= (64u << 20)) return false;
        buf.assign(buf.size() * 2, 0);
    }
    return status >= 0;
}

// The values of the process's handles in the system handle list.
static bool SystemListHandleValues(std::vector<ULONG_PTR>& values)
{
    std::vector<BYTE> buf;
    if (!QuerySystemList(kSystemExtendedHandleInformation, buf)) return false;
    const HandleInfoEx* info = reinterpret_cast<const HandleInfoEx*>(buf.data());
    const ULONG_PTR self = GetCurrentProcessId();
    values.clear();
    for (ULONG_PTR i = 0; i < info->count; ++i)
        if (info->entries[i].processId == self) values.push_back(info->entries[i].handleValue);
    return true;
}

// The size of the process's handle table: Wine gives it as the process's handle count in the
// process list, and every handle of the process has a slot below it.
static ULONG OwnHandleTableSize()
{
    std::vector<BYTE> buf;
    if (!QuerySystemList(SystemProcessInformation, buf)) return 0;
    const HANDLE self = reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(GetCurrentProcessId()));
    for (size_t at = 0; at + sizeof(SYSTEM_PROCESS_INFORMATION) <= buf.size();) {
        const SYSTEM_PROCESS_INFORMATION* p = reinterpret_cast<const SYSTEM_PROCESS_INFORMATION*>(buf.data() + at);
        if (p->UniqueProcessId == self) return p->HandleCount;
        if (!p->NextEntryOffset) break;
        at += p->NextEntryOffset;
    }
    return 0;
}

// The values of the process's handles, each slot of its table probed (a handle is a multiple of
// four, slot n holding 4 * (n + 1)); the probe reads the handle's flags and changes nothing.
static bool ProbedHandleValues(std::vector<ULONG_PTR>& values)
{
    const ULONG slots = OwnHandleTableSize();
    if (!slots) return false;
    values.clear();
    for (ULONG slot = 0; slot < slots; ++slot) {
        const ULONG_PTR value = (static_cast<ULONG_PTR>(slot) + 1) * 4;
        DWORD flags = 0;
        if (GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags)) values.push_back(value);
    }
    return true;
}

// The values of the process's handles; false when they cannot be had.
static bool OwnHandleValues(std::vector<ULONG_PTR>& values)
{
    return RunsOnWine() ? ProbedHandleValues(values) : SystemListHandleValues(values);
}

// The name of a handle's object type, and the object's own name when it has one.
static std::wstring DescribeHandle(HANDLE h)
{
    typedef NTSTATUS(NTAPI * QueryObjectFn)(HANDLE, ULONG, PVOID, ULONG, PULONG);
    QueryObjectFn query = reinterpret_cast<QueryObjectFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryObject")));
    if (!query) return L"?";
    const ULONG kObjectNameInformation = 1, kObjectTypeInformation = 2;
    std::wstring out;
    // Both answers start with the name as a counted string.
    alignas(8) BYTE buf[2048];
    ULONG len = 0;
    if (query(h, kObjectTypeInformation, buf, sizeof(buf), &len) >= 0) {
        const UNICODE_STRING* name = reinterpret_cast<const UNICODE_STRING*>(buf);
        out.assign(name->Buffer, name->Length / sizeof(wchar_t));
    }
    if (query(h, kObjectNameInformation, buf, sizeof(buf), &len) >= 0) {
        const UNICODE_STRING* name = reinterpret_cast<const UNICODE_STRING*>(buf);
        if (name->Length) out += L": " + std::wstring(name->Buffer, name->Length / sizeof(wchar_t));
    }
    return out.empty() ? L"?" : out;
}

long CountOwnHandles()
{
    std::vector<ULONG_PTR> values;
    return OwnHandleValues(values) ? static_cast<long>(values.size()) : -1;
}

std::vector<OwnHandle> ListOwnHandles()
{
    std::vector<ULONG_PTR> values;
    std::vector<OwnHandle> out;
    if (!OwnHandleValues(values)) return out;
    for (ULONG_PTR v : values) {
        OwnHandle h;
        h.value = v;
        h.what = DescribeHandle(reinterpret_cast<HANDLE>(v));
        out.push_back(h);
    }
    return out;
}

long CountOwnGdiObjects()
{
    long n = 0;
    for (UINT slot = 1; slot < kHandleSlots; ++slot)
        if (GetObjectType(reinterpret_cast<HGDIOBJ>(static_cast<UINT_PTR>(slot)))) ++n;
    return n;
}

long CountOwnUserObjects()
{
    long n = 0;
    // Windows: every top-level and message-only window of the process with its descendants.
    EnumWindows(&CountTopLevel, reinterpret_cast<LPARAM>(&n));
    for (HWND h = FindWindowExW(HWND_MESSAGE, nullptr, nullptr, nullptr); h;
         h = FindWindowExW(HWND_MESSAGE, h, nullptr, nullptr))
        n += CountWindowTree(h);
    // Menus, icons and cursors: probed in the process's USER table.
    for (UINT slot = kFirstUserHandle; slot < kHandleSlots; slot += 2) {
        HANDLE h = reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(slot));
        DWORD rate = 0, steps = 0;
        if (IsMenu(static_cast<HMENU>(h)) || GetCursorFrameInfo(static_cast<HCURSOR>(h), 0, 0, &rate, &steps)) ++n;
    }
    return n;
}

long long CountCommittedPrivateBytes()
{
    long long sum = 0;
    MEMORY_BASIC_INFORMATION mbi;
    const BYTE* p = nullptr;
    while (VirtualQuery(p, &mbi, sizeof(mbi)) == sizeof(mbi)) {
        if (mbi.State == MEM_COMMIT && mbi.Type == MEM_PRIVATE) sum += static_cast<long long>(mbi.RegionSize);
        const BYTE* next = static_cast<const BYTE*>(mbi.BaseAddress) + mbi.RegionSize;
        if (next <= p) break;
        p = next;
    }
    return sum;
}

long CountOwnThreads()
{
    HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snap == INVALID_HANDLE_VALUE) return -1;
    THREADENTRY32 te = {};
    te.dwSize = sizeof(te);
    long n = 0;
    if (Thread32First(snap, &te)) {
        do {
            if (te.th32OwnerProcessID == GetCurrentProcessId()) ++n;
        } while (Thread32Next(snap, &te));
    }
    CloseHandle(snap);
    return n;
}

ProcessCounts SampleProcessCounts()
{
    ProcessCounts c;
    HANDLE self = GetCurrentProcess();

    DWORD handles = 0;
    if (GetProcessHandleCount(self, &handles) && handles > 0) {
        c.handles = static_cast<long>(handles);
        c.sources += "handles:process";
    } else {
        c.handles = CountOwnHandles();
        c.sources += RunsOnWine() ? "handles:probed" : "handles:system-list";
    }

    // A process that has drawn anything holds GDI objects (the stock ones at least).
    const DWORD gdi = GetGuiResources(self, GR_GDIOBJECTS);
    const DWORD user = GetGuiResources(self, GR_USEROBJECTS);
    if (gdi > 0) {
        c.gdiObjects = static_cast<long>(gdi);
        c.userObjects = static_cast<long>(user);
        c.sources += " gui:process";
    } else {
        c.gdiObjects = CountOwnGdiObjects();
        c.userObjects = CountOwnUserObjects();
        c.sources += " gui:probed";
    }

    PROCESS_MEMORY_COUNTERS_EX pm = {};
    pm.cb = sizeof(pm);
    if (GetProcessMemoryInfo(self, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&pm), sizeof(pm)) && pm.PrivateUsage > 0) {
        c.privateBytes = static_cast<long long>(pm.PrivateUsage);
        c.sources += " private:process";
    } else {
        c.privateBytes = CountCommittedPrivateBytes();
        c.sources += " private:committed";
    }

    c.threads = CountOwnThreads();
    return c;
}
