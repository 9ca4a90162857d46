// The settings file: exact bytes of a save, what a load accepts, and that a save never leaves a
// half-written or missing file behind.
#include "SettingsFile.h"
#include "TempFolder.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace {

struct CProgramIni : CSettingsIni
{
    CProgramIni() { PrepareSettingsDocument(*this); }
};

const char kBom[] = "\xEF\xBB\xBF";

TEST(SettingsFile, FirstSaveWritesTheSignatureSectionAndKeyOnly)
{
    CTempFolder dir;
    const std::wstring path = dir.File(L"config.ini");
    CProgramIni ini;
    EXPECT_EQ(SettingsFileState::Missing, LoadSettingsFile(ini, path)); // no file yet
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

TEST(SettingsFile, MissingEmptyOrUnreadableFilesLoadNothing)
{
    CTempFolder dir;
    CProgramIni ini;
    // A folder where the file should be, a file over the size cap, an empty file, a missing folder.
    const std::wstring asFolder = dir.File(L"config.ini");
    CreateDirectoryW(asFolder.c_str(), nullptr);
    EXPECT_EQ(SettingsFileState::Unreadable, LoadSettingsFile(ini, asFolder));
    const std::wstring huge = dir.File(L"huge.ini");
    WriteFileBytes(huge, "[Config]\r\nLang = 1\r\n" + std::string(2 << 20, ';'));
    EXPECT_EQ(SettingsFileState::Unreadable, LoadSettingsFile(ini, huge));
    const std::wstring empty = dir.File(L"empty.ini");
    WriteFileBytes(empty, "");
    EXPECT_EQ(SettingsFileState::Loaded, LoadSettingsFile(ini, empty));
    EXPECT_EQ(SettingsFileState::Missing, LoadSettingsFile(ini, dir.File(L"missing\\config.ini")));
    EXPECT_EQ(SettingsFileState::Missing, LoadSettingsFile(ini, dir.File(L"none.ini")));
    EXPECT_EQ(SettingsFileState::Missing, LoadSettingsFile(ini, L""));
    EXPECT_EQ(0, ini.GetLongValue(L"Config", L"Lang", 0));
}

TEST(SettingsFile, SaveKeepsOtherSectionsKeysAndTheirCase)
{
    CTempFolder dir;
    const std::wstring path = dir.File(L"config.ini");
    WriteFileBytes(path, "[config]\nShowTime=2000\nlang = 0\n\n; note\n[Other]\nx = 1\n");
    CProgramIni ini;
    ASSERT_EQ(SettingsFileState::Loaded, LoadSettingsFile(ini, path));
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

TEST(SettingsFile, ASavedValueChangesOnlyItsKeyInWhatIsOnDiskNow)
{
    CTempFolder dir;
    const std::wstring path = dir.File(L"config.ini");
    // No file: the save creates it with the one entry.
    ASSERT_TRUE(SaveSettingsValue(path, L"Config", L"Lang", 1));
    EXPECT_EQ(std::string(kBom) + "[Config]\r\nLang = 1\r\n", ReadFileBytes(path));
    // Someone else added keys since: they stay, the value changes in place.
    WriteFileBytes(path, "[Config]\nLang=1\nShowTime=250\n[Other]\nx = 7\n");
    ASSERT_TRUE(SaveSettingsValue(path, L"Config", L"Lang", 0));
    EXPECT_EQ(std::string(kBom) + "[Config]\r\nLang = 0\r\nShowTime = 250\r\n\r\n\r\n[Other]\r\nx = 7\r\n",
              ReadFileBytes(path));
}

TEST(SettingsFile, AFileThatCannotBeReadIsNeverReplaced)
{
    CTempFolder dir;
    const std::wstring path = dir.File(L"config.ini");
    const std::string old = "[Config]\r\nLang = 1\r\nShowTime = 250\r\n";
    WriteFileBytes(path, old);
    {
        // Held open without sharing by another program.
        HANDLE held = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, held);
        EXPECT_FALSE(SaveSettingsValue(path, L"Config", L"Lang", 0));
        CloseHandle(held);
        EXPECT_EQ(old, ReadFileBytes(path));
    }
    // Over the size cap: not ours to rewrite.
    const std::string huge = old + std::string(2 << 20, ';');
    WriteFileBytes(path, huge);
    EXPECT_FALSE(SaveSettingsValue(path, L"Config", L"Lang", 0));
    EXPECT_EQ(huge, ReadFileBytes(path));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW((path + L".tmp").c_str()));
}

} // namespace
