// The whole program on its main road, started as its own process under Wine with the simulated
// device in place of the system's HID enumeration (VarnholdSim.exe). Each scenario runs in a
// fresh process; its checks run inside it (see Scenarios.cpp) and come back in a result file.
#include "ChildProcess.h"
#include "TempFolder.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>

#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <utility>

namespace {

const wchar_t kHostClass[] = L"444A69AB-1105-4934-8711-1481CB19650C";
// Bounds that only keep a test that went wrong from waiting for ever: far beyond what starting
// the program, or a scenario's whole run, takes on a slow, shared machine.
const DWORD kWindowBound = 240000;
const DWORD kScenarioBound = 600000;

std::wstring OwnFolder()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    *wcsrchr(path, L'\\') = 0;
    return path;
}

std::wstring SimExe()
{
    return OwnFolder() + L"\\VarnholdSim.exe";
}

std::wstring ProgramFolder()
{
    wchar_t base[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, 0, base);
    const std::wstring folder = std::wstring(base) + L"\\Varnhold";
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

std::wstring ConfigPath()
{
    return ProgramFolder() + L"\\config.ini";
}

void RemoveConfig()
{
    const std::wstring path = ConfigPath();
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(path.c_str());
    RemoveDirectoryW(path.c_str());
}

void WriteConfig(const std::string& bytes)
{
    RemoveConfig();
    ASSERT_TRUE(WriteFileBytes(ConfigPath(), bytes));
}

// A Unix path for the log, where the Wine drive maps to the root.
std::string ForLog(const std::string& path)
{
    if (path.size() > 2 && (path[0] == 'Z' || path[0] == 'z') && path[1] == ':') {
        std::string unix = path.substr(2);
        for (char& c : unix)
            if (c == '\\') c = '/';
        return unix + " (" + path + ")";
    }
    return path;
}

struct Run
{
    DWORD exitCode = 0xFFFFFFFF;
    bool timedOut = false;
    std::string result;
};

// Starts a program (the simulated one unless named) in its own folder.
CChildProcess Start(const std::wstring& args, std::wstring exe = std::wstring())
{
    if (exe.empty()) exe = SimExe();
    const std::wstring folder = exe.substr(0, exe.find_last_of(L'\\'));
    CChildProcess child;
    child.Start(exe, L"\"" + exe + L"\" " + args, folder.c_str());
    return child;
}

DWORD Finish(CChildProcess& child, DWORD boundMs, bool* timedOut)
{
    if (!child.Wait(boundMs)) {
        *timedOut = true;
        child.End();
    }
    return child.ExitCode();
}

// A scenario of the simulated program, started; its result file stays until the object goes. exe
// names another copy of the simulated program.
class CScenarioRun
{
public:
    explicit CScenarioRun(const std::wstring& name, const std::wstring& exe = std::wstring())
        : m_resultFile(m_dir.File(L"result.txt"))
    {
        const std::wstring shots = OwnFolder() + L"\\screenshots";
        CreateDirectoryW(shots.c_str(), nullptr);
        m_process = Start(L"--scenario " + name + L" --result \"" + m_resultFile + L"\" --out \"" + shots + L"\"", exe);
    }
    bool Started() const { return m_process.Started(); }
    // Waits for the program's end (ending it when the bound has passed) and reads its result.
    Run Finish(DWORD boundMs = kScenarioBound)
    {
        Run run;
        if (!m_process.Started()) {
            run.result = "the simulated program did not start";
            return run;
        }
        run.exitCode = ::Finish(m_process, boundMs, &run.timedOut);
        run.result = ReadFileBytes(m_resultFile);
        return run;
    }

private:
    CTempFolder m_dir;
    std::wstring m_resultFile;
    CChildProcess m_process;
};

// whileRunning, when given, runs in this process right after the program has been started.
Run RunScenario(const std::wstring& name, DWORD boundMs = kScenarioBound,
                const std::function<void()>& whileRunning = nullptr, const std::wstring& exe = std::wstring())
{
    CScenarioRun scenario(name, exe);
    if (scenario.Started() && whileRunning) whileRunning();
    return scenario.Finish(boundMs);
}

void ExpectPassed(const Run& run, const char* scenario, const char* label = nullptr)
{
    if (!label) label = scenario;
    std::istringstream lines(run.result);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("NOTE screenshot ", 0) == 0)
            printf("Screenshot of the main window: %s\n", ForLog(line.substr(16)).c_str());
        else if (line.rfind("NOTE ", 0) == 0)
            printf("%s: %s\n", label, line.substr(5).c_str());
    }
    // The scenario's failed checks, each with what it expected and what it saw.
    const std::string result =
        run.result.empty() ? "(no result: the program ended, or was ended, before it wrote one)" : run.result;
    EXPECT_FALSE(run.timedOut) << label << " did not end within its bound; result:\n" << result;
    EXPECT_EQ(0u, run.exitCode) << label << " ended with code " << run.exitCode << "; result:\n" << result;
    EXPECT_NE(std::string::npos, run.result.find(std::string("PASS ") + scenario)) << label << " result:\n" << result;
}

