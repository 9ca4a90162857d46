#include "ILogMgr.h"

#include <mutex>

namespace SOUI {
namespace {
std::mutex& HookLock()
{
    static std::mutex lock; // function-local: usable from static initialisers too
    return lock;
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
