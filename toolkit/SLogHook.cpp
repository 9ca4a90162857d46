#include "ILogMgr.h"

#include <mutex>

namespace SOUI {
namespace {
std::mutex& HookLock()
{
    // Usable from static initialisers and never destroyed: log calls may still come from a worker
    // while static destructors run at exit.
    static std::mutex* lock = new std::mutex;
    return *lock;
}
ILogMgr* g_pAppLogMgr = nullptr;
} // namespace

void SetAppLogMgr(ILogMgr* logger)
{
    ILogMgr* old = nullptr;
    {
        std::lock_guard<std::mutex> guard(HookLock());
        if (logger) logger->AddRef();
        old = g_pAppLogMgr;
        g_pAppLogMgr = logger;
    }
    if (old) old->Release();
}

ILogMgr* AcquireAppLogMgr()
{
    std::lock_guard<std::mutex> guard(HookLock());
    if (g_pAppLogMgr) g_pAppLogMgr->AddRef();
    return g_pAppLogMgr;
}

} // namespace SOUI
