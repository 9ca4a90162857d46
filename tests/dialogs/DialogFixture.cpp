/*
 * Sets up the toolkit application, one resource provider for both system and program resources, an
 * English translator, a notify centre that records scale events, and a visible host window to open
 * dialogs from. TearDown releases these, pumping messages after destroying the host so that its
 * windows finish before the rest is released. Pump and PumpUntil drain the thread's message queue
 * against a time bound.
 */
#include "DialogFixture.h"

#include "App.h"
#include "AppEvents.h"
#include "ControlRegistration.h"
#include "DpiScale.h"
#include "tips/TipWnd.h"

using namespace SOUI;

namespace {

const wchar_t kHostLayout[] = LR"(<SOUI name="testHost" title="dialog test host" width="300" height="200">
  <root colorBkgnd="#494A49"/>
</SOUI>)";

} // namespace

void DialogFixture::SetUp()
{
    // The global scale and main-dialog pointer are reset in both SetUp and TearDown, so one test's
    // values cannot reach the next.
    g_dpiScale.m_nScale = 100;
    theApp.m_pMainDlg = nullptr;
    // Installs the recording logger for the test's duration; TearDown resets it last.
    m_logScope.reset(new CRecordingLogMgr::Scope(m_log));

    m_core.reset(new SApplication(nullptr, GetModuleHandleW(nullptr), L"VarnholdDialogsTestHost", SObjectDefaultRegister()));
    RegisterProgramControls(m_core.get());
    CTipWnd::SetDefaultLayout();
    m_app = SUiApplication::getSingletonPtr();
    ASSERT_TRUE(m_app != nullptr);
    // One module holds the toolkit's and the program's resources; one provider serves both
    // roles, so that a hidden resource is found in neither.
    m_res.Attach(new CTestResProvider);
    // The executable's own module is the resource source; each ASSERT aborts setup when a resource
    // step fails.
    ASSERT_TRUE(m_res->Init(reinterpret_cast<WPARAM>(GetModuleHandleW(nullptr)), 0));
    ASSERT_TRUE(m_app->LoadSystemNamedResource(m_res));
    ASSERT_TRUE(m_app->GetResProviderMgr()->AddResProvider(m_res, L"uidef:xml_init"));

    SAutoRefPtr<STranslatorMgr> trMgr;
    trMgr.Attach(new STranslatorMgr);
    m_app->SetTranslator(trMgr);
    pugi::xml_document en;
    // Loads the "en" document of the "translator" type from the resources, then installs it as the
    // active language.
    ASSERT_TRUE(m_app->LoadXmlDocment(en, L"en", L"translator"));
    SAutoRefPtr<STranslator> tr;
    trMgr->CreateTranslator(&tr);
    ASSERT_TRUE(tr->Load(en.child(L"language")));
    trMgr->SetLanguage(tr->name());
    trMgr->InstallTranslator(tr);

    // Nothing in the program listens for the scale event; the tests do.
    m_centre.reset(new SNotifyCenter);
    m_centre->RegisterEvent<EventWndScale>();
    // Every EventWndScale that passes through the centre reaches OnScaleEvent and is recorded.
    m_centre->Subscribe(EventWndScale::EventID, Subscriber(&DialogFixture::OnScaleEvent, this));

    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(kHostLayout));
    m_host.reset(new SHostWnd);
    m_host->SetLayoutXml(doc.child(L"SOUI"));
    ASSERT_TRUE(m_host->Create(nullptr, 40, 40, 0, 0));
    m_host->ShowWindow(SW_SHOWNOACTIVATE);
    // Lets the new host handle its creation messages before the test begins.
    Pump();
}

void DialogFixture::TearDown()
{
    CTipWnd::HideTip();
    theApp.m_pMainDlg = nullptr;
    g_dpiScale.m_nScale = 100;
    if (m_host) m_host->DestroyWindow();
    m_host.reset();
    // Handles the destroy messages while the toolkit still exists, before the centre, resources
    // and application are released.
    Pump();
    m_centre.reset();
    m_res = nullptr;
    m_core.reset();
    m_app = nullptr;
    m_logScope.reset();
}

bool DialogFixture::OnScaleEvent(EventArgs* e)
{
    // The type is checked before the downcast; true is returned for every event.
    if (e->IsOfType(EventWndScale::StaticTypeName())) m_scales.push_back(static_cast<EventWndScale*>(e)->m_nScale);
    return true;
}

void DialogFixture::Pump()
{
    const ULONGLONG end = GetTickCount64() + kPumpBoundMs;
    MSG msg;
    // Stops as soon as the queue is empty. The bound is checked only after each message, so one
    // slow message can run past it before the failure is reported; with kPumpBoundMs at 30000 the
    // message says 30 s.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
        if (GetTickCount64() > end) {
            ADD_FAILURE() << "the message queue did not empty within " << kPumpBoundMs / 1000 << " s";
            return;
        }
    }
}

bool DialogFixture::PumpUntil(const std::function<bool()>& cond, int maxMs)
{
    const ULONGLONG end = GetTickCount64() + maxMs;
    while (!cond()) {
        // The condition is checked before any pumping, so one that already holds returns true at
        // once without handling messages.
        if (GetTickCount64() > end) return false;
        Pump();
        // A short sleep between rounds keeps the wait from spinning.
        Sleep(5);
    }
    return true;
}

bool DialogFixture::InstallTranslation(const char* utf8Language)
{
    pugi::xml_document doc;
    // A null text, or XML that does not parse, returns false before the translator manager is
    // touched.
    if (!utf8Language || !doc.load_string(pugi::as_wide(utf8Language).c_str())) return false;
    STranslatorMgr* mgr = m_app->GetTranslator();
    SAutoRefPtr<STranslator> tr;
    mgr->CreateTranslator(&tr);
    if (!tr->Load(doc.child(L"language"))) return false;
    mgr->SetLanguage(tr->name());
    return mgr->InstallTranslator(tr) != FALSE;
}

RECT WndRect(HWND hWnd)
{
    // Zeroed so that a failing GetWindowRect yields an empty rectangle, whose Width and Height are
    // 0.
    RECT rc = {};
    ::GetWindowRect(hWnd, &rc);
    return rc;
}

int Width(const RECT& rc)
{
    return rc.right - rc.left;
}

int Height(const RECT& rc)
{
    return rc.bottom - rc.top;
}