class AppE2E : public ::testing::Test
{
protected:
    void SetUp() override { RemoveConfig(); }
    void TearDown() override { RemoveConfig(); }
    // Runs the scenario with the English interface and expects it to pass.
    static void RunInEnglish(const std::string& scenario)
    {
        WriteConfig("[Config]\r\nLang = 1\r\n");
        ExpectPassed(RunScenario(std::wstring(scenario.begin(), scenario.end())), scenario.c_str());
    }
};

TEST_F(AppE2E, StartsOfflineAndConnectsOnArrival)
{
    WriteConfig("[Config]\r\nLang = 1\r\n");
    ExpectPassed(RunScenario(L"offline_arrival"), "offline_arrival");
}

TEST_F(AppE2E, StartButtonRunsTheWholeUpgradeAndCloses)
{
    WriteConfig("[Config]\r\nLang = 1\r\n");
    ExpectPassed(RunScenario(L"upgrade_success"), "upgrade_success");
}

TEST_F(AppE2E, FailingDeviceShowsItsTextAndGivesTheControlsBack)
{
    WriteConfig("[Config]\r\nLang = 1\r\n");
    ExpectPassed(RunScenario(L"upgrade_failure"), "upgrade_failure");
}

TEST_F(AppE2E, RemovalDuringTheUpgradeReportsNoSuccess)
{
    WriteConfig("[Config]\r\nLang = 1\r\n");
    ExpectPassed(RunScenario(L"removal_during_upgrade"), "removal_during_upgrade");
}

TEST_F(AppE2E, CloseDuringTheUpgradeWaitsForItsEnd)
{
    WriteConfig("[Config]\r\nLang = 1\r\n");
    ExpectPassed(RunScenario(L"close_during_upgrade"), "close_during_upgrade");
}

// The session may not end while the transfer runs, and may again from its end on: whether the
// upgrade succeeds, the boot loader reports a checksum error or the device is pulled out.
TEST_F(AppE2E, SessionEndWaitsForTheUpgrade)
{
    for (const char* scenario : {"session_end_during_upgrade", "session_end_at_checksum_error", "session_end_at_removal"})
        RunInEnglish(scenario);
}

TEST_F(AppE2E, CloseAsTheUpgradeEndsStillShowsItsResult)
{
    WriteConfig("[Config]\r\nLang = 1\r\n");
    ExpectPassed(RunScenario(L"close_as_upgrade_ends"), "close_as_upgrade_ends");
}

TEST_F(AppE2E, FailureBehindAnotherWindowKeepsTheMainWindowDisabledUnderItsBox)
{
    WriteConfig("[Config]\r\nLang = 1\r\n");
    ExpectPassed(RunScenario(L"failure_in_background"), "failure_in_background");
}

