/*
 * Keeps an owned copy of each pushed log line in a vector guarded by one lock, so test threads can
 * query what was logged. Every query copies or scans under that same lock.
 */
#include "RecordingLogMgr.h"

#include <algorithm>

void CRecordingLogMgr::PushLog(int logId, int level, const char* tag, const char* message, const char* file, int line,
                               const char* function, const void* retAddr)
{
    LogLine record;
    record.logId = logId;
    record.level = level;
    // Null strings become empty, so a LogLine never holds a null pointer.
    record.tag = tag ? tag : "";
    record.message = message ? message : "";
    record.file = file ? file : "";
    record.line = line;
    record.function = function ? function : "";
    record.retAddr = retAddr;
    // The copies are made before the lock is taken, so the lock is held only for the push.
    std::lock_guard<std::mutex> guard(m_lock);
    m_lines.push_back(std::move(record));
}

std::vector<LogLine> CRecordingLogMgr::Lines() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_lines;
}

std::vector<std::string> CRecordingLogMgr::Messages() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    std::vector<std::string> messages;
    for (const LogLine& l : m_lines) messages.push_back(l.message);
    return messages;
}

bool CRecordingLogMgr::Contains(const std::string& message) const
{
    return Count(message) > 0;
}

size_t CRecordingLogMgr::Count(const std::string& message) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Matches the whole message exactly, not as a substring, unlike CDebugOutputCapture::Contains.
    return static_cast<size_t>(
        std::count_if(m_lines.begin(), m_lines.end(), [&](const LogLine& l) { return l.message == message; }));
}

void CRecordingLogMgr::Clear()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_lines.clear();
}
