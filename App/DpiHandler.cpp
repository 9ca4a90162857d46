/*
 * Finds the Windows version from ntdll.dll's file version and uses it to pick how a window's DPI
 * scale, in percent of 96 dpi, is read. GetNtdllVersion loads version.dll at run time and frees it
 * before returning. IsVersionAtLeast compares major, minor and build in that order.
 * GetWindowDpiScale checks the version thresholds from oldest to newest and then reads the
 * window's DC, calls GetDpiForMonitor from shcore.dll, or calls GetDpiForWindow from user32.dll.
 * Each entry point is looked up by name, so a missing export gives 100 or FALSE rather than a load
 * failure.
 */
#include "DpiHandler.h"

#include "SystemLibrary.h"

#include <vector>

namespace SOUI {

BOOL GetNtdllVersion(WORD* pMajor, WORD* pMinor, WORD* pBuild, WORD* pRevision)
{
    typedef DWORD(WINAPI * SizeFn)(LPCWSTR, LPDWORD);
    typedef BOOL(WINAPI * InfoFn)(LPCWSTR, DWORD, DWORD, LPVOID);
    typedef BOOL(WINAPI * QueryFn)(LPCVOID, LPCWSTR, LPVOID*, PUINT);
    HMODULE hVersion = LoadSystemLibrary(L"version.dll");
    if (!hVersion) return FALSE;
    auto getSize = reinterpret_cast<SizeFn>(reinterpret_cast<void*>(GetProcAddress(hVersion, "GetFileVersionInfoSizeW")));
    auto getInfo = reinterpret_cast<InfoFn>(reinterpret_cast<void*>(GetProcAddress(hVersion, "GetFileVersionInfoW")));
    auto query = reinterpret_cast<QueryFn>(reinterpret_cast<void*>(GetProcAddress(hVersion, "VerQueryValueW")));
    BOOL ok = FALSE;
    // getSize reports the size of the version block; a result of 0 (a missing entry or an
    // unreadable file) skips the read and leaves ok FALSE.
    const DWORD size = (getSize && getInfo && query) ? getSize(L"ntdll.dll", nullptr) : 0;
    if (size) {
        std::vector<BYTE> block(size);
        getInfo(L"ntdll.dll", 0, size, block.data());
        VS_FIXEDFILEINFO* info = nullptr;
        UINT len = 0;
        // The root query "\\" yields the fixed block. dwFileVersionMS holds the major number in
        // its high word and the minor in its low word, and dwFileVersionLS holds build and
        // revision the same way.
        if (query(block.data(), L"\\", reinterpret_cast<LPVOID*>(&info), &len) && info && len >= sizeof(VS_FIXEDFILEINFO)) {
            *pMajor = HIWORD(info->dwFileVersionMS);
            *pMinor = LOWORD(info->dwFileVersionMS);
            *pBuild = HIWORD(info->dwFileVersionLS);
            *pRevision = LOWORD(info->dwFileVersionLS);
        }
        ok = TRUE;
    }
    FreeLibrary(hVersion);
    return ok;
}

BOOL IsVersionAtLeast(const SysVersion& v, WORD major, WORD minor, WORD build)
{
    // The first part that differs decides: 6.3.0 against 6.1.7600 is settled by minor 3 > 1
    // without looking at the build.
    if (v.major != major) return v.major > major;
    if (v.minor != minor) return v.minor > minor;
    return v.build >= build;
}

int GetWindowDpiScaleByDC(HWND hWnd)
{
    HDC hdc = GetDC(hWnd);
    if (!hdc) return 100;
    const int dpi = GetDeviceCaps(hdc, LOGPIXELSX);
    ReleaseDC(hWnd, hdc);
    // A 120 dpi DC gives 120 * 100 / 96 = 125.
    return dpi * 100 / 96;
}

int GetWindowDpiScale(HWND hWnd)
{
    WORD rev = 0;
    // Zeroed so that outputs GetNtdllVersion leaves unwritten read as major 0 and send the call to
    // the DC path below.
    SysVersion v = {0, 0, 0};
    // Without a readable version the window's DC is the interface every Windows offers.
    if (!GetNtdllVersion(&v.major, &v.minor, &v.build, &rev) || v.major == 0) return GetWindowDpiScaleByDC(hWnd);
    // Below 6.1.7600 the scale is fixed at 100.
    if (!IsVersionAtLeast(v, 6, 1, 7600)) return 100;
    if (!IsVersionAtLeast(v, 6, 3, 0)) return GetWindowDpiScaleByDC(hWnd);
    if (!IsVersionAtLeast(v, 10, 0, 14955)) {
        typedef HRESULT(WINAPI * GetDpiForMonitorFn)(HMONITOR, int, UINT*, UINT*);
        HMODULE hShcore = LoadSystemLibrary(L"shcore.dll");
        if (!hShcore) return 100;
        int scale = 100;
        auto fn = reinterpret_cast<GetDpiForMonitorFn>(reinterpret_cast<void*>(GetProcAddress(hShcore, "GetDpiForMonitor")));
        RECT rc = {};
        ::GetWindowRect(hWnd, &rc);
        UINT dpiX = 0, dpiY = 0;
        // The window's rectangle picks the nearest monitor. A negative HRESULT leaves scale at
        // 100, and shcore.dll is freed on both paths.
        if (fn && fn(MonitorFromRect(&rc, MONITOR_DEFAULTTONEAREST), 0 /*MDT_EFFECTIVE_DPI*/, &dpiX, &dpiY) >= 0)
            scale = static_cast<int>(dpiX) * 100 / 96;
        FreeLibrary(hShcore);
        return scale;
    }
    typedef UINT(WINAPI * GetDpiForWindowFn)(HWND);
    // User32 is mapped into every GUI process already.
    HMODULE hUser32 = GetModuleHandleW(L"user32.dll");
    auto fn = hUser32 ? reinterpret_cast<GetDpiForWindowFn>(reinterpret_cast<void*>(GetProcAddress(hUser32, "GetDpiForWindow"))) : nullptr;
    // 96 dpi gives 100 and 144 dpi gives 150; a missing export also gives 100.
    return fn ? static_cast<int>(fn(hWnd)) * 100 / 96 : 100;
}

} // namespace SOUI