TEST_F(AppE2E, LanguageSwitchChangesTheTextsAndIsSaved)
{
    ExpectPassed(RunScenario(L"language_switch"), "language_switch");
}

TEST_F(AppE2E, DamagedOrUnreadableSettingsStartWithDefaults)
{
    WriteConfig(std::string("\xFF\xFE\x00[Config\x01\nLang=\xC3\x28\n\x80\x80", 20));
    ExpectPassed(RunScenario(L"defaults"), "defaults", "damaged config.ini");
    RemoveConfig();
    ASSERT_TRUE(CreateDirectoryW(ConfigPath().c_str(), nullptr)); // cannot be read as a file
    ExpectPassed(RunScenario(L"defaults"), "defaults", "unreadable config.ini");
}

HWND WaitForMainWindow(DWORD notOfProcess, DWORD boundMs);

TEST_F(AppE2E, SettingsThatCouldNotBeReadAtStartSurviveALanguageSwitch)
{
    WriteConfig("[Config]\r\nShowTime=250\r\nLang = 1\r\n\r\n[Other]\r\nx = 7\r\n");
    // Another program holds the file open without sharing while the program starts.
    HANDLE held = CreateFileW(ConfigPath().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    const auto run = RunScenario(L"settings_held_at_start", kScenarioBound, [&] {
        EXPECT_NE(nullptr, WaitForMainWindow(0, kWindowBound)) << "no main window";
        CloseHandle(held); // start-up has read (or failed to read) the settings by now
        held = INVALID_HANDLE_VALUE;
    });
    if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
    ExpectPassed(run, "settings_held_at_start");
}

TEST_F(AppE2E, SecondStartRaisesTheFirstWindowAndExits)
{
    CScenarioRun first(L"idle");
    ASSERT_TRUE(first.Started());
    HWND hWnd = WaitForMainWindow(0, kWindowBound);
    ASSERT_NE(nullptr, hWnd) << "the first instance shows no window";

    // The second start ends at the single-instance test, its device-model table empty.
    ExpectPassed(RunScenario(L"second_start"), "second_start");
    int windows = 0;
    for (HWND h = FindWindowExW(nullptr, nullptr, kHostClass, L"Varnhold"); h; h = FindWindowExW(nullptr, h, kHostClass, L"Varnhold"))
        ++windows;
    EXPECT_EQ(1, windows) << "the second start opened a window of its own";
    EXPECT_TRUE(IsWindowVisible(hWnd));
    EXPECT_FALSE(GetWindowLongW(hWnd, GWL_EXSTYLE) & WS_EX_TOPMOST) << "the window stays topmost";

    PostMessageW(hWnd, WM_CLOSE, 0, 0);
    ExpectPassed(first.Finish(), "idle", "the first instance");
}

HWND WaitForMainWindow(DWORD notOfProcess, DWORD boundMs)
{
    for (DWORD waited = 0; waited < boundMs; waited += 100) {
        for (HWND h = FindWindowExW(nullptr, nullptr, kHostClass, L"Varnhold"); h;
             h = FindWindowExW(nullptr, h, kHostClass, L"Varnhold")) {
            DWORD pid = 0;
            GetWindowThreadProcessId(h, &pid);
            if (pid != notOfProcess && IsWindowVisible(h)) return h;
        }
        Sleep(100);
    }
    return nullptr;
}

TEST_F(AppE2E, RestartMessageStartsTheProgramAnew)
{
    CScenarioRun first(L"idle");
    ASSERT_TRUE(first.Started());
    HWND hWnd = WaitForMainWindow(0, kWindowBound);
    ASSERT_NE(nullptr, hWnd);
    DWORD firstPid = 0;
    GetWindowThreadProcessId(hWnd, &firstPid);

    PostMessageW(hWnd, 1128 /* UM_RESTART */, 0, 0);
    ExpectPassed(first.Finish(), "idle", "the first instance");

    // The new instance is the same executable, started by its full path.
    HWND restarted = WaitForMainWindow(firstPid, kWindowBound);
    ASSERT_NE(nullptr, restarted) << "no new instance came up";
    DWORD pid = 0;
    GetWindowThreadProcessId(restarted, &pid);
    HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE, FALSE, pid);
    ASSERT_NE(nullptr, process);
    wchar_t image[MAX_PATH] = {};
    DWORD size = MAX_PATH;
    QueryFullProcessImageNameW(process, 0, image, &size);
    EXPECT_EQ(0, _wcsicmp(image, SimExe().c_str())) << "restarted as " << std::string(image, image + wcslen(image));
    PostMessageW(restarted, WM_CLOSE, 0, 0);
    const bool ended = WaitForSingleObject(process, kWindowBound) == WAIT_OBJECT_0;
    EXPECT_TRUE(ended) << "the new instance did not end";
    if (!ended) TerminateProcess(process, 1);
    DWORD code = 0xFFFFFFFF;
    GetExitCodeProcess(process, &code);
    CloseHandle(process);
    EXPECT_EQ(0u, code);
}

