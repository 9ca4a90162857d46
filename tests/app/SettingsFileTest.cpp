// The settings file: exact bytes of a save, what a load accepts, and that a save never leaves a
// half-written or missing file behind.
#include "SettingsFile.h"
#include "TempFolder.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace {

// The program's settings document: UTF-8, one value per key, no multi-line values, blanks
// around "=".
struct CProgramIni : CSettingsIni
{
    CProgramIni() : CSettingsIni(true, false, false) { SetSpaces(true); }
};

const char kBom[] = "\xEF\xBB\xBF";

TEST(SettingsFile, FirstSaveWritesTheSignatureSectionAndKeyOnly)
{
    CTempFolder dir;
    const std::wstring path = dir.File(L"config.ini");
    CProgramIni ini;
    EXPECT_FALSE(LoadSettingsFile(ini, path)); // no file yet
    ini.SetLongValue(L"Config", L"Lang", 1);
    ASSERT_TRUE(SaveSettingsFile(ini, path));
    EXPECT_EQ(std::string(kBom) + "[Config]\r\nLang = 1\r\n", ReadFileBytes(path));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW((path + L".tmp").c_str()));
}

TEST(SettingsFile, LoadReadsLangWhateverTheSpellingAndSignature)
{
    struct Case
    {
        const char* text;
        long lang;
    } cases[] = {
        {"[Config]\r\nLang = 1\r\n", 1},
        {"\xEF\xBB\xBF[Config]\nLang=1\n", 1},
        {"[config]\nlang = 5\n", 5},
        {"[Config]\nLang = 0x1\n", 1},
        {"[Config]\nLang = 1abc\n", 0},
        {"[Config]\nLang =\n", 0},
        {"\x01\x02\xFF\xFE garbage \x80\x81\n[[[\n=\n", 0},
    };
    for (const Case& c : cases) {
        CTempFolder dir;
        const std::wstring path = dir.File(L"config.ini");
        ASSERT_TRUE(WriteFileBytes(path, c.text));
        CProgramIni ini;
        LoadSettingsFile(ini, path);
        EXPECT_EQ(c.lang, ini.GetLongValue(L"Config", L"Lang", 0)) << c.text;
    }
}

TEST(SettingsFile, UnreadableFileLoadsNothing)
{
    CTempFolder dir;
    CProgramIni ini;
    // A folder where the file should be, an empty file and a missing folder.
    const std::wstring asFolder = dir.File(L"config.ini");
    CreateDirectoryW(asFolder.c_str(), nullptr);
    EXPECT_FALSE(LoadSettingsFile(ini, asFolder));
    const std::wstring empty = dir.File(L"empty.ini");
    WriteFileBytes(empty, "");
    EXPECT_FALSE(LoadSettingsFile(ini, empty));
    EXPECT_FALSE(LoadSettingsFile(ini, dir.File(L"missing\\config.ini")));
    EXPECT_FALSE(LoadSettingsFile(ini, L""));
    EXPECT_EQ(0, ini.GetLongValue(L"Config", L"Lang", 0));
}

TEST(SettingsFile, SaveKeepsOtherSectionsKeysAndTheirCase)
{
    CTempFolder dir;
    const std::wstring path = dir.File(L"config.ini");
    WriteFileBytes(path, "[config]\nShowTime=2000\nlang = 0\n\n; note\n[Other]\nx = 1\n");
    CProgramIni ini;
    ASSERT_TRUE(LoadSettingsFile(ini, path));
    ini.SetLongValue(L"Config", L"Lang", 1);
    ASSERT_TRUE(SaveSettingsFile(ini, path));
    EXPECT_EQ(std::string(kBom) + "[config]\r\nShowTime = 2000\r\nlang = 1\r\n\r\n\r\n; note\r\n[Other]\r\nx = 1\r\n",
              ReadFileBytes(path));
}

TEST(SettingsFile, FailedSaveLeavesTheOldFileWhole)
{
    CTempFolder dir;
    const std::wstring path = dir.File(L"config.ini");
    const std::string old = std::string(kBom) + "[Config]\r\nLang = 0\r\n";
    WriteFileBytes(path, old);
    // The temporary file cannot be created: a folder stands in its place.
    CreateDirectoryW((path + L".tmp").c_str(), nullptr);
    CProgramIni ini;
    ini.SetLongValue(L"Config", L"Lang", 1);
    EXPECT_FALSE(SaveSettingsFile(ini, path));
    EXPECT_EQ(old, ReadFileBytes(path));
    // A folder cannot be replaced by the new file either.
    RemoveDirectoryW((path + L".tmp").c_str());
    const std::wstring folderPath = dir.File(L"dir.ini");
    CreateDirectoryW(folderPath.c_str(), nullptr);
    EXPECT_FALSE(SaveSettingsFile(ini, folderPath));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW((folderPath + L".tmp").c_str()));
    EXPECT_FALSE(SaveSettingsFile(ini, L""));
}

} // namespace
