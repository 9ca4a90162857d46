#pragma once
// The toolkit's logger component (see ILog4zManager.h). A line reads
//   2024-05-01 12:00:00.123 DEBUG [soui] <message> (<function> <file>:<line>) tid=<thread>
// Messages arrive as UTF-8 and are written as they are.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <windows.h>

#include "ILog4zManager.h"

namespace SOUI {

class SLog4zManager final : public ILog4zManager
{
public:
    enum
    {
        MAX_LOGGERS = 16,
        MAX_QUEUED = 20000, // records beyond this are dropped until the writer catches up
    };
    static const unsigned long DEFAULT_FILE_BYTES = 4ul << 20;
    static const int DEFAULT_MAX_FILES = 10;

    SLog4zManager(); // one reference
    SLog4zManager(const SLog4zManager&) = delete;
    SLog4zManager& operator=(const SLog4zManager&) = delete;

    long AddRef() override;
    long Release() override;
    bool IsLogEnable(int logId, int level) override;
    void PushLog(int logId, int level, const char* tag, const char* message, const char* file, int line,
                 const char* function, const void* retAddr) override;

    int CreateLogger(const char* name) override;
    bool SetLoggerPath(int logId, const char* path) override;
    bool SetLoggerLevel(int logId, int level) override;
    bool EnableLogger(int logId, bool enable) override;
    bool SetLoggerLimits(int logId, unsigned long maxBytes, int maxFiles) override;
    bool Start() override;
    bool Stop() override;

    // Records dropped because the queue was full.
    unsigned long GetDroppedCount() const { return m_nDropped.load(); }

private:
    ~SLog4zManager();

    struct Record
    {
        int logId;
        int level;
        SYSTEMTIME time;
        DWORD threadId;
        int line;
        std::string tag, message, file, function;
    };
    struct Logger
    {
        std::string name;
        std::string path; // with a trailing backslash
        int level = LOG_LEVEL_DEBUG;
        bool enabled = true;
        unsigned long maxBytes = DEFAULT_FILE_BYTES;
        int maxFiles = DEFAULT_MAX_FILES;
        // Writer-thread side.
        HANDLE hFile = INVALID_HANDLE_VALUE;
        unsigned long written = 0;
        int fileSeq = 0;
    };

    bool ValidId(int logId) const { return logId >= 0 && logId < (int)m_loggers.size(); }
    void WriterLoop();
    void WriteRecord(const Record& rec);
    bool OpenNextFile(Logger& logger, const SYSTEMTIME& now);
    void PruneOldFiles(const Logger& logger);
    void CloseFiles();

    std::atomic<long> m_cRef;
    mutable std::mutex m_lock;     // settings, queue and state
    std::condition_variable m_wake;
    std::vector<Logger> m_loggers; // settings under m_lock; file fields used by the writer only
    std::deque<Record> m_queue;
    bool m_bRunning;
    bool m_bStopRequested;
    bool m_bStarted;
    std::thread m_writer;
    std::atomic<unsigned long> m_nDropped;
};

} // namespace SOUI
