// The tests' definitions of the HID platform calls (common/HidDevice/HidPlatform.h): the present
// interfaces are the plugged simulated devices of CSimRegistry. Linked into test programs as object
// code, so these definitions take the place of the product's HidPlatform.cpp.
#include "HidPlatform.h"
#include "SimRegistry.h"

#include <cstddef>
#include <cstring>
#include <vector>

namespace {

// The HDEVINFO handed out points to one of these: a copy of the registry taken at GetClassDevs, so
// interfaces plugged or unplugged later do not change an open set.
struct SimDeviceSet
{
    std::vector<SimInterface> interfaces;
};

// Stands in for preparsed data as a copy of the registry entry, so GetCaps still answers after the
// device has been unplugged.
struct SimPreparsed
{
    SimInterface entry;
};

// True only for the HID interface class GUID; a null pointer gives false.
bool IsHidGuid(const GUID* guid)
{
    GUID hid;
    HidD_GetHidGuid(&hid);
    return guid && IsEqualGUID(*guid, hid);
}

// Null and INVALID_HANDLE_VALUE give nullptr, so the calls below fail with ERROR_INVALID_PARAMETER
// and DestroyDeviceInfoList deletes nothing.
SimDeviceSet* AsSet(HDEVINFO set)
{
    return set && set != INVALID_HANDLE_VALUE ? static_cast<SimDeviceSet*>(set) : nullptr;
}

} // namespace

namespace HidPlatform {

HDEVINFO GetClassDevs(const GUID* classGuid)
{
    // Any other class gives an empty set rather than INVALID_HANDLE_VALUE, so enumeration simply
    // finds no interface.
    auto* set = new SimDeviceSet;
    // A bound only against a hold that is never let go.
    if (IsHidGuid(classGuid)) set->interfaces = CSimRegistry::EnumerationSnapshot(120000);
    return set;
}

BOOL EnumDeviceInterfaces(HDEVINFO set, const GUID* classGuid, DWORD index, SP_DEVICE_INTERFACE_DATA* data)
{
    SimDeviceSet* s = AsSet(set);
    if (!s || !data || data->cbSize != sizeof(SP_DEVICE_INTERFACE_DATA)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (index >= s->interfaces.size()) {
        SetLastError(ERROR_NO_MORE_ITEMS);
        return FALSE;
    }
    data->InterfaceClassGuid = *classGuid;
    data->Flags = SPINT_ACTIVE;
    // Reserved carries the index to GetDeviceInterfaceDetail, which looks the path up by it.
    data->Reserved = index;
    return TRUE;
}

BOOL GetDeviceInterfaceDetail(HDEVINFO set, SP_DEVICE_INTERFACE_DATA* data,
                              SP_DEVICE_INTERFACE_DETAIL_DATA_W* detail, DWORD detailSize, DWORD* requiredSize)
{
    SimDeviceSet* s = AsSet(set);
    if (!s || !data || data->Reserved >= s->interfaces.size()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::wstring& path = s->interfaces[data->Reserved].path;
    // Bytes up to DevicePath, plus the path and its terminator: a 10-character path needs the
    // offset plus 22 bytes.
    DWORD need = static_cast<DWORD>(offsetof(SP_DEVICE_INTERFACE_DETAIL_DATA_W, DevicePath) +
                                    (path.size() + 1) * sizeof(wchar_t));
    // Given before the size check, so a first call with no buffer learns the size to allocate.
    if (requiredSize) *requiredSize = need;
    if (!detail || detailSize < need) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    if (detail->cbSize != sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W)) {
        SetLastError(ERROR_INVALID_USER_BUFFER);
        return FALSE;
    }
    // Checked after the size query, so only the call that would fill in the path fails.
    if (s->interfaces[data->Reserved].failDetail) {
        SetLastError(ERROR_GEN_FAILURE);
        return FALSE;
    }
    memcpy(detail->DevicePath, path.c_str(), (path.size() + 1) * sizeof(wchar_t));
    return TRUE;
}

BOOL DestroyDeviceInfoList(HDEVINFO set)
{
    delete AsSet(set);
    return TRUE;
}

BOOL GetAttributes(HANDLE /*device*/, const wchar_t* path, HIDD_ATTRIBUTES* attributes)
{
    SimInterface entry;
    if (!attributes || !CSimRegistry::Find(path, &entry)) return FALSE;
    attributes->Size = sizeof(HIDD_ATTRIBUTES);
    attributes->VendorID = entry.vendorId;
    attributes->ProductID = entry.productId;
    attributes->VersionNumber = 0x0100;
    return TRUE;
}

BOOL GetPreparsedData(HANDLE /*device*/, const wchar_t* path, PHIDP_PREPARSED_DATA* preparsed)
{
    SimInterface entry;
    if (!preparsed || !CSimRegistry::Find(path, &entry) || entry.failPreparsedData) return FALSE;
    *preparsed = reinterpret_cast<PHIDP_PREPARSED_DATA>(new SimPreparsed{entry});
    return TRUE;
}

NTSTATUS GetCaps(PHIDP_PREPARSED_DATA preparsed, HIDP_CAPS* caps)
{
    auto* p = reinterpret_cast<SimPreparsed*>(preparsed);
    if (!p || !caps || p->entry.failCaps) return HIDP_STATUS_INVALID_PREPARSED_DATA;
    // Zeroed first, so every capability besides the two report lengths reads as zero.
    memset(caps, 0, sizeof(*caps));
    caps->InputReportByteLength = p->entry.inputReportLength;
    caps->OutputReportByteLength = p->entry.outputReportLength;
    return HIDP_STATUS_SUCCESS;
}

BOOL FreePreparsedData(PHIDP_PREPARSED_DATA preparsed)
{
    delete reinterpret_cast<SimPreparsed*>(preparsed);
    return TRUE;
}

BOOL ReadReport(HANDLE device, const wchar_t* path, void* buffer, DWORD length, OVERLAPPED* overlapped)
{
    SimInterface entry;
    // A registered device's reads go through its CSimDriverFaults; an unknown path, as after an
    // unplug, falls back to plain ReadFile on the handle.
    if (CSimRegistry::Find(path, &entry) && entry.driver) return entry.driver->Read(device, buffer, length, overlapped);
    return ReadFile(device, buffer, length, nullptr, overlapped);
}

BOOL CancelOperation(HANDLE device, const wchar_t* path, OVERLAPPED* overlapped)
{
    SimInterface entry;
    // Routed like ReadReport, so IgnoreCancels can swallow the product's cancellations.
    if (CSimRegistry::Find(path, &entry) && entry.driver) return entry.driver->Cancel(device, overlapped);
    return CancelIoEx(device, overlapped);
}

} // namespace HidPlatform
