/*
 * Publishes the first application object of the process in an atomic pointer, lets the given
 * register fill the factory registry and build the visual half, and holds the logger under a
 * counted reference. The logger is mirrored into the process-wide log hook only while this object
 * is the published one. Run goes through the visual half when there is one, otherwise through a
 * plain loop.
 */
#include "SApplication.h"

#include <atomic>

namespace SOUI {
namespace {
std::atomic<SApplication*> g_pApp{nullptr};
}

SApplication::SApplication(IObjRef* pRenderFactory, HINSTANCE hInst, LPCWSTR pszHostClassName,
                           const ISystemObjectRegister& sysObjRegister)
    : m_hInst(hInst),
      m_strHostClassName(pszHostClassName),
      m_dwUiThreadId(GetCurrentThreadId()),
      m_pRenderFactory(pRenderFactory),
      m_pLogMgr(nullptr)
{
    SApplication* expected = nullptr;
    g_pApp.compare_exchange_strong(expected, this); // one per process: a second one is not published
    sysObjRegister.RegisterObjects(this);
    // Built after the registration, so the part's construction already finds the registered
    // classes.
    m_pUiPart.reset(sysObjRegister.CreateUiPart(this));
}

SApplication::SApplication(HINSTANCE hInst, LPCWSTR pszHostClassName, const ISystemObjectRegister& sysObjRegister)
    : SApplication(nullptr, hInst, pszHostClassName, sysObjRegister)
{
}

SApplication::~SApplication()
{
    m_pUiPart.reset();
    SetLogManager(nullptr); // unpublished first; log calls still running hold their own reference
    SApplication* expected = this;
    g_pApp.compare_exchange_strong(expected, nullptr);
}

SApplication* SApplication::getSingletonPtr() { return g_pApp.load(); }

void SApplication::SetLogManager(ILogMgr* pLogMgr)
{
    if (pLogMgr == m_pLogMgr) return;
    if (pLogMgr) pLogMgr->AddRef();
    ILogMgr* old = m_pLogMgr;
    m_pLogMgr = pLogMgr;
    // An object that was never published leaves the process-wide hook untouched.
    if (g_pApp.load() == this) SetAppLogMgr(pLogMgr);
    if (old) old->Release();
}

int SApplication::Run(HWND hMainWnd)
{
    if (m_pUiPart) return m_pUiPart->Run(hMainWnd);
    MSG msg = {};
    while (GetMessageW(&msg, nullptr, 0, 0) > 0)
    {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    // A negative result from GetMessageW also ends the loop, since only positive results continue
    // it.
    return (int)msg.wParam;
}

} // namespace SOUI
