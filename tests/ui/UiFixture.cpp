/*
 * Sets up one toolkit application per test, with system and program resources taken from the
 * running module. It also gives the tests ways to drain this thread's message queue, build hosts
 * from layout text, install translations and find this thread's visible windows. SetUp must run
 * before any helper that uses m_app, and TearDown drains the queue before the application is
 * destroyed. Pump and PumpUntil share the kPumpBoundMs bound.
 */
#include "UiFixture.h"

using namespace SOUI;

void UiFixture::SetUp()
{
    m_core.reset(new SApplication(nullptr, GetModuleHandleW(nullptr), L"VarnholdUiTestHost", SObjectDefaultRegister()));
    m_app = SUiApplication::getSingletonPtr();
    ASSERT_TRUE(m_app != nullptr);
    SAutoRefPtr<IResProvider> sys;
    sys.Attach(new SResProviderPE);
    sys->Init((WPARAM)GetModuleHandleW(nullptr), 0);
    ASSERT_TRUE(m_app->LoadSystemNamedResource(sys));
    SAutoRefPtr<IResProvider> prog;
    prog.Attach(new SResProviderPE);
    ASSERT_TRUE(prog->Init((WPARAM)GetModuleHandleW(nullptr), 0));
    // The program's resources are registered only after the system resources have loaded, under
    // the uidef:xml_init name.
    ASSERT_TRUE(m_app->GetResProviderMgr()->AddResProvider(prog, L"uidef:xml_init"));
}

void UiFixture::TearDown()
{
    // Messages still queued are handled while the application exists, so none are dispatched after
    // it is gone.
    Pump();
    m_core.reset();
    m_app = nullptr;
}

void UiFixture::Pump()
{
    const ULONGLONG end = GetTickCount64() + kPumpBoundMs;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
        // The bound is checked after each dispatched message, so a message that is being handled
        // always finishes before the test fails.
        if (GetTickCount64() > end)
        {
            ADD_FAILURE() << "the message queue did not empty within " << kPumpBoundMs / 1000 << " s";
            return;
        }
    }
}

bool UiFixture::PumpUntil(const std::function<bool()>& cond, int maxMs)
{
    const ULONGLONG end = GetTickCount64() + maxMs;
    // The condition is tested before any pumping, so one that already holds returns true at once.
    // The 5 ms sleep lets timers fall due between passes.
    while (!cond())
    {
        if (GetTickCount64() > end) return false;
        Pump();
        Sleep(5);
    }
    return true;
}

std::unique_ptr<SHostWnd> UiFixture::MakeHost(const wchar_t* xml, int scale)
{
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(xml));
    std::unique_ptr<SHostWnd> host(new SHostWnd);
    host->SetLayoutXml(doc.child(L"SOUI"));
    HWND h = host->Create(nullptr, 0, 0, 0, 0);
    EXPECT_TRUE(h != nullptr);
    // At scale 100 the window keeps the size Create gives it. Any other scale is sent to the host,
    // and the window is resized to the layout size at that scale before UpdateLayout places the
    // children.
    if (scale != 100)
    {
        host->SDispatchMessage(UM_SETSCALE, scale);
        SIZE sz = host->GetLayoutSize(scale);
        ::SetWindowPos(h, nullptr, 0, 0, sz.cx, sz.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    host->UpdateLayout();
    return host;
}

void UiFixture::InstallLanguage(const wchar_t* name)
{
    STranslatorMgr* mgr = m_app->GetTranslator();
    // The translator manager is created on demand: the first call in a test installs one, and
    // later calls reuse it.
    if (!mgr)
    {
        SAutoRefPtr<STranslatorMgr> created;
        created.Attach(new STranslatorMgr);
        m_app->SetTranslator(created);
        mgr = m_app->GetTranslator();
    }
    pugi::xml_document doc;
    ASSERT_TRUE(m_app->LoadXmlDocment(doc, name, L"translator"));
    SAutoRefPtr<STranslator> tr;
    mgr->CreateTranslator(&tr);
    ASSERT_TRUE(tr->Load(doc.child(L"language")));
    mgr->SetLanguage(tr->name());
    mgr->InstallTranslator(tr);
}

namespace {
struct ThreadWindowSearch
{
    const std::function<bool(HWND)>* match;
    HWND found;
};

BOOL CALLBACK MatchThreadWindow(HWND h, LPARAM lp)
{
    ThreadWindowSearch* search = reinterpret_cast<ThreadWindowSearch*>(lp);
    // Each match overwrites found, so the result is the last matching visible window in
    // enumeration order. Returning TRUE keeps the enumeration going.
    if (IsWindowVisible(h) && (*search->match)(h)) search->found = h;
    return TRUE;
}
} // namespace

HWND UiFixture::FindThreadWindow(const std::function<bool(HWND)>& match)
{
    ThreadWindowSearch search = {&match, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), &MatchThreadWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND UiFixture::DropList()
{
    return FindThreadWindow([](HWND h) { return (GetWindowLongPtrW(h, GWL_EXSTYLE) & WS_EX_NOACTIVATE) != 0; });
}
