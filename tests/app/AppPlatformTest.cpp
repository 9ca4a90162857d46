// The application's small platform pieces: single instance, DPI scale, device-path parsing, the
// waiting message pump, the tray icon data, the start-up entry test and system-folder loading.
#include "AutoRun.h"
#include "DpiScale.h"
#include "MessagePump.h"
#include "ParseVidPid.h"
#include "ProgramFolder.h"
#include "ShellNotifyIcon.h"
#include "SingleInstance.h"
#include "SystemLibrary.h"

#include "ImportPatch.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>

namespace {

// A name of the test's own, so that a running program does not hold it.
void UseTestName(CSingleInstance& instance)
{
    // The name carries the current process ID, so two test runs at the same time get different
    // names, while every instance in one test that calls this shares the same name.
    swprintf(instance.m_szMutexName, MAX_PATH, L"VarnholdSingleInstanceTest-%lu", GetCurrentProcessId());
}

TEST(SingleInstance, SecondCreateFindsTheMutexAndReleaseFreesIt)
{
    CSingleInstance program;
    // The default name is checked before any instance gets the test's own name, so the test never
    // touches the running program's mutex.
    EXPECT_STREQ(L"06216CDE-3F69-487F-91DE-6B40905C9990", program.m_szMutexName);
    CSingleInstance first;
    UseTestName(first);
    // An assert, because every later step assumes this instance created the named mutex.
    ASSERT_TRUE(first.Create());
    EXPECT_TRUE(first.Exists());

    CSingleInstance second;
    UseTestName(second);
    // Within the same process, Create still reports the mutex as already there and so returns
    // false.
    EXPECT_FALSE(second.Create());
    EXPECT_NE(nullptr, second.m_hMutex); // the existing mutex, not owned
    second.Release();
    EXPECT_EQ(nullptr, second.m_hMutex);
    second.Release(); // harmless

    first.Release();
    // The named mutex disappears only once every handle to it is closed, so this holds only
    // because second released its handle first.
    EXPECT_FALSE(first.Exists());
    CSingleInstance third;
    UseTestName(third);
    EXPECT_TRUE(third.Create());
    // Close answers true only when it had something to close, so the second call returns false.
    EXPECT_TRUE(third.Close());
    EXPECT_FALSE(third.Close());
    CSingleInstance unnamed;
    unnamed.m_szMutexName[0] = 0;
    // An empty name is refused rather than creating a mutex with no name.
    EXPECT_FALSE(unnamed.Create());
    // A window class that is not registered gives no window to activate, so the call returns
    // false.
    EXPECT_FALSE(CSingleInstance::ActivateWindow(L"no-such-class-8C1E", L"none"));
}

TEST(DpiScale, StepsAndDpiChangedScales)
{
    // Each pair is an input and the expected step: values round down to 100, 125, 150, 200, 250 or
    // 300 and are clamped to that range. For example 175 gives 150, 299 gives 250, -5 gives 100
    // and 400 gives 300.
    const int steps[][2] = {{-5, 100}, {99, 100}, {124, 100}, {125, 125}, {175, 150},
                            {199, 150}, {200, 200}, {299, 250}, {300, 300}, {400, 300}};
    for (auto& s : steps) EXPECT_EQ(s[1], StepDpiScale(s[0])) << s[0];
    // The DPI becomes DPI × 100 / 96 and is then stepped. For example 168 gives 175 and then 150,
    // 110 gives 114 and then 100, and 384 gives 400 and then 300.
    const int dpis[][2] = {{96, 100}, {120, 125}, {144, 150}, {168, 150}, {192, 200},
                           {240, 250}, {288, 300}, {384, 300}, {72, 100}, {110, 100}};
    // Both words of the WPARAM get the same DPI, the X and Y values that WM_DPICHANGED carries.
    for (auto& d : dpis) EXPECT_EQ(d[1], ScaleFromDpiChanged(MAKEWPARAM(d[0], d[0]))) << d[0];
}

// A desktop of a fixed DPI, as the process sees it: GetDeviceCaps answers LOGPIXELSX and
// LOGPIXELSY with that DPI once the process has declared itself DPI-aware, and with 96 before (as
// Windows does for a process that is not aware). The awareness entry points are stand-ins that
// count their calls; "Shcore.dll" can be made to be missing.
struct FixedDesktop
{
    static int dpi;
    static bool aware;
    static bool noShcore;
    static int perMonitorCalls, processCalls, awarenessArg;
    // The patches are kept so each replacement can forward any call it does not answer itself to
    // the real function.
    static CImportPatch* getDeviceCaps;
    static CImportPatch* getProcAddress;
    static CImportPatch* loadLibraryEx;

