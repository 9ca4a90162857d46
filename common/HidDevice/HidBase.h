#pragma once
// Access to one HID device interface: enumeration by vendor and product id, and an open device with
// separate overlapped write and read handles that moves whole reports (report id 0, then the data).
//
// Threads: Read runs on the receive thread, Write on the sending thread, at the same time; open,
// CancelRead and CloseDevice on the thread that connects or disconnects. CloseDevice releases a Read
// or Write in progress (CancelRead's event, CancelIoEx) and waits until they have returned before it
// closes anything, so no overlapped operation outlives the buffers and handles it uses. A cancelled
// operation that the driver has still not ended kCancelWaitMs later is abandoned: its record and
// buffer are left allocated for good (logged), so that a late completion writes into live memory,
// and the caller goes on.
#include <windows.h>

#include <atomic>
#include <memory>
#include <mutex>

class CHidBase
{
public:
    static constexpr int kPathChars = 260;      // a path slot: at most 259 characters and a NUL
    static constexpr int kMaxPaths = 10;        // slots of an enumeration list
    static constexpr int kReportBufferSize = 128;
    static constexpr DWORD kWriteTimeoutMs = 1000; // a write not completed by then is cancelled
    static constexpr DWORD kCancelWaitMs = 5000;   // a cancelled operation not ended by then is abandoned

    CHidBase();
    virtual ~CHidBase(); // closes whatever is still open

    CHidBase(const CHidBase&) = delete;
    CHidBase& operator=(const CHidBase&) = delete;

    // Opens the interface for writing and for reading. FALSE when an interface is open already, the
    // path is unusable, or the device declares report lengths outside 1..128.
    BOOL OpenDevice(const wchar_t* path);
    // Releases a Read or Write in progress, waits for it, closes handles and events, lengths 0.
    void CloseDevice();

    // Writes one output report: report id 0, length bytes of data, zeros to the report length.
    // Waits at most kWriteTimeoutMs for the write to complete; FALSE when refused, failed or timed out
    // (and, once a timed-out write has been abandoned, for every write until the next OpenDevice).
    BOOL Write(const BYTE* data, int length);
    // A timed-out write has been abandoned since the last OpenDevice: no write goes out until the
    // device is opened anew.
    bool IsWriteAbandoned() const;
    // Reads one input report. TRUE when a report came, *ppData (when given) then pointing at its byte 1
    // inside the object's buffer (valid until the next Read); TRUE with a zero-filled report when
    // CancelRead released it; FALSE when the device is not open, the read failed (device gone), or
    // the released read had to be abandoned (and then for every read until the next OpenDevice).
    BOOL Read(BYTE** ppData);
    // Releases the Read in progress and every later one until CloseDevice: a cancellation that comes
    // before the read has started is not lost. Returns FALSE when the device is not open.
    BOOL CancelRead();
    // Waits ms milliseconds unless CancelRead or CloseDevice releases it, or has already; true when
    // released. On the reading thread, like Read.
    bool PauseUnlessCancelled(DWORD ms);

    int GetInputReportLength() const { return m_nInputReportLength; }
    int GetOutputReportLength() const { return m_nOutputReportLength; }
    const wchar_t* GetDevicePath() const { return m_szDevicePath; }

    // Number of present interfaces with the vendor and product id; copies the paths of the first
    // kMaxPaths of them into paths (when not NULL). Interfaces whose path does not fit a slot are
    // skipped.
    static int EnumDevices(wchar_t (*paths)[kPathChars], WORD vendorId, WORD productId);
    // Reads the attributes of the interface at path: 1 when they carry the ids, 0 when they carry
    // other ids, -1 when the interface cannot be opened or its attributes read.
    static int CheckDeviceIds(const wchar_t* path, WORD vendorId, WORD productId);

private:
    // One overlapped operation's record and its report buffer, kept on the heap so that an
    // operation that does not end can be abandoned with them.
    struct IoRecord
    {
        OVERLAPPED overlapped;
        BYTE buffer[kReportBufferSize];
    };

    static BOOL ReadAttributes(const wchar_t* path, WORD* vendorId, WORD* productId);
    static HANDLE OpenPath(const wchar_t* path, DWORD access);
    void CloseHandles();
    // Cancels the record's operation on the handle and waits up to kCancelWaitMs for it to end.
    // When it has not ended, it is abandoned and logged: the record (event included) is never
    // freed and the pointer is left null, so that no further operation of the kind starts until
    // the next OpenDevice. True when the operation ended.
    bool EndCancelled(HANDLE handle, std::unique_ptr<IoRecord>& record, const char* what);

    wchar_t m_szDevicePath[kPathChars];
    HANDLE m_hWriteHandle;
    HANDLE m_hReadHandle;
    int m_nInputReportLength;
    int m_nOutputReportLength;
    std::unique_ptr<IoRecord> m_read;  // null after an abandoned read, until the next OpenDevice
    std::unique_ptr<IoRecord> m_write; // null after an abandoned write, until the next OpenDevice
    HANDLE m_hCancelEvent; // manual reset; set by CancelRead and CloseDevice
    std::atomic<bool> m_bCancelled; // set with the cancel event: Read tests it without a system call
    std::mutex m_csRead;   // held by Read; CloseDevice takes it after releasing the read
    mutable std::mutex m_csWrite; // held by Write; CloseDevice takes it after cancelling the write
};

// Registers the window for arrival and removal of HID interfaces, withdrawing the process's previous
// registration; NULL (or a handle that is no window) only withdraws. TRUE when a window is registered
// now, or for NULL when a registration was withdrawn.
BOOL RegisterHidNotification(HWND hWnd);
