#include "DiagLog.h"

#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <memory>
#include <new>

namespace DiagLog {
namespace {

struct LoggerRef
{
    SOUI::ILogMgr* p = SOUI::AcquireAppLogMgr();
    ~LoggerRef() { if (p) p->Release(); }
};

template <typename T>
std::unique_ptr<T[]> TakeBuffer()
{
    return std::unique_ptr<T[]>(new (std::nothrow) T[kBufferSize]);
}

// Hands a formatted message to the logger, or to the debugger output when the level is off.
void Emit(int level, const char* file, int line, const char* prettyFunction, const void* retAddr,
          const char* message)
{
    char function[256];
    QualifiedFunctionName(prettyFunction, function, sizeof(function));

    LoggerRef logger;
    if (logger.p && logger.p->IsLogEnable(kLogId, level)) {
        logger.p->PushLog(kLogId, level, kTag, message, file, line, function, retAddr);
        return;
    }
    std::unique_ptr<char[]> lineBuf = TakeBuffer<char>();
    if (!lineBuf) return;
    snprintf(lineBuf.get(), kBufferSize, "%s %s %s:%d\n", message, function, file, line);
    lineBuf[kBufferSize - 1] = 0;
    OutputDebugStringA(lineBuf.get());
}

// Number of UTF-16 units of text whose UTF-8 form, with its NUL, fits kBufferSize bytes; never
// splits a surrogate pair.
int Utf8FittingPrefix(const wchar_t* text)
{
    int bytes = 1; // the terminator
    int i = 0;
    while (text[i]) {
        unsigned c = static_cast<unsigned>(text[i]);
        int units = 1;
        int need;
        if (c < 0x80) need = 1;
        else if (c < 0x800) need = 2;
        else if (c >= 0xD800 && c <= 0xDBFF && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) { need = 4; units = 2; }
        else need = 3;
        if (bytes + need > kBufferSize) break;
        bytes += need;
        i += units;
    }
    return i;
}

} // namespace

void QualifiedFunctionName(const char* prettyFunction, char* out, int size)
{
    if (!out || size <= 0) return;
    out[0] = 0;
    if (!prettyFunction) return;

    const char* open = strchr(prettyFunction, '(');
    // "operator()" has its own parentheses before the parameter list.
    if (open && open - prettyFunction >= 8 && strncmp(open - 8, "operator", 8) == 0 && open[1] == ')')
        open = strchr(open + 2, '(');
    if (!open) open = prettyFunction + strlen(prettyFunction);

    // Back to the blank that separates the name from its return type, skipping template arguments.
    const char* start = open;
    int depth = 0;
    while (start > prettyFunction) {
        char c = start[-1];
        if (c == '>') ++depth;
        else if (c == '<' && depth > 0) --depth;
        else if (c == ' ' && depth == 0) break;
        --start;
    }
    // Keep the last two name parts: class and function.
    const char* sepLast = nullptr;
    const char* sepPrev = nullptr;
    depth = 0;
    for (const char* p = start; p + 1 < open; ++p) {
        if (*p == '<') ++depth;
        else if (*p == '>' && depth > 0) --depth;
        else if (depth == 0 && p[0] == ':' && p[1] == ':') { sepPrev = sepLast; sepLast = p; ++p; }
    }
    if (sepPrev) start = sepPrev + 2;

    int n = static_cast<int>(open - start);
    if (n > size - 1) n = size - 1;
    memcpy(out, start, static_cast<size_t>(n));
    out[n] = 0;
}

void LogA(int level, const char* file, int line, const char* prettyFunction, const void* retAddr,
          const char* format, ...)
{
    std::unique_ptr<char[]> message = TakeBuffer<char>();
    if (!message) return;
    va_list args;
    va_start(args, format);
    vsnprintf(message.get(), kBufferSize, format ? format : "", args);
    va_end(args);
    message[kBufferSize - 1] = 0;
    Emit(level, file, line, prettyFunction, retAddr, message.get());
}

void LogW(int level, const char* file, int line, const char* prettyFunction, const void* retAddr,
          const wchar_t* format, ...)
{
    std::unique_ptr<char[]> message = TakeBuffer<char>();
    if (!message) return;
    {
        std::unique_ptr<wchar_t[]> wide = TakeBuffer<wchar_t>();
        if (!wide) return;
        va_list args;
        va_start(args, format);
        vswprintf(wide.get(), kBufferSize, format ? format : L"", args);
        va_end(args);
        wide[kBufferSize - 1] = 0;

        // UTF-8 rather than the ANSI code page, so that Chinese text survives on any system. A text
        // too long for the buffer keeps its longest prefix of whole characters.
        int units = Utf8FittingPrefix(wide.get());
        int bytes = WideCharToMultiByte(CP_UTF8, 0, wide.get(), units, message.get(), kBufferSize - 1,
                                        nullptr, nullptr);
        message[bytes > 0 ? bytes : 0] = 0;
    }
    Emit(level, file, line, prettyFunction, retAddr, message.get());
}

void LogT(int level, const char* file, int line, const char* prettyFunction, const void* retAddr,
          const char* text)
{
    std::unique_ptr<char[]> message = TakeBuffer<char>();
    if (!message) return;
    size_t n = text ? strnlen(text, kBufferSize - 1) : 0;
    if (n) memcpy(message.get(), text, n);
    message[n] = 0;
    Emit(level, file, line, prettyFunction, retAddr, message.get());
}

} // namespace DiagLog
