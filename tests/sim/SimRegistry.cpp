/*
 * Keeps a process-wide list of plugged simulated interfaces and a count of enumeration holds, both
 * guarded by one mutex. Add appends, Remove drops every entry whose path matches without regard to
 * case, and Snapshot and Find copy entries out. EnumerationSnapshot waits on a condition variable
 * until the count is back at zero or the bound passes, and returns the list either way.
 */
#include "SimRegistry.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {
// Function-local statics are built on first use, so they are ready whenever the first call comes.
std::mutex& Lock()
{
    static std::mutex lock;
    return lock;
}
std::vector<SimInterface>& Entries()
{
    static std::vector<SimInterface> entries;
    return entries;
}
std::condition_variable& HoldsEnded()
{
    static std::condition_variable ended;
    return ended;
}
int& Holds()
{
    static int holds = 0;
    return holds;
}
} // namespace

void CSimRegistry::Add(const SimInterface& entry)
{
    std::lock_guard<std::mutex> guard(Lock());
    Entries().push_back(entry);
}

void CSimRegistry::Remove(const std::wstring& path)
{
    std::lock_guard<std::mutex> guard(Lock());
    auto& entries = Entries();
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [&](const SimInterface& e) { return _wcsicmp(e.path.c_str(), path.c_str()) == 0; }),
                  entries.end());
}

std::vector<SimInterface> CSimRegistry::Snapshot()
{
    std::lock_guard<std::mutex> guard(Lock());
    return Entries();
}

void CSimRegistry::HoldEnumeration()
{
    std::lock_guard<std::mutex> guard(Lock());
    ++Holds();
}

void CSimRegistry::ReleaseEnumeration()
{
    {
        std::lock_guard<std::mutex> guard(Lock());
        --Holds();
    }
    // Notified after the lock is dropped, so a woken enumeration can take the lock at once.
    HoldsEnded().notify_all();
}

std::vector<SimInterface> CSimRegistry::EnumerationSnapshot(DWORD boundMs)
{
    std::unique_lock<std::mutex> guard(Lock());
    HoldsEnded().wait_for(guard, std::chrono::milliseconds(boundMs), [] { return Holds() <= 0; });
    return Entries();
}

bool CSimRegistry::Find(const wchar_t* path, SimInterface* entry)
{
    if (!path) return false;
    std::lock_guard<std::mutex> guard(Lock());
    for (const SimInterface& e : Entries()) {
        if (_wcsicmp(e.path.c_str(), path) == 0) {
            if (entry) *entry = e;
            return true;
        }
    }
    return false;
}
