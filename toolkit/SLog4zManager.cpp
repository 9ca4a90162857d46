/*
 * Collects log records from any thread into a bounded queue and writes them on one writer thread
 * into size-limited files per logger. PushLog copies the strings, checks the logger's settings
 * under the mutex and wakes the writer. The writer swaps out the whole queue, formats each record
 * and rolls to a new file when a line would pass the size limit, deleting the oldest files beyond
 * the count limit. Settings live under the mutex, while file handles and counters are touched by
 * the writer only.
 */
#include "SLog4zManager.h"

#include <algorithm>
#include <cstdio>

namespace SOUI {
namespace {
const char* LevelName(int level)
{
    static const char* const names[] = {"TRACE", "DEBUG", "INFO", "WARN", "ERROR", "ALARM", "FATAL"};
    // Levels 0 to 6 map to names; any other value prints a placeholder instead of indexing past
    // the table.
    return (level >= 0 && level < 7) ? names[level] : "LEVEL?";
}

// Creates the folder and every missing parent; true when it exists afterwards.
bool MakeFolders(const std::string& path)
{
    for (size_t i = 0; i < path.size(); ++i)
    {
        if (path[i] != '\\' && path[i] != '/') continue;
        // Skips a leading separator and one right after a drive colon: for C:\a\b this creates
        // C:\a, and the call below then creates C:\a\b.
        if (i == 0 || path[i - 1] == ':') continue; // a root
        // Results are ignored, including for folders that already exist; only the attribute check
        // decides success.
        CreateDirectoryA(path.substr(0, i).c_str(), nullptr);
    }
    CreateDirectoryA(path.c_str(), nullptr);
    DWORD attr = GetFileAttributesA(path.c_str());
    return attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_DIRECTORY);
}

std::string WithSlash(std::string path)
{
    if (path.empty()) path = ".";
    if (path.back() != '\\' && path.back() != '/') path += '\\';
    return path;
}
} // namespace

SLog4zManager::SLog4zManager()
    : m_cRef(1), m_bRunning(false), m_bStopRequested(false), m_bStarted(false), m_nDropped(0)
{
    m_loggers.reserve(MAX_LOGGERS); // never reallocated: the writer keeps using its entries
    m_loggers.emplace_back();
    m_loggers[0].name = "main";
    m_loggers[0].path = ".\\log\\";
}

SLog4zManager::~SLog4zManager() { Stop(); }

long SLog4zManager::AddRef() { return m_cRef.fetch_add(1) + 1; }

long SLog4zManager::Release()
{
    long n = m_cRef.fetch_sub(1) - 1;
    if (n == 0) delete this;
    return n;
}

bool SLog4zManager::IsLogEnable(int logId, int level)
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_bRunning && ValidId(logId) && m_loggers[logId].enabled && level >= m_loggers[logId].level;
}

void SLog4zManager::PushLog(int logId, int level, const char* tag, const char* message, const char* file, int line,
                            const char* function, const void*)
{
    Record rec;
    rec.logId = logId;
    rec.level = level;
    GetLocalTime(&rec.time);
    rec.threadId = GetCurrentThreadId();
    rec.line = line;
    rec.tag = tag ? tag : "";
    rec.message = message ? message : "";
    rec.file = file ? file : "";
    rec.function = function ? function : "";
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // The record is built before locking, so the lock covers only the settings check and the
        // push.
        if (!m_bRunning || !ValidId(logId) || !m_loggers[logId].enabled || level < m_loggers[logId].level) return;
        // At the cap the record is counted in m_nDropped and discarded; the caller does not wait
        // for the writer.
        if (m_queue.size() >= MAX_QUEUED)
        {
            ++m_nDropped;
            return;
        }
        m_queue.push_back(std::move(rec));
    }
    m_wake.notify_one();
}

int SLog4zManager::CreateLogger(const char* name)
{
    if (!name || !*name) return -1;
    std::lock_guard<std::mutex> guard(m_lock);
    for (size_t i = 0; i < m_loggers.size(); ++i)
        if (m_loggers[i].name == name) return (int)i;
    // Capped at the reserved capacity, so this emplace_back never reallocates the vector under the
    // writer.
    if (m_loggers.size() >= MAX_LOGGERS) return -1;
    m_loggers.emplace_back();
    m_loggers.back().name = name;
    m_loggers.back().path = m_loggers[0].path;
    return (int)m_loggers.size() - 1;
}

bool SLog4zManager::SetLoggerPath(int logId, const char* path)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (!ValidId(logId) || !path) return false;
    // Stored with a trailing separator; an empty string becomes ".\".
    m_loggers[logId].path = WithSlash(path);
    return true;
}

bool SLog4zManager::SetLoggerLevel(int logId, int level)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (!ValidId(logId)) return false;
    m_loggers[logId].level = level;
    return true;
}

bool SLog4zManager::EnableLogger(int logId, bool enable)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (!ValidId(logId)) return false;
    m_loggers[logId].enabled = enable;
    return true;
}

bool SLog4zManager::SetLoggerLimits(int logId, unsigned long maxBytes, int maxFiles)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (!ValidId(logId) || maxBytes < 1024 || maxFiles < 1) return false;
    m_loggers[logId].maxBytes = maxBytes;
    m_loggers[logId].maxFiles = maxFiles;
    return true;
}

