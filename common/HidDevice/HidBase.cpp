#include "HidBase.h"

#include "DiagLog.h"
#include "HidPlatform.h"

#include <dbt.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>

using SOUI::LOG_LEVEL_ERROR;

namespace {

constexpr int kMaxReportLength = CHidBase::kReportBufferSize;

bool PathFits(const wchar_t* path)
{
    return path && wcsnlen(path, CHidBase::kPathChars) < static_cast<size_t>(CHidBase::kPathChars);
}

} // namespace

CHidBase::CHidBase()
    : m_hWriteHandle(INVALID_HANDLE_VALUE)
    , m_hReadHandle(INVALID_HANDLE_VALUE)
    , m_nInputReportLength(0)
    , m_nOutputReportLength(0)
    , m_read(new IoRecord())
    , m_write(new IoRecord())
    , m_hCancelEvent(nullptr)
    , m_bCancelled(false)
{
    memset(m_szDevicePath, 0, sizeof(m_szDevicePath));
}

CHidBase::~CHidBase()
{
    CloseDevice();
}

HANDLE CHidBase::OpenPath(const wchar_t* path, DWORD access)
{
    return CreateFileW(path, access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                       FILE_FLAG_OVERLAPPED, nullptr);
}

BOOL CHidBase::OpenDevice(const wchar_t* path)
{
    if (m_hWriteHandle != INVALID_HANDLE_VALUE || m_hReadHandle != INVALID_HANDLE_VALUE) {
        DIAG_LOGA(LOG_LEVEL_ERROR, "One device is already opened.");
        return FALSE;
    }
    if (!PathFits(path)) {
        DIAG_LOGA(LOG_LEVEL_ERROR, "Invalid parameter.");
        return FALSE;
    }
    std::lock_guard<std::mutex> readLock(m_csRead);
    std::lock_guard<std::mutex> writeLock(m_csWrite);
    CloseHandles(); // what an earlier failed open left: its events and stored lengths

    HANDLE query = OpenPath(path, GENERIC_READ | GENERIC_WRITE);
    if (query == INVALID_HANDLE_VALUE) return FALSE;

    PHIDP_PREPARSED_DATA preparsed = nullptr;
    if (!HidPlatform::GetPreparsedData(query, path, &preparsed)) {
        DIAG_LOGA(LOG_LEVEL_ERROR, "HidD_GetPreparsedData failed.");
        CloseHandle(query);
        return FALSE;
    }
    HIDP_CAPS caps = {};
    // Lengths stay 0 when the capabilities cannot be read, which the length test below refuses.
    if (HidPlatform::GetCaps(preparsed, &caps) == HIDP_STATUS_SUCCESS) {
        m_nInputReportLength = caps.InputReportByteLength;
        m_nOutputReportLength = caps.OutputReportByteLength;
    }
    HidPlatform::FreePreparsedData(preparsed);
    CloseHandle(query);

    if (m_nInputReportLength < 1 || m_nInputReportLength > kMaxReportLength || m_nOutputReportLength < 1 ||
        m_nOutputReportLength > kMaxReportLength) {
        DIAG_LOGA(LOG_LEVEL_ERROR, "invalide device report byte length.");
        return FALSE;
    }

    // Fresh records where an abandoned operation kept the old ones.
    if (!m_write) m_write.reset(new IoRecord());
    if (!m_read) m_read.reset(new IoRecord());
    m_write->overlapped = OVERLAPPED();
    m_read->overlapped = OVERLAPPED();
    m_write->overlapped.hEvent = CreateEventW(nullptr, TRUE, TRUE, nullptr);
    m_read->overlapped.hEvent = CreateEventW(nullptr, TRUE, TRUE, nullptr);
    m_hCancelEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    m_bCancelled = false;
    if (!m_write->overlapped.hEvent || !m_read->overlapped.hEvent || !m_hCancelEvent) {
        DIAG_LOGA(LOG_LEVEL_ERROR, "CreateEvent failed.");
        return FALSE;
    }

    m_hWriteHandle = OpenPath(path, GENERIC_WRITE);
    if (m_hWriteHandle == INVALID_HANDLE_VALUE) {
        DIAG_LOGA(LOG_LEVEL_ERROR, "CreateFile for write error.");
        return FALSE;
    }
    m_hReadHandle = OpenPath(path, GENERIC_READ);
    if (m_hReadHandle == INVALID_HANDLE_VALUE) {
        DIAG_LOGA(LOG_LEVEL_ERROR, "CreateFile for read error.");
        CloseHandle(m_hWriteHandle);
        m_hWriteHandle = INVALID_HANDLE_VALUE;
        return FALSE;
    }
    wcsncpy(m_szDevicePath, path, kPathChars - 1);
    m_szDevicePath[kPathChars - 1] = 0;
    return TRUE;
}