TEST_F(AppE2E, StartUpStateDeviceModelsAndTheHandlersDeviceOperations)
{
    RunInEnglish("startup_state");
}

TEST_F(AppE2E, ConnectErrorSaysWhyNoDeviceIsConnected)
{
    RunInEnglish("connect_error");
}

TEST_F(AppE2E, MainWindowAnswersItsNamesAndConsumesItsMessages)
{
    RunInEnglish("window_maps");
}

TEST_F(AppE2E, TipMessageStandsOnTheWindowForTheSettingsTime)
{
    RunInEnglish("tip_message");
}

bool FileExists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

TEST_F(AppE2E, PlantedDllsBesideTheProgramAreNeverLoaded)
{
    // A downloads folder: the program, and a hid.dll and gdiplus.dll that someone put there.
    CTempFolder downloads;
    const std::wstring built = OwnFolder() + L"\\planted\\";
    for (const wchar_t* name : {L"hid.dll", L"gdiplus.dll", L"PlantedImporter.exe"})
        ASSERT_TRUE(CopyFileW((built + name).c_str(), downloads.File(name).c_str(), FALSE)) << "missing " << name;
    const std::wstring program = downloads.File(L"VarnholdSim.exe");
    ASSERT_TRUE(CopyFileW(SimExe().c_str(), program.c_str(), FALSE));
    const std::wstring markers[] = {downloads.File(L"hid.dll.loaded"), downloads.File(L"gdiplus.dll.loaded")};

    // The control: a program that imports the two DLLs by name loads the planted files. (Wine
    // prefers its own built-in DLLs; the test runs with WINEDLLOVERRIDES "hid,gdiplus=n,b", which
    // makes it look in the program's folder first, as Windows does.)
    bool timedOut = false;
    CChildProcess control = Start(L"", downloads.File(L"PlantedImporter.exe"));
    ASSERT_TRUE(control.Started());
    Finish(control, kWindowBound, &timedOut);
    EXPECT_FALSE(timedOut);
    for (const std::wstring& marker : markers) {
        EXPECT_TRUE(FileExists(marker)) << "the control did not load " << std::string(marker.begin(), marker.end());
        DeleteFileW(marker.c_str());
    }

    // The program starts, connects to the device and draws its window, and loads neither.
    ExpectPassed(RunScenario(L"screenshots", kScenarioBound, nullptr, program), "screenshots", "beside planted DLLs");
    for (const std::wstring& marker : markers)
        EXPECT_FALSE(FileExists(marker)) << "the program loaded " << std::string(marker.begin(), marker.end());
}

TEST_F(AppE2E, MainWindowScreenshotsInBothLanguagesAtTwoScales)
{
    WriteConfig("[Config]\r\nLang = 1\r\n");
    ExpectPassed(RunScenario(L"screenshots"), "screenshots", "English");
    WriteConfig("[Config]\r\nLang = 0\r\n");
    ExpectPassed(RunScenario(L"screenshots"), "screenshots", "Chinese");
}

} // namespace
