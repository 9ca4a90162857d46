// The log-call convention: logger or debugger output, levels, truncation, the three forms, and
// what the toolkit's logger finally writes to its file.
#include "DebugOutputCapture.h"
#include "DiagLog.h"
#include "DebugTrace.h"
#include "RecordingLogMgr.h"
#include "SLog4zManager.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using SOUI::LOG_LEVEL_DEBUG;
using SOUI::LOG_LEVEL_ERROR;

namespace {

// LogBoth logs from inside a member function, so the recorded function name comes out qualified;
// it returns the line of its first call, and the second call sits one line below.
struct CLogSample
{
    int LogBoth()
    {
        DIAG_LOGA(LOG_LEVEL_DEBUG, "note %d", 1);
        DIAG_LOGA(LOG_LEVEL_ERROR, "failure %s", "x");
        return __LINE__ - 2;
    }
};

} // namespace

// With no logger installed, the message goes to the debugger as one line: the message, the
// qualified function name, the file path with its line number, then a newline.
TEST(DiagLog, WithoutLoggerOneDebuggerLineGoesOut)
{
    CDebugOutputCapture capture;
    DIAG_LOGA(LOG_LEVEL_ERROR, "error code %ld", 5L);
    int line = __LINE__ - 1;
    std::string expected = "error code 5 DiagLog_WithoutLoggerOneDebuggerLineGoesOut_Test::TestBody "
                           "tests/hid/LogTest.cpp:" + std::to_string(line) + "\n";
    ASSERT_EQ(1u, capture.Lines().size());
    EXPECT_EQ(expected, capture.Lines()[0]);
}

TEST(DiagLog, ThresholdDecidesBetweenLoggerAndDebugger)
{
    struct Case { int threshold; bool debugToLogger; bool errorToLogger; };
    // Thresholds 0 and 1 send both messages to the logger, 2 to 4 send only the error, and 5 sends
    // neither; whatever the logger does not take goes to the debugger instead.
    for (Case c : {Case{0, true, true}, Case{1, true, true}, Case{2, false, true}, Case{3, false, true},
                   Case{4, false, true}, Case{5, false, false}}) {
        CRecordingLogMgr logger(c.threshold);
        CRecordingLogMgr::Scope scope(logger);
        CDebugOutputCapture capture;
        int line = CLogSample().LogBoth();

        EXPECT_EQ(c.debugToLogger, logger.Contains("note 1")) << c.threshold;
        EXPECT_EQ(c.errorToLogger, logger.Contains("failure x")) << c.threshold;
        // The trailing space matches the debugger line, where the function name follows the
        // message after a space.
        EXPECT_EQ(!c.debugToLogger, capture.Contains("note 1 ")) << c.threshold;
        EXPECT_EQ(!c.errorToLogger, capture.Contains("failure x ")) << c.threshold;
        // Every line the logger records carries log id 0, the tag soui, the file path as shown,
        // the qualified name and a non-null return address.
        for (const LogLine& l : logger.Lines()) {
            EXPECT_EQ(0, l.logId);
            EXPECT_EQ("soui", l.tag);
            EXPECT_EQ("tests/hid/LogTest.cpp", l.file);
            EXPECT_EQ("CLogSample::LogBoth", l.function);
            EXPECT_NE(nullptr, l.retAddr);
            EXPECT_EQ(l.message == "note 1" ? line : line + 1, l.line);
        }
    }
}

// Each form, the text form included, cuts the message to 10239 bytes.
TEST(DiagLog, LongMessagesAreCutTo10239Bytes)
{
    CRecordingLogMgr logger;
    CRecordingLogMgr::Scope scope(logger);
    std::string big(20000, 'a');
    DIAG_LOGA(LOG_LEVEL_ERROR, "%s", big.c_str());
    DIAG_LOGT(LOG_LEVEL_ERROR, big.c_str());
    std::wstring wide(20000, L'b');
    DIAG_LOGW(LOG_LEVEL_ERROR, L"%ls", wide.c_str());
    std::wstring chinese(20000, L'\u4E2D');
    DIAG_LOGW(LOG_LEVEL_ERROR, L"%ls", chinese.c_str());

    auto messages = logger.Messages();
    ASSERT_EQ(4u, messages.size());
    EXPECT_EQ(std::string(10239, 'a'), messages[0]);
    EXPECT_EQ(std::string(10239, 'a'), messages[1]);
    EXPECT_EQ(std::string(10239, 'b'), messages[2]);
    // Three bytes a character: whole characters only, within the buffer.
    EXPECT_EQ(10239u / 3 * 3, messages[3].size());
    // 10239 / 3 * 3 is 10236 bytes, which is 3412 characters; the last three bytes must make one
    // whole character.
    EXPECT_EQ("\xE4\xB8\xAD", messages[3].substr(messages[3].size() - 3));
}

// Wide text is converted to UTF-8 after formatting, so both the text and the formatted number
// arrive in the recorded message.
TEST(DiagLog, WideMessagesArriveAsUtf8)
{
    CRecordingLogMgr logger;
    CRecordingLogMgr::Scope scope(logger);
    DIAG_LOGW(LOG_LEVEL_DEBUG, L"%ls %d", L"\u5347\u7EA7\u5931\u8D25", 7); // "upgrade failed"
    ASSERT_EQ(1u, logger.Lines().size());
    EXPECT_EQ("\xE5\x8D\x87\xE7\xBA\xA7\xE5\xA4\xB1\xE8\xB4\xA5 7", logger.Lines()[0].message);
}