void CHidBase::CloseDevice()
{
    // Release a Read or Write in progress first: each holds its lock until its operation has ended.
    m_bCancelled = true;
    if (m_hCancelEvent) SetEvent(m_hCancelEvent);
    if (m_hWriteHandle != INVALID_HANDLE_VALUE) HidPlatform::CancelOperation(m_hWriteHandle, m_szDevicePath, nullptr);

    std::lock_guard<std::mutex> readLock(m_csRead);
    std::lock_guard<std::mutex> writeLock(m_csWrite);
    CloseHandles();
}

void CHidBase::CloseHandles()
{
    if (m_hWriteHandle != INVALID_HANDLE_VALUE) {
        CloseHandle(m_hWriteHandle);
        m_hWriteHandle = INVALID_HANDLE_VALUE;
    }
    if (m_hReadHandle != INVALID_HANDLE_VALUE) {
        CloseHandle(m_hReadHandle);
        m_hReadHandle = INVALID_HANDLE_VALUE;
    }
    for (HANDLE* event : {m_write ? &m_write->overlapped.hEvent : nullptr, m_read ? &m_read->overlapped.hEvent : nullptr,
                          &m_hCancelEvent}) {
        if (event && *event) {
            CloseHandle(*event);
            *event = nullptr;
        }
    }
    m_nOutputReportLength = 0;
    m_nInputReportLength = 0;
}

BOOL CHidBase::Write(const BYTE* data, int length)
{
    std::lock_guard<std::mutex> lock(m_csWrite);
    if (!data || length <= 0 || length > m_nOutputReportLength - 1) {
        DIAG_LOGA(LOG_LEVEL_ERROR, "invalide parameter.");
        return FALSE;
    }
    if (m_hWriteHandle == INVALID_HANDLE_VALUE) {
        DIAG_LOGA(LOG_LEVEL_ERROR, "Please OpenDevice before Write.");
        return FALSE;
    }
    if (!m_write) return FALSE; // an abandoned write still holds the device
    // WriteFile resets the event as the operation begins.
    memset(m_write->buffer, 0, sizeof(m_write->buffer));
    memcpy(m_write->buffer + 1, data, static_cast<size_t>(length));

    // Completed at once (TRUE): the record holds the result already, nothing to wait for.
    const BOOL completed = WriteFile(m_hWriteHandle, m_write->buffer, static_cast<DWORD>(m_nOutputReportLength),
                                     nullptr, &m_write->overlapped);
    if (!completed) {
        DWORD error = GetLastError();
        if (error != ERROR_IO_PENDING && error != 0) {
            DIAG_LOGA(LOG_LEVEL_ERROR, "error code %ld", static_cast<long>(error));
            return FALSE;
        }
    }
    DWORD transferred = 0;
    if (!completed && WaitForSingleObject(m_write->overlapped.hEvent, kWriteTimeoutMs) != WAIT_OBJECT_0) {
        // Not completed in time (or the wait failed): cancel and wait for the cancellation, so the
        // buffer and record are free again before this returns (or abandoned).
        if (EndCancelled(m_hWriteHandle, m_write, "write") &&
            GetOverlappedResult(m_hWriteHandle, &m_write->overlapped, &transferred, FALSE))
            return TRUE;
        DIAG_LOGA(LOG_LEVEL_ERROR, "Failed to complete write operation.Error: %d\n", static_cast<int>(ERROR_TIMEOUT));
        return FALSE;
    }
    if (!GetOverlappedResult(m_hWriteHandle, &m_write->overlapped, &transferred, FALSE)) {
        DIAG_LOGA(LOG_LEVEL_ERROR, "Failed to complete write operation.Error: %d\n", static_cast<int>(GetLastError()));
        return FALSE;
    }
    return TRUE;
}

