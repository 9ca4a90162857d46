// A delay load that fails ends the program with a message naming what is missing, and a clean
// exit code, never with an unhandled exception.
#include "ChildProcess.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace {

// The probe is expected beside the running test program: the module path is cut at its last
// backslash and the probe's file name is appended.
std::wstring ProbePath()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    *wcsrchr(path, L'\\') = 0;
    return std::wstring(path) + L"\\DelayLoadProbe.exe";
}

struct BoxSearch
{
    DWORD pid;
    HWND box;
};

// EnumWindows callback: returning FALSE stops the enumeration at the first visible window of the
// dialog class "#32770", the class message boxes use, owned by the probe's process.
BOOL CALLBACK FindBox(HWND h, LPARAM l)
{
    auto* search = reinterpret_cast<BoxSearch*>(l);
    DWORD pid = 0;
    GetWindowThreadProcessId(h, &pid);
    wchar_t cls[16] = {};
    GetClassNameW(h, cls, 16);
    if (pid == search->pid && wcscmp(cls, L"#32770") == 0 && IsWindowVisible(h)) {
        search->box = h;
        return FALSE;
    }
    return TRUE;
}

struct Outcome
{
    bool boxShown = false;
    std::wstring title, text;
    // A probe that could not be started keeps 0xFFFFFFFF, so it never reads as a normal exit code
    // 0.
    DWORD exitCode = 0xFFFFFFFF;
    bool ended = false;
};

// Runs the probe, answers its message box and collects how it ended.
Outcome RunProbe(const wchar_t* mode)
{
    Outcome out;
    CChildProcess probe;
    if (!probe.Start(ProbePath(), L"\"" + ProbePath() + L"\" " + mode)) return out;
    BoxSearch search = {probe.Id(), nullptr};
    // Polls at most 600 times, 50 ms apart (about 30 s), and stops early once the probe has exited
    // without showing a box.
    for (int i = 0; i < 600 && !search.box && !probe.Wait(0); ++i) {
        EnumWindows(&FindBox, reinterpret_cast<LPARAM>(&search));
        if (!search.box) Sleep(50);
    }
    if (search.box) {
        out.boxShown = true;
        wchar_t buf[512] = {};
        GetWindowTextW(search.box, buf, 512);
        out.title = buf;
        buf[0] = 0;
        GetDlgItemTextW(search.box, 0xFFFF, buf, 512); // the message box's text
        out.text = buf;
        // Posting IDOK closes the box without blocking on the probe, so the probe can go on to
        // end.
        PostMessageW(search.box, WM_COMMAND, IDOK, 0);
    }
    out.ended = probe.Wait(30000);
    // A probe still running after 30 s is ended so it does not outlive the test.
    if (!out.ended) probe.End();
    out.exitCode = probe.ExitCode();
    return out;
}

std::string Narrow(const std::wstring& w)
{
    // Copies each wide character into one char, enough for the ASCII modes and names in the
    // messages.
    return std::string(w.begin(), w.end());
}

} // namespace

TEST(DelayLoad, AMissingDllOrEntryPointEndsWithAMessageAndAnExitCode)
{
    struct Case
    {
        const wchar_t* mode;
        const wchar_t* names[2];
        DWORD exitCode;
    } cases[] = {
        {L"dll", {L"varnhold-absent.dll", nullptr}, ERROR_MOD_NOT_FOUND},
        {L"entry", {L"hid.dll", L"HidD_VarnholdAbsentCall"}, ERROR_PROC_NOT_FOUND},
    };
    for (const Case& c : cases) {
        const Outcome out = RunProbe(c.mode);
        const std::string mode = Narrow(c.mode);
        EXPECT_TRUE(out.boxShown) << mode << ": no message box";
        EXPECT_EQ(L"Varnhold", out.title) << mode;
        for (const wchar_t* name : c.names) {
            // A null entry is an unused slot: the "dll" case names only the DLL.
            if (!name) continue;
            EXPECT_NE(std::wstring::npos, out.text.find(name)) << mode << ": " << Narrow(out.text);
        }
        EXPECT_TRUE(out.ended) << mode << ": the probe did not end after the message";
        EXPECT_EQ(c.exitCode, out.exitCode) << mode << ": exit code 0x" << std::hex << out.exitCode;
    }
    // Without a failing call the probe starts and ends normally.
    const Outcome quiet = RunProbe(L"");
    EXPECT_FALSE(quiet.boxShown);
    EXPECT_EQ(0u, quiet.exitCode);
}
