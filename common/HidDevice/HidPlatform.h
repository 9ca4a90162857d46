#pragma once
// The few HID and SetupAPI calls of the device link that a test cannot answer with an ordinary
// device path: the enumeration of HID interfaces, a device's attributes and its capabilities; and
// the read of an input report and the cancellation of an operation, which a test fails or holds as
// a faulty driver would. HidPlatform.cpp forwards each to Windows and is part of the product
// library; the device simulator of the tests links its own definitions in its place
// (tests/sim/SimHidPlatform.cpp). Everything else (CreateFileW, WriteFile, ...) is called directly.
//
// The calls take what the Windows functions take; GetAttributes, GetPreparsedData, ReadReport and
// CancelOperation also take the path the handle was opened with, which Windows ignores and the
// simulator uses to find its device.
#include <windows.h>
#include <setupapi.h>
extern "C" { // mingw's HID headers declare no C linkage of their own
#include <hidsdi.h>
#include <hidpi.h>
}

namespace HidPlatform {

HDEVINFO GetClassDevs(const GUID* classGuid); // present device interfaces of the class
BOOL EnumDeviceInterfaces(HDEVINFO set, const GUID* classGuid, DWORD index, SP_DEVICE_INTERFACE_DATA* data);
BOOL GetDeviceInterfaceDetail(HDEVINFO set, SP_DEVICE_INTERFACE_DATA* data,
                              SP_DEVICE_INTERFACE_DETAIL_DATA_W* detail, DWORD detailSize, DWORD* requiredSize);
BOOL DestroyDeviceInfoList(HDEVINFO set);

BOOL GetAttributes(HANDLE device, const wchar_t* path, HIDD_ATTRIBUTES* attributes);
BOOL GetPreparsedData(HANDLE device, const wchar_t* path, PHIDP_PREPARSED_DATA* preparsed);
NTSTATUS GetCaps(PHIDP_PREPARSED_DATA preparsed, HIDP_CAPS* caps);
BOOL FreePreparsedData(PHIDP_PREPARSED_DATA preparsed);

BOOL ReadReport(HANDLE device, const wchar_t* path, void* buffer, DWORD length, OVERLAPPED* overlapped); // ReadFile
BOOL CancelOperation(HANDLE device, const wchar_t* path, OVERLAPPED* overlapped); // CancelIoEx

} // namespace HidPlatform
