#pragma once
// A logger for tests: records every line pushed to it. Publish it with CRecordingLogMgr::Scope for
// the length of a test; lines of a level below the threshold are refused, so they go to the
// debugger output (see CDebugOutputCapture).
#include <ILogMgr.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

struct LogLine
{
    int logId = 0;
    int level = 0;
    std::string tag;
    std::string message;
    std::string file;
    int line = 0;
    std::string function;
    const void* retAddr = nullptr;
};

class CRecordingLogMgr : public SOUI::ILogMgr
{
public:
    explicit CRecordingLogMgr(int threshold = SOUI::LOG_LEVEL_TRACE) : m_threshold(threshold) {}
    virtual ~CRecordingLogMgr() = default;

    long AddRef() override { return ++m_refs; }
    long Release() override { return --m_refs; } // owned by the test, never deleted here
    bool IsLogEnable(int logId, int level) override { return logId == 0 && level >= m_threshold; }
    void PushLog(int logId, int level, const char* tag, const char* message, const char* file, int line,
                 const char* function, const void* retAddr) override;

    std::vector<LogLine> Lines() const;
    std::vector<std::string> Messages() const;
    bool Contains(const std::string& message) const; // a line with exactly this message
    size_t Count(const std::string& message) const;
    void Clear();
    long References() const { return m_refs; }

    // Publishes the logger for its lifetime.
    class Scope
    {
    public:
        explicit Scope(CRecordingLogMgr& logger) { SOUI::SetAppLogMgr(&logger); }
        ~Scope() { SOUI::SetAppLogMgr(nullptr); }
    };

private:
    int m_threshold;
    std::atomic<long> m_refs{0};
    mutable std::mutex m_lock;
    std::vector<LogLine> m_lines;
};