bool SLog4zManager::Start()
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_bStarted) return false; // one run per component
    m_bStarted = true;
    m_bRunning = true;
    try
    {
        m_writer = std::thread(&SLog4zManager::WriterLoop, this);
    }
    catch (...)
    {
        // m_bStarted stays set here, so a later Start also answers false.
        m_bRunning = false;
        return false;
    }
    return true;
}

bool SLog4zManager::Stop()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (!m_bRunning) return false;
        m_bRunning = false; // no more records are taken
        m_bStopRequested = true;
    }
    m_wake.notify_all();
    // Joining waits until the writer has written every queued record and closed its files.
    if (m_writer.joinable()) m_writer.join();
    return true;
}

void SLog4zManager::WriterLoop()
{
    for (;;)
    {
        std::deque<Record> batch;
        bool stopping;
        {
            std::unique_lock<std::mutex> guard(m_lock);
            // The predicate also covers spurious wakes and a notification sent before the wait
            // began.
            m_wake.wait(guard, [this] { return m_bStopRequested || !m_queue.empty(); });
            batch.swap(m_queue);
            stopping = m_bStopRequested;
        }
        for (const Record& rec : batch) WriteRecord(rec);
        if (stopping) break; // the queue was taken whole after the stop: nothing is left behind
    }
    CloseFiles();
}

void SLog4zManager::WriteRecord(const Record& rec)
{
    // Read without the lock: the vector does not reallocate and the file fields belong to this
    // thread; only maxBytes is read under the lock.
    Logger& logger = m_loggers[rec.logId];
    unsigned long maxBytes;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        maxBytes = logger.maxBytes;
    }
    char head[128];
    snprintf(head, sizeof(head), "%04u-%02u-%02u %02u:%02u:%02u.%03u %s [", rec.time.wYear, rec.time.wMonth,
             rec.time.wDay, rec.time.wHour, rec.time.wMinute, rec.time.wSecond, rec.time.wMilliseconds,
             LevelName(rec.level));
    char tail[64];
    snprintf(tail, sizeof(tail), ":%d) tid=%lu\r\n", rec.line, (unsigned long)rec.threadId);
    std::string text = head + rec.tag + "] " + rec.message + " (" + rec.function + " " + rec.file + tail;

    // Rolls when this line would push the file past maxBytes: with 1024 as the limit, 1000 bytes
    // written and a 40-byte line, the file is closed and a new one opened. An empty file is not
    // rolled, so a line longer than the limit is still written.
    if (logger.hFile != INVALID_HANDLE_VALUE && logger.written + text.size() > maxBytes && logger.written > 0)
    {
        CloseHandle(logger.hFile);
        logger.hFile = INVALID_HANDLE_VALUE;
    }
    // With no file open the record is lost; the next record tries to open one again.
    if (logger.hFile == INVALID_HANDLE_VALUE && !OpenNextFile(logger, rec.time)) return;
    DWORD done = 0;
    if (WriteFile(logger.hFile, text.data(), (DWORD)text.size(), &done, nullptr)) logger.written += done;
}

bool SLog4zManager::OpenNextFile(Logger& logger, const SYSTEMTIME& now)
{
    std::string path, name;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        path = logger.path;
        name = logger.name;
    }
    // The stored path ends with a separator, which is cut off before creating the folders.
    if (!MakeFolders(path.substr(0, path.size() - 1))) return false;
    char file[96];
    snprintf(file, sizeof(file), "_%04u%02u%02u_%02u%02u%02u_%lu_%03d.log", now.wYear, now.wMonth, now.wDay,
             now.wHour, now.wMinute, now.wSecond, (unsigned long)GetCurrentProcessId(), logger.fileSeq++ % 1000);
    std::string full = path + name + file;
    logger.hFile = CreateFileA(full.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    logger.written = 0;
    if (logger.hFile == INVALID_HANDLE_VALUE) return false;
    // Pruned after the open, so the new file counts toward maxFiles.
    PruneOldFiles(logger);
    return true;
}

void SLog4zManager::PruneOldFiles(const Logger& logger)
{
    std::string path, name;
    int maxFiles;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        path = logger.path;
        name = logger.name;
        maxFiles = logger.maxFiles;
    }
    std::vector<std::string> files;
    WIN32_FIND_DATAA fd;
    HANDLE hFind = FindFirstFileA((path + name + "_*.log").c_str(), &fd);
    if (hFind == INVALID_HANDLE_VALUE) return;
    do
    {
        if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) files.push_back(fd.cFileName);
    } while (FindNextFileA(hFind, &fd));
    FindClose(hFind);
    // Names carry date, time and sequence, so they sort oldest first.
    std::sort(files.begin(), files.end());
    // Deletes the first size minus maxFiles names: with 12 files and maxFiles 10, the two oldest
    // go.
    for (size_t i = 0; i + size_t(maxFiles) < files.size(); ++i) DeleteFileA((path + files[i]).c_str());
}

void SLog4zManager::CloseFiles()
{
    size_t count;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // Only the size is read under the lock; the handles belong to the writer.
        count = m_loggers.size();
    }
    for (size_t i = 0; i < count; ++i)
    {
        Logger& logger = m_loggers[i];
        if (logger.hFile != INVALID_HANDLE_VALUE)
        {
            CloseHandle(logger.hFile);
            logger.hFile = INVALID_HANDLE_VALUE;
        }
    }
}

} // namespace SOUI
