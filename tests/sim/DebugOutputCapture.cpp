/*
 * Installs a vectored exception handler, ahead of any already installed, that copies the text of
 * each debug-print exception into the single capture object that is currently registered. A global
 * pointer tells the static handler which object to fill. The global lock keeps the destructor from
 * clearing that pointer while a line is being added.
 */
#include "DebugOutputCapture.h"

#include <windows.h>

#include <atomic>

namespace {
std::atomic<CDebugOutputCapture*> g_capture{nullptr};
std::mutex g_captureLock;
}

CDebugOutputCapture::CDebugOutputCapture()
{
    g_capture = this;
    m_handle = AddVectoredExceptionHandler(1, reinterpret_cast<PVECTORED_EXCEPTION_HANDLER>(&Handler));
}

CDebugOutputCapture::~CDebugOutputCapture()
{
    RemoveVectoredExceptionHandler(m_handle);
    std::lock_guard<std::mutex> guard(g_captureLock); // no handler runs on this object any more
    g_capture = nullptr;
}

long __stdcall CDebugOutputCapture::Handler(void* pointers)
{
    auto* record = static_cast<EXCEPTION_POINTERS*>(pointers)->ExceptionRecord;
    // For this exception, ExceptionInformation[1] points at the ANSI text; with fewer than two
    // parameters there is no text to read.
    if (record->ExceptionCode == DBG_PRINTEXCEPTION_C && record->NumberParameters >= 2) {
        std::lock_guard<std::mutex> guard(g_captureLock);
        // Null once the destructor has run, and the handler then drops the line.
        if (CDebugOutputCapture* self = g_capture) {
            std::lock_guard<std::mutex> lines(self->m_lock);
            self->m_lines.emplace_back(reinterpret_cast<const char*>(record->ExceptionInformation[1]));
        }
    }
    // Continuing the search lets the system's own handling of the print go on, so the text still
    // reaches an attached debugger.
    return EXCEPTION_CONTINUE_SEARCH;
}

std::vector<std::string> CDebugOutputCapture::Lines() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_lines;
}

bool CDebugOutputCapture::Contains(const std::string& text) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    for (const std::string& line : m_lines)
        if (line.find(text) != std::string::npos) return true;
    return false;
}