bool CHidBase::IsWriteAbandoned() const
{
    std::lock_guard<std::mutex> lock(m_csWrite);
    return !m_write;
}

BOOL CHidBase::Read(BYTE** ppData)
{
    std::lock_guard<std::mutex> lock(m_csRead);
    if (m_hReadHandle == INVALID_HANDLE_VALUE) {
        DIAG_LOGA(LOG_LEVEL_ERROR, "Please OpenDevice before Read.");
        return FALSE;
    }
    if (!m_read) return FALSE; // an abandoned read still holds the device
    // ReadFile resets the event as the operation begins.
    memset(m_read->buffer, 0, sizeof(m_read->buffer));

    if (!m_bCancelled) {
        if (!HidPlatform::ReadReport(m_hReadHandle, m_szDevicePath, m_read->buffer,
                                     static_cast<DWORD>(m_nInputReportLength), &m_read->overlapped) &&
            GetLastError() != ERROR_IO_PENDING)
            return FALSE; // no read started: the device has gone

        HANDLE events[2] = {m_read->overlapped.hEvent, m_hCancelEvent};
        DWORD wait = WaitForMultipleObjects(2, events, FALSE, INFINITE);
        DWORD transferred = 0;
        if (wait == WAIT_OBJECT_0) {
            if (!GetOverlappedResult(m_hReadHandle, &m_read->overlapped, &transferred, FALSE))
                return FALSE; // completed with an error: no report
        } else {
            // Released (or the wait failed): end the read before its buffer can be reused or freed.
            // A read that does not end is abandoned, and hands out nothing.
            if (!EndCancelled(m_hReadHandle, m_read, "read") || wait != WAIT_OBJECT_0 + 1) return FALSE;
        }
    }
    if (ppData) *ppData = m_read->buffer + 1;
    return TRUE;
}

bool CHidBase::EndCancelled(HANDLE handle, std::unique_ptr<IoRecord>& record, const char* what)
{
    HidPlatform::CancelOperation(handle, m_szDevicePath, &record->overlapped);
    if (WaitForSingleObject(record->overlapped.hEvent, kCancelWaitMs) == WAIT_OBJECT_0) return true;
    DIAG_LOGA(LOG_LEVEL_ERROR, "A cancelled %s has not ended after %lu ms: abandoned", what,
              static_cast<unsigned long>(kCancelWaitMs));
    // The driver may still complete it, into this record and buffer and through its event: they
    // are never freed. The handle takes no further operation of this kind until the device is
    // opened again, so this happens once.
    static_cast<void>(record.release());
    return false;
}

BOOL CHidBase::CancelRead()
{
    HANDLE event = m_hCancelEvent;
    if (!event) return FALSE;
    m_bCancelled = true;
    return SetEvent(event);
}

bool CHidBase::PauseUnlessCancelled(DWORD ms)
{
    {
        // CloseDevice sets the event before it takes this lock, so the event outlives the wait.
        std::lock_guard<std::mutex> lock(m_csRead);
        if (m_hCancelEvent) return WaitForSingleObject(m_hCancelEvent, ms) == WAIT_OBJECT_0;
    }
    Sleep(ms); // not open: nothing can release the pause
    return false;
}