    static int WINAPI GetDeviceCaps(HDC hdc, int index)
    {
        // Only the two DPI queries are answered here, and they change from 96 to the fixed DPI the
        // moment either awareness call runs.
        if (index == LOGPIXELSX || index == LOGPIXELSY) return aware ? dpi : 96;
        return reinterpret_cast<int(WINAPI*)(HDC, int)>(getDeviceCaps->Original())(hdc, index);
    }
    static HRESULT WINAPI SetProcessDpiAwareness(int value)
    {
        // The call count and argument let the test tell which awareness path EnableDpiAwareness
        // took.
        ++perMonitorCalls;
        awarenessArg = value;
        aware = true;
        return S_OK;
    }
    static BOOL WINAPI SetProcessDPIAware()
    {
        ++processCalls;
        aware = true;
        return TRUE;
    }
    static FARPROC WINAPI GetProcAddress(HMODULE module, LPCSTR name)
    {
        // GetProcAddress also accepts an ordinal, a value whose high word is zero, so strcmp runs
        // only on a real name pointer.
        if (HIWORD(reinterpret_cast<ULONG_PTR>(name)) != 0) {
            // Hands back this struct's counting function in place of the real awareness call.
            if (strcmp(name, "SetProcessDpiAwareness") == 0)
                return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(&FixedDesktop::SetProcessDpiAwareness));
            if (strcmp(name, "SetProcessDPIAware") == 0)
                return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(&FixedDesktop::SetProcessDPIAware));
        }
        return reinterpret_cast<FARPROC(WINAPI*)(HMODULE, LPCSTR)>(getProcAddress->Original())(module, name);
    }
    static HMODULE WINAPI LoadLibraryExW(LPCWSTR path, HANDLE file, DWORD flags)
    {
        // A null path counts as length 0, so wcslen is never called on null.
        const size_t n = path ? wcslen(path) : 0;
        // The last 10 characters are compared without regard to case, so a full path ending in
        // shcore.dll is caught as well as the bare name.
        if (noShcore && n >= 10 && _wcsicmp(path + n - 10, L"shcore.dll") == 0) {
            // The call fails with the error the loader gives for a module that cannot be found.
            SetLastError(ERROR_MOD_NOT_FOUND);
            return nullptr;
        }
        return reinterpret_cast<HMODULE(WINAPI*)(LPCWSTR, HANDLE, DWORD)>(loadLibraryEx->Original())(path, file, flags);
    }
};
int FixedDesktop::dpi = 96;
bool FixedDesktop::aware = false;
bool FixedDesktop::noShcore = false;
int FixedDesktop::perMonitorCalls = 0;
int FixedDesktop::processCalls = 0;
// -1 marks a case in which SetProcessDpiAwareness was never called.
int FixedDesktop::awarenessArg = -1;
CImportPatch* FixedDesktop::getDeviceCaps = nullptr;
CImportPatch* FixedDesktop::getProcAddress = nullptr;
CImportPatch* FixedDesktop::loadLibraryEx = nullptr;

