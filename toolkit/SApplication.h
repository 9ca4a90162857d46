#pragma once
// The toolkit application object: one per process, created and deleted by the program on the UI
// thread. It is the factory registry, keeps the program's logger and publishes it for log calls
// on every thread (SetAppLogMgr) while it lives, and runs the UI thread's message loop, which also
// carries the notify centre's deliveries (SNotifyCenter is created by the program after the
// application object, on the same thread, and deleted before it).
//
// Adding the visual half (toolkit/ui) needs no change here:
//  - implement ISystemObjectRegister (the toolkit's default registration, e.g. SObjectDefaultRegister):
//    RegisterObjects() registers the toolkit's own classes; CreateUiPart() returns an IAppUiPart
//    that holds the visual services (resource providers, named ids, host window class,
//    translator, message-box template, ...) and runs the message loop (Run). The part is created
//    in the constructor, after the registration, and deleted first in the destructor.
//  - the render factory is handed to the constructor as a reference-counted object and kept
//    (GetRenderFactory); the part reaches it, the module and the host class name through the
//    application it was created with.
//  - the visual half finds its part again with GetUiPart() (static_cast to its own class).
#include <windows.h>

#include <memory>

#include "ILogMgr.h"
#include "IObjRef.h"
#include "ISystemObjectRegister.h"
#include "SObjectFactoryMgr.h"

namespace SOUI {

class SApplication : public SObjectFactoryMgr
{
public:
    SApplication(IObjRef* pRenderFactory, HINSTANCE hInst, LPCWSTR pszHostClassName,
                 const ISystemObjectRegister& sysObjRegister);
    explicit SApplication(HINSTANCE hInst, LPCWSTR pszHostClassName = L"SOUIHOST",
                          const ISystemObjectRegister& sysObjRegister = SNoSystemObjects());
    ~SApplication() override;
    SApplication(const SApplication&) = delete;
    SApplication& operator=(const SApplication&) = delete;

    // The application object that lives now, or null.
    static SApplication* getSingletonPtr();
    static SApplication& getSingleton() { return *getSingletonPtr(); }

    HINSTANCE GetInstance() const { return m_hInst; }
    LPCWSTR GetHostClassName() const { return m_strHostClassName.c_str(); }
    IObjRef* GetRenderFactory() const { return m_pRenderFactory; }
    IAppUiPart* GetUiPart() const { return m_pUiPart.get(); }
    DWORD GetUiThreadId() const { return m_dwUiThreadId; }

    // Keeps a reference to the logger (null removes it) and publishes it for log calls.
    void SetLogManager(ILogMgr* pLogMgr);
    ILogMgr* GetLogManager() const { return m_pLogMgr; }

    // Runs the message loop: the visual half's when there is one, else a plain loop until WM_QUIT.
    int Run(HWND hMainWnd);

private:
    HINSTANCE m_hInst;
    SStringW m_strHostClassName;
    DWORD m_dwUiThreadId;
    SAutoRefPtr<IObjRef> m_pRenderFactory;
    ILogMgr* m_pLogMgr;
    std::unique_ptr<IAppUiPart> m_pUiPart;
};

} // namespace SOUI
