// The logger component: what lands in the files, level thresholds per logger, the size cap with
// rotation, and publishing through the application hook.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "SLog4zManager.h"
#include "SString.h"

using namespace SOUI;

namespace {
std::string FreshFolder(const char* leaf)
{
    char tmp[MAX_PATH];
    GetTempPathA(MAX_PATH, tmp);
    char buf[MAX_PATH + 64];
    snprintf(buf, sizeof(buf), "%svh_log_%lu_%lu\\%s\\log\\", tmp, (unsigned long)GetCurrentProcessId(),
             (unsigned long)GetTickCount(), leaf);
    return buf;
}

// Full paths of the .log files directly in folder; empty when none exist or the folder is missing.
std::vector<std::string> LogFiles(const std::string& folder)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((folder + "*.log").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return names;
    do names.push_back(folder + fd.cFileName);
    while (FindNextFileA(h, &fd));
    FindClose(h);
    return names;
}

// Read in binary so UTF-8 bytes and line endings reach the searches unchanged.
std::string ReadAll(const std::vector<std::string>& files)
{
    std::string all;
    for (auto& f : files)
    {
        std::ifstream in(f, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        all += ss.str();
    }
    return all;
}

// Release runs in the destructor, so the manager is dropped even when an ASSERT leaves the test
// early.
struct LoggerHolder
{
    SLog4zManager* p = new SLog4zManager;
    ~LoggerHolder() { p->Release(); }
};
} // namespace

TEST(Logger, LinesLandWithLevelTagSourceAndFunction)
{
    LoggerHolder log;
    std::string folder = FreshFolder("a");
    EXPECT_EQ(0, log.p->CreateLogger("main")); // the main logger exists from the start
    ASSERT_TRUE(log.p->SetLoggerPath(0, folder.c_str()));
    EXPECT_FALSE(log.p->IsLogEnable(0, LOG_LEVEL_ERROR)); // not started yet
    ASSERT_TRUE(log.p->Start());

    // The default threshold lets DEBUG through and holds TRACE back.
    EXPECT_TRUE(log.p->IsLogEnable(0, LOG_LEVEL_DEBUG));
    EXPECT_FALSE(log.p->IsLogEnable(0, LOG_LEVEL_TRACE));
    EXPECT_FALSE(log.p->IsLogEnable(5, LOG_LEVEL_ERROR)); // unknown id

    const char* accented = "caf\xC3\xA9 \xE5\x8D\x87"; // messages arrive as UTF-8
    log.p->PushLog(0, LOG_LEVEL_DEBUG, "soui", "OnConnectDevice", "App/App", 120, "CAudioEffectApp::OnConnectDevice",
                   nullptr);
    log.p->PushLog(0, LOG_LEVEL_TRACE, "soui", "below the threshold", "x", 1, "f", nullptr);
    log.p->PushLog(0, LOG_LEVEL_ERROR, "soui", accented, "common/HidDevice/HidBase", 77, "CHidBase::Write",
                   nullptr);
    // Raising the threshold to ERROR turns DEBUG off, so "switched off" must not appear.
    log.p->SetLoggerLevel(0, LOG_LEVEL_ERROR);
    EXPECT_FALSE(log.p->IsLogEnable(0, LOG_LEVEL_DEBUG));
    log.p->PushLog(0, LOG_LEVEL_DEBUG, "soui", "switched off", "x", 1, "f", nullptr);
    // A disabled logger drops even FATAL lines.
    log.p->EnableLogger(0, false);
    log.p->PushLog(0, LOG_LEVEL_FATAL, "soui", "logger disabled", "x", 1, "f", nullptr);
    ASSERT_TRUE(log.p->Stop()); // writes what is queued, then joins the writer
    EXPECT_FALSE(log.p->IsLogEnable(0, LOG_LEVEL_FATAL));
    // After Stop nothing is enabled, so this line must not reach the files.
    log.p->PushLog(0, LOG_LEVEL_FATAL, "soui", "after stop", "x", 1, "f", nullptr);

    std::string text = ReadAll(LogFiles(folder));
    // The expected line shape: level, tag in brackets, message, then function and file:line in
    // parentheses.
    EXPECT_NE(std::string::npos, text.find(" DEBUG [soui] OnConnectDevice (CAudioEffectApp::OnConnectDevice App/App:120)"))
        << text;
    EXPECT_NE(std::string::npos,
              text.find(std::string(" ERROR [soui] ") + accented + " (CHidBase::Write common/HidDevice/HidBase:77)"))
        << text; // whatever the ANSI code page, the bytes pass unchanged
    for (const char* absent : {"below the threshold", "switched off", "logger disabled", "after stop"})
        EXPECT_EQ(std::string::npos, text.find(absent)) << absent;
}

TEST(Logger, SizeCapRotatesAndKeepsOnlyTheNewestFiles)
{
    LoggerHolder log;
    std::string folder = FreshFolder("b");
    int id = log.p->CreateLogger("upgrade");
    // The second logger gets id 1, after the main logger's 0.
    ASSERT_EQ(1, id);
    log.p->SetLoggerPath(id, folder.c_str());
    // Each file is capped at 2048 bytes and at most 3 files are kept.
    ASSERT_TRUE(log.p->SetLoggerLimits(id, 2048, 3));
    ASSERT_TRUE(log.p->Start());
    std::string filler(100, 'x');
    // 300 lines of over 109 bytes each make more than 32 KB, far beyond the roughly 6 KB three
    // files hold, so the oldest lines must have been rotated away.
    for (int i = 0; i < 300; ++i)
    {
        char msg[160];
        snprintf(msg, sizeof(msg), "line %03d %s", i, filler.c_str());
        log.p->PushLog(id, LOG_LEVEL_DEBUG, "soui", msg, "f", i, "g", nullptr);
    }
    log.p->Stop();
    std::vector<std::string> files = LogFiles(folder);
    EXPECT_LE(files.size(), 3u);
    EXPECT_GE(files.size(), 2u);
    std::string text = ReadAll(files);
    EXPECT_NE(std::string::npos, text.find("line 299 "));
    EXPECT_EQ(std::string::npos, text.find("line 000 "));
    // Three full files plus 512 bytes of allowance.
    EXPECT_LT(text.size(), 3u * 2048u + 512u);
}

TEST(Logger, PublishedThroughTheApplicationHook)
{
    // No manager is published before SetAppLogMgr is called.
    EXPECT_EQ(nullptr, AcquireAppLogMgr());
    LoggerHolder log;
    SetAppLogMgr(log.p);
    ILogMgr* got = AcquireAppLogMgr();
    EXPECT_EQ(log.p, got);
    // The acquired pointer carries a reference the caller releases.
    if (got) got->Release();
    // Publishing null withdraws the manager again.
    SetAppLogMgr(nullptr);
    EXPECT_EQ(nullptr, AcquireAppLogMgr());
}