TEST(DpiScale, AwarenessTakesTheScaleFromTheDesktopOfAFixedDpi)
{
    // The global scale is 100 before EnableDpiAwareness has run.
    EXPECT_EQ(100, g_dpiScale.m_nScale); // fixed before any code runs
    EXPECT_EQ(&g_dpiScale, CDpiScale::GetInstance());

    CImportPatch caps(nullptr, "gdi32.dll", "GetDeviceCaps", reinterpret_cast<void*>(&FixedDesktop::GetDeviceCaps));
    CImportPatch proc(nullptr, "kernel32.dll", "GetProcAddress", reinterpret_cast<void*>(&FixedDesktop::GetProcAddress));
    CImportPatch load(nullptr, "kernel32.dll", "LoadLibraryExW", reinterpret_cast<void*>(&FixedDesktop::LoadLibraryExW));
    // An assert, because with any patch missing the code would read the real desktop's DPI.
    ASSERT_TRUE(caps.Active() && proc.Active() && load.Active());
    // These static pointers refer to the locals above, so the hooks can forward calls only while
    // this test runs.
    FixedDesktop::getDeviceCaps = &caps;
    FixedDesktop::getProcAddress = &proc;
    FixedDesktop::loadLibraryEx = &load;

    // The start-up scale is the desktop's DPI x 100 / 96, truncated and not stepped.
    const struct
    {
        int dpi;
        bool noShcore;
        int scale;
    } cases[] = {
        {96, false, 100}, {120, false, 125}, {144, false, 150}, {168, false, 175},
        {192, false, 200}, {72, false, 75},  {110, false, 114}, {144, true, 150},
    };
    // The table shows the raw value with no stepping: 168 gives 175 where StepDpiScale would give
    // 150, and 110 truncates 114.58 to 114.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.dpi) + " dpi" + (c.noShcore ? ", no Shcore.dll" : ""));
        FixedDesktop::dpi = c.dpi;
        FixedDesktop::noShcore = c.noShcore;
        // Awareness is reset so that GetDeviceCaps says 96 until EnableDpiAwareness declares it. A
        // scale read before that declaration would come out as 100 and fail every case but the
        // first.
        FixedDesktop::aware = false;
        FixedDesktop::perMonitorCalls = FixedDesktop::processCalls = 0;
        FixedDesktop::awarenessArg = -1;
        g_dpiScale.m_nScale = 100;

        EnableDpiAwareness();
        EXPECT_EQ(c.scale, g_dpiScale.m_nScale);
        // With Shcore.dll missing, only SetProcessDPIAware may run. Otherwise only
        // SetProcessDpiAwareness runs.
        if (c.noShcore) {
            EXPECT_EQ(0, FixedDesktop::perMonitorCalls);
            EXPECT_EQ(1, FixedDesktop::processCalls) << "the fall-back through User32";
        } else {
            EXPECT_EQ(1, FixedDesktop::perMonitorCalls);
            EXPECT_EQ(2, FixedDesktop::awarenessArg) << "per-monitor aware";
            EXPECT_EQ(0, FixedDesktop::processCalls);
        }
        // A fresh object reading the same desktop must return the value and also store it in
        // m_nScale.
        CDpiScale other;
        EXPECT_EQ(c.scale, other.UpdateFromDesktop());
        EXPECT_EQ(c.scale, other.m_nScale);
    }
    // Restores the global so later tests see the start-up value.
    g_dpiScale.m_nScale = 100;
}

