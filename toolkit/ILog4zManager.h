#pragma once
// The logger component: named loggers (id 0 is "main" from the start), each with an output
// folder, a level threshold and an on/off switch, and one writer thread that writes the queued
// records to time-stamped UTF-8 files in the logger's folder.
#include "ILogMgr.h"

namespace SOUI {

struct ILog4zManager : ILogMgr
{
    // The id of the logger of that name, created when missing; -1 when no more fit.
    virtual int CreateLogger(const char* name) = 0;
    // Output folder of a logger (created, with its parents, when the first line is written).
    virtual bool SetLoggerPath(int logId, const char* path) = 0;
    // Lines below this level are dropped (default LOG_LEVEL_DEBUG).
    virtual bool SetLoggerLevel(int logId, int level) = 0;
    virtual bool EnableLogger(int logId, bool enable) = 0;
    // A file that reaches maxBytes is closed and a new one begun; only the newest maxFiles files
    // of a logger are kept in its folder.
    virtual bool SetLoggerLimits(int logId, unsigned long maxBytes, int maxFiles) = 0;
    // Starts the writer thread; records are accepted only while it runs.
    virtual bool Start() = 0;
    // Writes what is queued, then stops and joins the writer thread. Also done on the last release.
    virtual bool Stop() = 0;

protected:
    ~ILog4zManager() = default;
};

} // namespace SOUI
