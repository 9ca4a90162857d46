/*
 * Forwards each HidPlatform call unchanged to its SetupAPI, HID or file function and returns the
 * Windows result as is; the path arguments go unused here.
 */
#include "HidPlatform.h"

namespace HidPlatform {

HDEVINFO GetClassDevs(const GUID* classGuid)
{
    // DIGCF_PRESENT limits the set to attached devices and DIGCF_DEVICEINTERFACE lists them by
    // interface class; the caller releases the set with DestroyDeviceInfoList.
    return SetupDiGetClassDevsW(classGuid, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
}

BOOL EnumDeviceInterfaces(HDEVINFO set, const GUID* classGuid, DWORD index, SP_DEVICE_INTERFACE_DATA* data)
{
    return SetupDiEnumDeviceInterfaces(set, nullptr, classGuid, index, data);
}

BOOL GetDeviceInterfaceDetail(HDEVINFO set, SP_DEVICE_INTERFACE_DATA* data,
                              SP_DEVICE_INTERFACE_DETAIL_DATA_W* detail, DWORD detailSize, DWORD* requiredSize)
{
    return SetupDiGetDeviceInterfaceDetailW(set, data, detail, detailSize, requiredSize, nullptr);
}

BOOL DestroyDeviceInfoList(HDEVINFO set)
{
    return SetupDiDestroyDeviceInfoList(set);
}

BOOL GetAttributes(HANDLE device, const wchar_t* /*path*/, HIDD_ATTRIBUTES* attributes)
{
    return HidD_GetAttributes(device, attributes);
}

BOOL GetPreparsedData(HANDLE device, const wchar_t* /*path*/, PHIDP_PREPARSED_DATA* preparsed)
{
    return HidD_GetPreparsedData(device, preparsed);
}

NTSTATUS GetCaps(PHIDP_PREPARSED_DATA preparsed, HIDP_CAPS* caps)
{
    return HidP_GetCaps(preparsed, caps);
}

BOOL FreePreparsedData(PHIDP_PREPARSED_DATA preparsed)
{
    return HidD_FreePreparsedData(preparsed);
}

BOOL ReadReport(HANDLE device, const wchar_t* /*path*/, void* buffer, DWORD length, OVERLAPPED* overlapped)
{
    // With an OVERLAPPED the byte count is not returned here, and FALSE with ERROR_IO_PENDING
    // means the read is still under way.
    return ReadFile(device, buffer, length, nullptr, overlapped);
}

BOOL CancelOperation(HANDLE device, const wchar_t* /*path*/, OVERLAPPED* overlapped)
{
    // Cancels only the I/O started on this handle with this OVERLAPPED.
    return CancelIoEx(device, overlapped);
}

} // namespace HidPlatform