// Uses the toolkit's file logger in a fresh temporary folder named after the process id and the
// tick count, so separate runs do not share files.
TEST(DiagLog, ChineseTextLandsInTheLogFileAsUtf8Unchanged)
{
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    char folder[MAX_PATH + 64];
    snprintf(folder, sizeof(folder), "%svh_diaglog_%lu_%lu\\", temp, (unsigned long)GetCurrentProcessId(),
             (unsigned long)GetTickCount());

    SOUI::SLog4zManager* file = new SOUI::SLog4zManager;
    ASSERT_TRUE(file->SetLoggerPath(0, folder));
    ASSERT_TRUE(file->Start());
    SOUI::SetAppLogMgr(file);
    // %hs puts a narrow string into the wide format.
    DIAG_LOGW(LOG_LEVEL_ERROR, L"\u53D1\u9001%hs\u5931\u8D25", "DfuData"); // "sending DfuData failed"
    DIAG_LOGA(LOG_LEVEL_ERROR, "%s", "\xE5\x8D\x87\xE7\xBA\xA7 caf\xC3\xA9");  // already UTF-8
    // The logger is unset before it is stopped and released. The test then reads every .log file
    // in the folder, deleting each one, and removes the folder.
    SOUI::SetAppLogMgr(nullptr);
    file->Stop();
    file->Release();

    std::string bytes;
    WIN32_FIND_DATAA fd;
    HANDLE find = FindFirstFileA((std::string(folder) + "*.log").c_str(), &fd);
    ASSERT_NE(INVALID_HANDLE_VALUE, find) << folder;
    do {
        std::string path = std::string(folder) + fd.cFileName;
        if (FILE* f = fopen(path.c_str(), "rb")) {
            char buf[4096];
            size_t n;
            while ((n = fread(buf, 1, sizeof(buf), f)) > 0) bytes.append(buf, n);
            fclose(f);
        }
        DeleteFileA(path.c_str());
    } while (FindNextFileA(find, &fd));
    FindClose(find);
    RemoveDirectoryA(folder);

    // Each message must appear unchanged between the line's closing bracket and its opening
    // parenthesis; the failure output names the ANSI code page in effect.
    EXPECT_NE(std::string::npos, bytes.find("] \xE5\x8F\x91\xE9\x80\x81" "DfuData\xE5\xA4\xB1\xE8\xB4\xA5 ("))
        << "ANSI code page " << GetACP() << ": " << bytes;
    EXPECT_NE(std::string::npos, bytes.find("] \xE5\x8D\x87\xE7\xBA\xA7 caf\xC3\xA9 (")) << bytes;
}

// The text form takes its argument as the message itself, not as a format, so the percent signs
// and the newline are kept.
TEST(DiagLog, TextFormKeepsPercentSigns)
{
    CRecordingLogMgr logger;
    CRecordingLogMgr::Scope scope(logger);
    DIAG_LOGT(LOG_LEVEL_DEBUG, "100% done %d\n");
    ASSERT_EQ(1u, logger.Lines().size());
    EXPECT_EQ("100% done %d\n", logger.Lines()[0].message);
}

// The reference that the call takes on the logger is released before the call returns, and leaving
// the scope drops the count to zero.
TEST(DiagLog, LoggerReferenceIsReturnedAfterEachCall)
{
    CRecordingLogMgr logger;
    {
        CRecordingLogMgr::Scope scope(logger);
        long published = logger.References();
        DIAG_LOGA(LOG_LEVEL_ERROR, "x");
        EXPECT_EQ(published, logger.References());
    }
    EXPECT_EQ(0, logger.References());
}

TEST(DiagLog, QualifiedFunctionNames)
{
    struct Case { const char* pretty; const char* name; };
    // Return types, parameters and a lambda suffix are dropped, and the SOUI namespace is dropped
    // in the third case; template arguments and operator() stay whole.
    for (Case c : {Case{"virtual BOOL CHidBase::Write(const BYTE*, int)", "CHidBase::Write"},
                   Case{"static void CProtocol::SetCRCPackData(BYTE*)", "CProtocol::SetCRCPackData"},
                   Case{"std::map<int, int> SOUI::SFoo::Bar(int)", "SFoo::Bar"},
                   Case{"void CProtocol::DoRecvThreadProc()::<lambda()>", "CProtocol::DoRecvThreadProc"},
                   Case{"void A<int, char>::Run()", "A<int, char>::Run"},
                   Case{"void Free(int)", "Free"},
                   Case{"void CTask::operator()()", "CTask::operator()"}}) {
        char out[64];
        DiagLog::QualifiedFunctionName(c.pretty, out, sizeof(out));
        EXPECT_STREQ(c.name, out) << c.pretty;
    }
    // A 5-byte buffer holds four characters and the terminator, so the name is cut to CHid.
    char small[5];
    DiagLog::QualifiedFunctionName("void CHidBase::Write()", small, sizeof(small));
    EXPECT_STREQ("CHid", small);
}

// DebugTrace sends nothing to either the logger or the debugger.
TEST(DiagLog, DebugTraceDoesNothing)
{
    CRecordingLogMgr logger;
    CRecordingLogMgr::Scope scope(logger);
    CDebugOutputCapture capture;
    DebugTrace("CProtocolDev::UpdateFirmware send cmd-0x28 failed. index=%d\n", 3);
    EXPECT_TRUE(logger.Lines().empty());
    EXPECT_TRUE(capture.Lines().empty());
}
