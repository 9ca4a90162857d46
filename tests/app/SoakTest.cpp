// A short soak of the simulated program (VarnholdSim.exe --soak): twenty device, result box,
// menu, language and tip cycles and five upgrades in one process, which fails when a count grows
// after the warm-up as a leak does (the rule is in Soak.h). The full soak is bench/soak.sh.
#include "ChildProcess.h"
#include "TempFolder.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>

#include <string>

namespace {

std::wstring OwnFolder()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    *wcsrchr(path, L'\\') = 0;
    return path;
}

std::wstring ConfigPath()
{
    wchar_t base[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, 0, base);
    const std::wstring folder = std::wstring(base) + L"\\Varnhold";
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder + L"\\config.ini";
}

TEST(Soak, ShortRunLeavesEveryCountFlat)
{
    const std::wstring config = ConfigPath();
    DeleteFileW(config.c_str());
    ASSERT_TRUE(WriteFileBytes(config, "[Config]\r\nLang = 1\r\n"));
    CTempFolder dir;
    const std::wstring result = dir.File(L"soak.txt");
    const std::wstring exe = OwnFolder() + L"\\VarnholdSim.exe";
    std::wstring cmd = L"\"" + exe + L"\" --soak --check --cycles 20 --upgrades 5 --sample-every 5 "
                       L"--upgrade-sample-every 1 --result \"" + result + L"\"";
    const ChildEnd end = RunChildUntilEnd(exe, cmd, OwnFolder().c_str(), 1200000);
    ASSERT_TRUE(end.started);
    DeleteFileW(config.c_str());

    // The soak prints its table as it goes (to the output it shares with this test).
    const std::string table = ReadFileBytes(result);
    EXPECT_TRUE(end.ended) << "the soak did not end";
    EXPECT_EQ(0u, end.exitCode) << table;
    EXPECT_NE(std::string::npos, table.find("PASS soak")) << table;
}

} // namespace