BOOL CHidBase::ReadAttributes(const wchar_t* path, WORD* vendorId, WORD* productId)
{
    HANDLE device = OpenPath(path, GENERIC_READ | GENERIC_WRITE);
    if (device == INVALID_HANDLE_VALUE) return FALSE;
    HIDD_ATTRIBUTES attributes = {};
    attributes.Size = sizeof(attributes);
    BOOL ok = HidPlatform::GetAttributes(device, path, &attributes);
    CloseHandle(device);
    if (ok) {
        *vendorId = attributes.VendorID;
        *productId = attributes.ProductID;
    }
    return ok;
}

int CHidBase::CheckDeviceIds(const wchar_t* path, WORD vendorId, WORD productId)
{
    WORD vid = 0, pid = 0;
    if (!PathFits(path) || !ReadAttributes(path, &vid, &pid)) return -1;
    return vid == vendorId && pid == productId ? 1 : 0;
}

int CHidBase::EnumDevices(wchar_t (*paths)[kPathChars], WORD vendorId, WORD productId)
{
    GUID hidGuid;
    HidD_GetHidGuid(&hidGuid);
    HDEVINFO set = HidPlatform::GetClassDevs(&hidGuid);
    if (set == INVALID_HANDLE_VALUE) return 0;

    int count = 0;
    for (DWORD index = 0;; ++index) {
        SP_DEVICE_INTERFACE_DATA interfaceData = {};
        interfaceData.cbSize = sizeof(interfaceData);
        if (!HidPlatform::EnumDeviceInterfaces(set, &hidGuid, index, &interfaceData)) break;

        DWORD required = 0;
        HidPlatform::GetDeviceInterfaceDetail(set, &interfaceData, nullptr, 0, &required);
        // Never smaller than the record's fixed part, whatever the size query gave.
        DWORD size = required > sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W) ? required
                                                                           : sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W);
        auto* detail = static_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_W*>(calloc(1, size + sizeof(wchar_t)));
        if (!detail) {
            DIAG_LOGA(LOG_LEVEL_ERROR, "malloc return NULL");
            break;
        }
        detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W);
        if (!HidPlatform::GetDeviceInterfaceDetail(set, &interfaceData, detail, size, nullptr)) {
            // One odd interface must not hide the ones after it: skip it and go on.
            DIAG_LOGA(LOG_LEVEL_ERROR, "CHidBase::EnumDevices SetupDiGetDeviceInterfaceDetail failed. error=%ld\n",
                      static_cast<long>(GetLastError()));
            free(detail);
            continue;
        }
        const wchar_t* path = detail->DevicePath; // the extra NUL behind the record ends it in any case
        WORD vid = 0, pid = 0;
        if (PathFits(path) && ReadAttributes(path, &vid, &pid) && vid == vendorId && pid == productId) {
            if (paths && count < kMaxPaths) {
                wcsncpy(paths[count], path, kPathChars - 1);
                paths[count][kPathChars - 1] = 0;
            }
            ++count;
        }
        free(detail);
    }
    HidPlatform::DestroyDeviceInfoList(set);
    return count;
}

BOOL RegisterHidNotification(HWND hWnd)
{
    static std::mutex lock;
    static HDEVNOTIFY registration = nullptr;
    std::lock_guard<std::mutex> guard(lock);

    BOOL withdrawn = FALSE;
    if (registration) {
        withdrawn = UnregisterDeviceNotification(registration);
        registration = nullptr;
    }
    if (!IsWindow(hWnd)) return hWnd ? FALSE : withdrawn;

    DEV_BROADCAST_DEVICEINTERFACE_W filter = {};
    filter.dbcc_size = sizeof(filter);
    filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    HidD_GetHidGuid(&filter.dbcc_classguid);
    registration = RegisterDeviceNotificationW(hWnd, &filter, DEVICE_NOTIFY_WINDOW_HANDLE);
    return registration != nullptr;
}