TEST(ParseVidPid, ReadsOnlyWholeHexGroupsInsideThePath)
{
    // The cases show that the VID_ and PID_ prefixes and the hex digits may be in either letter
    // case, and that a group cut short by the end of the string fails.
    struct Case
    {
        const wchar_t* path;
        BOOL ok;
        WORD vid, pid;
    } cases[] = {
        {L"\\\\?\\HID#VID_1397&PID_1220#7&2b1f&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030}", TRUE, 0x1397, 0x1220},
        {L"\\\\?\\hid#vid_1397&pid_1220#7&2b1f", TRUE, 0x1397, 0x1220},
        {L"#vid_abCD&pid_eF01", TRUE, 0xABCD, 0xEF01}, // ends right after the product digits
        {L"\\\\?\\HID#VID_1397&PID_1221#x", TRUE, 0x1397, 0x1221},
        {L"\\\\?\\HID#VID_13G7&PID_1220#x", FALSE, 0, 0},
        {L"\\\\?\\HID#VID_1397&PID_12", FALSE, 0, 0},    // product cut short
        {L"\\\\?\\HID#VID_13", FALSE, 0, 0},             // vendor cut short
        {L"#VID_", FALSE, 0, 0},
        {L"\\\\?\\HID#VID_ 0x1&PID_1220#", FALSE, 0, 0}, // no blanks, signs or prefixes
        {L"\\\\?\\HID#VID_+397&PID_-220#", FALSE, 0, 0},
        {L"\\\\?\\USB#PID_1220", FALSE, 0, 0},
        {L"", FALSE, 0, 0},
    };
    for (const Case& c : cases) {
        // 0x5555 is a marker value: on failure vid must still hold it, which shows that the
        // outputs are written only on success.
        WORD vid = 0x5555, pid = 0x5555;
        EXPECT_EQ(c.ok, ParseVidPid(c.path, &vid, &pid)) << c.path;
        if (c.ok) {
            EXPECT_EQ(c.vid, vid) << c.path;
            EXPECT_EQ(c.pid, pid) << c.path;
        } else {
            EXPECT_EQ(0x5555, vid) << c.path;
        }
    }
    WORD vid = 0, pid = 0;
    // A null path fails instead of being read.
    EXPECT_FALSE(ParseVidPid(nullptr, &vid, &pid));

    // A path that ends exactly at the end of readable memory is never read past.
    SYSTEM_INFO si;
    GetSystemInfo(&si);
    // Two pages are reserved and committed together, and the second is then made inaccessible.
    char* pages = static_cast<char*>(VirtualAlloc(nullptr, si.dwPageSize * 2, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    ASSERT_NE(nullptr, pages);
    DWORD old;
    VirtualProtect(pages + si.dwPageSize, si.dwPageSize, PAGE_NOACCESS, &old);
    const wchar_t tail[] = L"#VID_1397";
    // sizeof(tail) / sizeof(wchar_t) is 10 (9 characters and the terminator), so the terminator is
    // the last character of the readable page. Any read past it faults.
    wchar_t* at = reinterpret_cast<wchar_t*>(pages + si.dwPageSize) - (sizeof(tail) / sizeof(wchar_t));
    memcpy(at, tail, sizeof(tail));
    // There is no PID group, so the parse fails, and it must stop at the terminator to get there.
    EXPECT_FALSE(ParseVidPid(at, &vid, &pid));
    VirtualFree(pages, 0, MEM_RELEASE);
}

LRESULT CALLBACK CountingWndProc(HWND hWnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_APP) {
        // The counter address comes from GWLP_USERDATA, which the test sets before it posts any
        // message.
        ++*reinterpret_cast<int*>(GetWindowLongPtrW(hWnd, GWLP_USERDATA));
        return 0;
    }
    return DefWindowProcW(hWnd, msg, wp, lp);
}

TEST(MessagePump, DispatchesWhileWaitingAndKeepsAQuitRequest)
{
    WNDCLASSW wc = {};
    wc.lpfnWndProc = CountingWndProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"VarnholdPumpTest";
    RegisterClassW(&wc);
    // HWND_MESSAGE makes a message-only window, which is never shown but still receives posted
    // messages.
    HWND hWnd = CreateWindowW(wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(nullptr, hWnd);
    int count = 0;
    SetWindowLongPtrW(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&count));

    PostMessageW(hWnd, WM_APP, 0, 0);
    PostMessageW(hWnd, WM_APP, 0, 0);
    const DWORD start = GetTickCount();
    // Both posted WM_APP messages must be dispatched during the wait, and the wait returns TRUE
    // once the full timeout has passed.
    EXPECT_TRUE(WaitWithMessagePump(300));
    // 290 rather than 300 allows for the coarse resolution of GetTickCount.
    EXPECT_GE(GetTickCount() - start, 290u);
    EXPECT_EQ(2, count);

    // A quit request ends the wait early and stays for the main loop.
    PostQuitMessage(7);
    const DWORD quitStart = GetTickCount();
    // The wait is long enough that only a quit request can end it within half of it, however busy
    // the machine.
    EXPECT_FALSE(WaitWithMessagePump(120000));
    EXPECT_LT(GetTickCount() - quitStart, 60000u);
    MSG msg;
    // After the wait returns FALSE, the quit request must still be in the queue for the main loop
    // to take.
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(7u, msg.wParam);
    DestroyWindow(hWnd);
}

TEST(ShellNotifyIcon, DataIsFilledOnCreateAndTheTipAlwaysFits)
{
    SShellNotifyIcon icon;
    // Before Create there is no icon to show, so Show returns false.
    EXPECT_FALSE(icon.Show()); // nothing created yet: the shell is not asked
    EXPECT_FALSE(icon.IsAdded());
    EXPECT_TRUE(icon.SetTip(L"before")); // only the data changes

    // 300 characters is longer than the tip buffer, so Create must cut it.
    const std::wstring longTip(300, L'x');
    icon.Create(nullptr, nullptr, longTip.c_str());
    // The structure is sized as the V3 layout, whatever the full size of the struct.
    EXPECT_EQ(DWORD(NOTIFYICONDATAW_V3_SIZE), icon.m_nid.cbSize);
    EXPECT_EQ(100u, icon.m_nid.uID);
    EXPECT_EQ(UINT(NIF_MESSAGE | NIF_ICON | NIF_TIP), icon.m_nid.uFlags);
    EXPECT_EQ(2125u, icon.m_nid.uCallbackMessage);
    const size_t cap = sizeof(icon.m_nid.szTip) / sizeof(icon.m_nid.szTip[0]);
    // The tip is cut to fill the buffer, with one character left for the terminator.
    EXPECT_EQ(cap - 1, wcslen(icon.m_nid.szTip));
    EXPECT_TRUE(icon.SetTip(L"Varnhold"));
    EXPECT_STREQ(L"Varnhold", icon.m_nid.szTip);
    // A null tip clears the text instead of being copied.
    EXPECT_TRUE(icon.SetTip(nullptr));
    EXPECT_STREQ(L"", icon.m_nid.szTip);
}

TEST(AutoRun, RunValueComparison)
{
    const wchar_t* path = L"C:\\Program Files\\Varnhold\\Varnhold.exe";
    struct Case
    {
        const wchar_t* value;
        BOOL match;
    } cases[] = {
        {L"\"C:\\Program Files\\Varnhold\\Varnhold.exe\" -min", TRUE},
        {L"\"c:\\program files\\varnhold\\VARNHOLD.EXE\"", TRUE},
        {L"C:\\Program Files\\Varnhold\\Varnhold.exe", TRUE},
        {L"C:\\Program Files\\Varnhold\\Varnhold.exe -min", FALSE},
        {L"\"C:\\Other.exe\"", FALSE},
        {L"", FALSE},
    };
    for (const Case& c : cases) EXPECT_EQ(c.match, RunValueNamesPath(c.value, path)) << c.value;
}

TEST(AutoRun, ReadsTheCurrentUsersRunValueSafely)
{
    HKEY key = nullptr;
    // KEY_WOW64_64KEY opens the 64-bit view of the Run key.
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Run", 0,
                                             nullptr, 0, KEY_ALL_ACCESS | KEY_WOW64_64KEY, nullptr, &key, nullptr));
    wchar_t own[MAX_PATH] = {};
    // The test's own executable path is written, so that IsAutoRunEnabled sees a value that names
    // this process.
    GetModuleFileNameW(nullptr, own, MAX_PATH);
    const std::wstring quoted = L"\"" + std::wstring(own) + L"\" /background";
    // The byte count includes the terminator.
    RegSetValueExW(key, L"Kestrune", 0, REG_SZ, reinterpret_cast<const BYTE*>(quoted.c_str()),
                   static_cast<DWORD>((quoted.size() + 1) * sizeof(wchar_t)));
    EXPECT_TRUE(IsAutoRunEnabled());

    // Exactly the buffer's size without a terminator, and far longer: never a match, never a
    // read past the buffer.
    const std::wstring unterminated(MAX_PATH, L'A');
    // REG_BINARY with exactly MAX_PATH wide characters and no terminator.
    RegSetValueExW(key, L"Kestrune", 0, REG_BINARY, reinterpret_cast<const BYTE*>(unterminated.data()),
                   static_cast<DWORD>(unterminated.size() * sizeof(wchar_t)));
    EXPECT_FALSE(IsAutoRunEnabled());
    // 2000 characters is far more than MAX_PATH.
    const std::wstring tooLong(2000, L'B');
    RegSetValueExW(key, L"Kestrune", 0, REG_SZ, reinterpret_cast<const BYTE*>(tooLong.c_str()),
                   static_cast<DWORD>((tooLong.size() + 1) * sizeof(wchar_t)));
    EXPECT_FALSE(IsAutoRunEnabled());
    RegDeleteValueW(key, L"Kestrune");
    RegCloseKey(key);
    // With the value deleted, the start-up entry reads as off.
    EXPECT_FALSE(IsAutoRunEnabled());
}

