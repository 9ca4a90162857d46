#pragma once
// Diagnostic log lines of the program.
//
// A log call formats its message, then hands it to the logger that the application object publishes
// (SOUI::AcquireAppLogMgr) with log id 0, the level, the tag "soui", the source file, the line, the
// qualified function name ("CHidBase::Write") and the return address of the logging function. When
// no logger is published, or it has the level disabled for log id 0, the call writes
// "<message> <function> <file>:<line>\n" to the debugger output (OutputDebugStringA) instead.
//
// Three forms:
//   DIAG_LOGA(level, format, ...)   narrow printf-style format
//   DIAG_LOGW(level, format, ...)   wide printf-style format (%ls for a wide string argument),
//                                   handed on as UTF-8 so that Chinese text survives
//   DIAG_LOGT(level, text)          a ready narrow text; a percent sign in it stays as it is
// Messages are cut to 10,239 bytes (wide form: 10,239 characters before the conversion).
// Levels: SOUI::LOG_LEVEL_DEBUG (1) for notes, SOUI::LOG_LEVEL_ERROR (4) for failures.
#include <ILogMgr.h>

namespace DiagLog {

constexpr int kLogId = 0;
constexpr const char* kTag = "soui";
constexpr int kBufferSize = 10240; // bytes of a message or debugger line; wide characters of a wide message

void LogA(int level, const char* file, int line, const char* prettyFunction, const void* retAddr,
          const char* format, ...) __attribute__((format(printf, 6, 7)));
void LogW(int level, const char* file, int line, const char* prettyFunction, const void* retAddr,
          const wchar_t* format, ...);
void LogT(int level, const char* file, int line, const char* prettyFunction, const void* retAddr,
          const char* text);

// "Class::Function" from a compiler signature such as "virtual BOOL CHidBase::Write(const BYTE*, int)":
// the last two name parts before the parameter list. Writes at most size-1 characters and a NUL.
void QualifiedFunctionName(const char* prettyFunction, char* out, int size);

} // namespace DiagLog

#define DIAG_LOGA(level, ...) \
    ::DiagLog::LogA((level), __FILE__, __LINE__, __PRETTY_FUNCTION__, __builtin_return_address(0), __VA_ARGS__)
#define DIAG_LOGW(level, ...) \
    ::DiagLog::LogW((level), __FILE__, __LINE__, __PRETTY_FUNCTION__, __builtin_return_address(0), __VA_ARGS__)
#define DIAG_LOGT(level, text) \
    ::DiagLog::LogT((level), __FILE__, __LINE__, __PRETTY_FUNCTION__, __builtin_return_address(0), (text))
