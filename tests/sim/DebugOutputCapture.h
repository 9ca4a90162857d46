#pragma once
// Records what the process writes with OutputDebugStringA while the object lives: the text travels
// in the debug-print exception that OutputDebugStringA raises, which a vectored handler sees first.
#include <mutex>
#include <string>
#include <vector>

class CDebugOutputCapture
{
public:
    CDebugOutputCapture();
    ~CDebugOutputCapture();
    CDebugOutputCapture(const CDebugOutputCapture&) = delete;
    CDebugOutputCapture& operator=(const CDebugOutputCapture&) = delete;

    std::vector<std::string> Lines() const;
    bool Contains(const std::string& text) const; // a written line that contains text

private:
    static long __stdcall Handler(void* exceptionPointers);
    void* m_handle = nullptr;
    mutable std::mutex m_lock;
    std::vector<std::string> m_lines;
};
