#pragma once
// The logger interface of the toolkit's application object, as the rest of the program sees it.
namespace SOUI {

enum LogLevel
{
    LOG_LEVEL_TRACE = 0,
    LOG_LEVEL_DEBUG = 1,
    LOG_LEVEL_INFO = 2,
    LOG_LEVEL_WARN = 3,
    LOG_LEVEL_ERROR = 4,
    LOG_LEVEL_ALARM = 5,
    LOG_LEVEL_FATAL = 6,
};

struct ILogMgr
{
    virtual long AddRef() = 0;
    virtual long Release() = 0;
    // True when the log id is known, the logger runs, that log is enabled and the level is
    // at or above its threshold.
    virtual bool IsLogEnable(int logId, int level) = 0;
    // Queues one record; copies what it keeps and returns without waiting for the write. Every text
    // is UTF-8 and is written unchanged.
    virtual void PushLog(int logId, int level, const char* tag, const char* message, const char* file,
                         int line, const char* function, const void* retAddr) = 0;

protected:
    ~ILogMgr() = default;
};

// The application object publishes its logger here while it lives. Log calls on any thread take
// a counted reference, so a logger never goes away under a call that is using it.
void SetAppLogMgr(ILogMgr* logger);
// Returns the published logger with a reference added (the caller releases it), or null.
ILogMgr* AcquireAppLogMgr();

} // namespace SOUI
