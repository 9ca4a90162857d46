// Crash dumps: file naming, folder creation, and a real dump written by the installed filter.
#include "CrashDump.h"
#include "TempFolder.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace {

std::wstring ExeBaseName()
{
    wchar_t module[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, module, MAX_PATH);
    std::wstring name = wcsrchr(module, L'\\') + 1;
    return name.substr(0, name.rfind(L'.'));
}

TEST(CrashDump, FileNameCarriesFolderExecutableAndLocalTime)
{
    CTempFolder dir;
    CCrashDump dump;
    const std::wstring folder = dir.Path() + L"\\dumps\\deeper";
    wcscpy(dump.m_szDumpDir, folder.c_str());
    wcscpy(dump.m_szExeName, L"tool");
    SYSTEMTIME st = {};
    st.wYear = 2024;
    st.wMonth = 3;
    st.wDay = 5;
    st.wHour = 9;
    st.wMinute = 15;
    st.wSecond = 2;
    wchar_t name[MAX_PATH];
    ASSERT_TRUE(dump.BuildDumpFileName(st, name, MAX_PATH));
    EXPECT_EQ(folder + L"\\tool_20240305091502.dmp", std::wstring(name));
    // Every level of the folder now exists.
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(folder.c_str()));

    // A folder text with no backslash is no folder; a name that does not fit is refused.
    wcscpy(dump.m_szDumpDir, L"C:");
    EXPECT_FALSE(dump.BuildDumpFileName(st, name, MAX_PATH));
    wcscpy(dump.m_szDumpDir, folder.c_str());
    EXPECT_FALSE(dump.BuildDumpFileName(st, name, 20));
    EXPECT_EQ(L'\0', name[19]);
}

TEST(CrashDump, EnvironmentReferencesAreExpandedAtTheTimeOfTheDump)
{
    CTempFolder dir;
    SetEnvironmentVariableW(L"VARNHOLD_DUMP_TEST", dir.Path().c_str());
    CCrashDump dump;
    wcscpy(dump.m_szDumpDir, L"%VARNHOLD_DUMP_TEST%\\sub");
    wcscpy(dump.m_szExeName, L"x");
    SYSTEMTIME st = {2023, 12, 0, 31, 23, 59, 58, 0};
    wchar_t name[MAX_PATH];
    ASSERT_TRUE(dump.BuildDumpFileName(st, name, MAX_PATH));
    EXPECT_EQ(dir.Path() + L"\\sub\\x_20231231235958.dmp", std::wstring(name));
}

TEST(CrashDump, InstalledFilterWritesADumpAndLetsWindowsContinue)
{
    CTempFolder dir;
    ASSERT_FALSE(g_crashDump.IsInstalled());
    g_crashDump.Install(dir.Path().c_str());
    EXPECT_EQ(CCrashDump::kFullMemoryDump, g_crashDump.m_nDumpType);
    g_crashDump.m_nDumpType = 0; // a full dump of the test process takes long under Wine
    ASSERT_TRUE(g_crashDump.IsInstalled());
    EXPECT_EQ(ExeBaseName(), std::wstring(g_crashDump.m_szExeName));
    // DbgHelp is loaded when the filter is installed, not when a crash happens.
    EXPECT_NE(nullptr, g_crashDump.m_hDbgHelp);

    // A second install changes nothing.
    g_crashDump.Install(L"C:\\elsewhere");
    EXPECT_EQ(dir.Path(), std::wstring(g_crashDump.m_szDumpDir));

    LONG result = -1;
    {
        EXCEPTION_RECORD record = {};
        record.ExceptionCode = EXCEPTION_ACCESS_VIOLATION;
        CONTEXT context = {};
        RtlCaptureContext(&context);
        EXCEPTION_POINTERS pointers = {&record, &context};
        result = CCrashDump::OnUnhandledException(&pointers);
    }
    EXPECT_EQ(EXCEPTION_CONTINUE_SEARCH, result);

    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW((dir.Path() + L"\\" + ExeBaseName() + L"_*.dmp").c_str(), &fd);
    ASSERT_NE(INVALID_HANDLE_VALUE, h) << "no dump written";
    FindClose(h);
    EXPECT_GT(fd.nFileSizeLow, 0u);
}

TEST(CrashDump, EmptyFolderMeansTheExecutablesFolder)
{
    CCrashDump dump;
    dump.Install(L"");
    wchar_t module[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, module, MAX_PATH);
    *wcsrchr(module, L'\\') = 0;
    EXPECT_EQ(std::wstring(module), std::wstring(dump.m_szDumpDir));
    // Only one filter per process matters; put the test's own one back.
    SetUnhandledExceptionFilter(&CCrashDump::OnUnhandledException);
}

} // namespace