TEST(ProgramFolder, LivesUnderLocalAppDataAndExists)
{
    // Starting at true shows that the call cleared the flag rather than leaving it alone.
    bool fellBack = true;
    const std::wstring folder = FindProgramFolder(L"VarnholdFolderTest", &fellBack);
    ASSERT_FALSE(folder.empty());
    EXPECT_FALSE(fellBack);
    // 19 is the backslash plus the 18-character folder name.
    EXPECT_EQ(L"\\VarnholdFolderTest", folder.substr(folder.size() - 19));
    const DWORD attrs = GetFileAttributesW(folder.c_str());
    ASSERT_NE(INVALID_FILE_ATTRIBUTES, attrs);
    EXPECT_TRUE(attrs & FILE_ATTRIBUTE_DIRECTORY);
    // The folder is removed so the next run has to create it again.
    RemoveDirectoryW(folder.c_str());
}

TEST(SystemLibrary, LoadsFromTheSystemFolderOnly)
{
    HMODULE h = LoadSystemLibrary(L"dbghelp.dll");
    ASSERT_NE(nullptr, h);
    wchar_t loaded[MAX_PATH] = {}, system[MAX_PATH] = {};
    GetModuleFileNameW(h, loaded, MAX_PATH);
    GetSystemDirectoryW(system, MAX_PATH);
    // The loaded module's path must start with the system folder, compared without regard to case.
    EXPECT_EQ(0, _wcsnicmp(loaded, system, wcslen(system))) << loaded;
    FreeLibrary(h);
    // A relative path that climbs out of the folder is refused.
    EXPECT_EQ(nullptr, LoadSystemLibrary(L"..\\dbghelp.dll"));
    EXPECT_EQ(nullptr, LoadSystemLibrary(L"no-such-library-7f3a.dll"));
}

} // namespace
