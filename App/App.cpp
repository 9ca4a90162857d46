/*
 * Runs the program from start to exit. VarnholdMain takes the single-instance lock, starts OLE and
 * GDI+ and installs the crash dump writer, then runs Init, Run and Uninit on theApp. The
 * constructor resolves the program folder and reads config.ini first, so the language and folder
 * are known when InitUI builds the toolkit, logger and translator. Device-link notifications
 * arrive through a static listener and are posted to the notify centre as connect-status events.
 * Uninit takes the controller down first, then the device, notify centre, toolkit and device
 * manager.
 */
#include "App.h"

#include "tips/TipWnd.h"

#include "AppEvents.h"
#include "ControlRegistration.h"
#include "CrashDump.h"
#include "DeviceManager.h"
#include "DeviceModelTable.h"
#include "DiagLog.h"
#include "DpiScale.h"
#include "MainDlg.h"
#include "NamedIdTable.h"
#include "ProgramFolder.h"
#include "SLog4zManager.h"
#include "SMessageBox.h"
#include "SNotifyCenter.h"
#include "SApplication.h"
#include "SRenderFactory.h"
#include "SRicheditMenuDef.h"
#include "SResProvider.h"
#include "SUiApplication.h"

#include <gdiplus.h>
#include <ole2.h>

namespace {

const wchar_t kProgramName[] = L"Varnhold";
// The toolkit's host windows use this class name, and RaiseRunningInstance finds a running
// instance by it together with kProgramName as the window title.
const wchar_t kHostClassName[] = L"444A69AB-1105-4934-8711-1481CB19650C";

// The device link's notifications reach the application through this listener.
struct CAppConnectionListener : IDeviceConnectionListener
{
    void OnConnectDevice() override { CAudioEffectApp::OnConnectDevice(); }
    void OnDisconnectDevice() override { CAudioEffectApp::OnDisconnectDevice(); }
};
// A static object, so the address handed to the device manager stays valid for the whole program.
CAppConnectionListener g_connectionListener;

// nStatus is 0 when a link was opened and 1 when it was taken down. The event starts with one
// reference, and the Release after posting drops the poster's one.
void PostConnectEvent(int nStatus)
{
    EvenDeviceConnectStatu* pEvt = new EvenDeviceConnectStatu(nullptr);
    pEvt->m_nConnectStatu = nStatus;
    SOUI::SNotifyCenter::PostEvent(pEvt);
    pEvt->Release();
}

} // namespace

CAudioEffectApp::CAudioEffectApp()
    : m_pSouiApp(nullptr), m_pNotifyCenter(nullptr), m_hInstance(nullptr), m_pMainDlg(nullptr),
      m_pDeviceManager(nullptr), m_bAppDataFallback(false), m_nLang(0)
{
    // The folder must be resolved before SettingsPath is asked. With no folder the path is empty,
    // nothing is loaded, and Lang reads as 0.
    PrepareSettingsDocument(m_ini);
    InitAppDataDir();
    const std::wstring path = SettingsPath();
    if (!path.empty()) LoadSettingsFile(m_ini, path);
    // 0 selects the "cn" translator in InitUI; any other value selects "en".
    m_nLang = static_cast<int>(m_ini.GetLongValue(L"Config", L"Lang", 0));
}

CAudioEffectApp::~CAudioEffectApp()
{
    Uninit();
}

void CAudioEffectApp::InitAppDataDir()
{
    bool fellBack = false;
    m_strAppDataDir = FindProgramFolder(kProgramName, &fellBack).c_str();
    m_bAppDataFallback = fellBack;
}

std::wstring CAudioEffectApp::SettingsPath() const
{
    if (m_strAppDataDir.IsEmpty()) return std::wstring();
    return std::wstring(m_strAppDataDir.c_str()) + L"\\config.ini";
}

bool CAudioEffectApp::SaveLanguage(int nLang)
{
    // The value in memory changes even when no file is written, so later reads in this run see the
    // new language.
    m_ini.SetLongValue(L"Config", L"Lang", nLang);
    const std::wstring path = SettingsPath();
    if (path.empty()) {
        DIAG_LOGT(SOUI::LOG_LEVEL_DEBUG, "No program folder: the language is not saved");
        return false;
    }
    // Only Lang changes, in what the file holds now: the settings in memory may be the defaults
    // of a file that could not be read at start, and must never overwrite it.
    if (!SaveSettingsValue(path, L"Config", L"Lang", nLang)) {
        DIAG_LOGW(SOUI::LOG_LEVEL_ERROR, L"Saving the language to %ls failed", path.c_str());
        return false;
    }
    return true;
}

int CAudioEffectApp::InitDeviceManager()
{
    m_pDeviceManager = new CDeviceManager();
    m_pDeviceManager->SetConnectionListener(&g_connectionListener);
    if (!m_pDeviceManager->StartRecvThread()) {
        DIAG_LOGT(SOUI::LOG_LEVEL_ERROR, "The device receive thread did not start");
        // Run ignores this result, and the manager stays in m_pDeviceManager either way, so Uninit
        // deletes it.
        return 0;
    }
    m_controller.SetDeviceManager(m_pDeviceManager);
    m_pDeviceManager->ConnectFirstIfNone();
    return 1;
}

void CAudioEffectApp::OnConnectDevice()
{
    DIAG_LOGT(SOUI::LOG_LEVEL_DEBUG, "OnConnectDevice");
    // Status 0 is posted before the heartbeat starts.
    PostConnectEvent(0);
    theApp.m_controller.StartHeartbeatWorkerThread();
}

void CAudioEffectApp::OnDisconnectDevice()
{
    DIAG_LOGT(SOUI::LOG_LEVEL_DEBUG, "DisconnectDevice");
    // The link is marked down before status 1 is posted, so the window hears of it only once
    // nothing more goes out.
    theApp.m_controller.StopCommunication();
    PostConnectEvent(1);
}

BOOL CAudioEffectApp::Init(HINSTANCE hInstance)
{
    m_hInstance = hInstance;
    InitDeviceModelTable();
    EnableDpiAwareness();
    // Init's result is InitUI's alone; the two calls before it report nothing.
    return InitUI();
}

namespace {

// The folder of the executable, with its trailing backslash.
std::wstring ExecutableFolder()
{
    wchar_t path[MAX_PATH] = {};
    const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    // A result equal to MAX_PATH means the path was cut short. The empty result then leaves the
    // current directory as it is.
    if (n == 0 || n >= MAX_PATH) return std::wstring();
    wchar_t* slash = wcsrchr(path, L'\\');
    if (!slash) return std::wstring();
    // Cuts after the last backslash, e.g. "C:\App\x.exe" becomes "C:\App\".
    slash[1] = 0;
    return path;
}

std::string ToAnsi(const wchar_t* text)
{
    const int n = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    // n counts the terminating null, so n <= 1 means an empty text or a failed conversion. For
    // example, "ab" gives n = 3, and the resize drops the null to leave 2 characters.
    if (n <= 1) return std::string();
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_ACP, 0, text, -1, &out[0], n, nullptr, nullptr);
    out.resize(static_cast<size_t>(n - 1));
    return out;
}

} // namespace

BOOL CAudioEffectApp::InitUI()
{
    const std::wstring exeFolder = ExecutableFolder();
    // Relative paths used later resolve against the executable's folder.
    if (!exeFolder.empty()) SetCurrentDirectoryW(exeFolder.c_str());

    SOUI::SAutoRefPtr<SOUI::SRenderFactory_GDIP> renderFactory;
    renderFactory.Attach(new SOUI::SRenderFactory_GDIP());
    SOUI::SAutoRefPtr<SOUI::SImgDecoderFactory_GDIP> decoderFactory;
    decoderFactory.Attach(new SOUI::SImgDecoderFactory_GDIP());
    renderFactory->SetImgDecoderFactory(decoderFactory);
    m_pSouiApp = new SOUI::SApplication(renderFactory, m_hInstance, kHostClassName, SOUI::SObjectDefaultRegister());
    SOUI::RegisterProgramControls(m_pSouiApp);
    SOUI::SUiApplication* ui = SOUI::SUiApplication::getSingletonPtr();
    // On this FALSE, m_pSouiApp is already set, and Uninit deletes it.
    if (!ui) return FALSE;

    {
        SOUI::SAutoRefPtr<SOUI::SResProviderPE> sysProvider;
        sysProvider.Attach(new SOUI::SResProviderPE());
        sysProvider->Init(reinterpret_cast<WPARAM>(m_hInstance), 0);
        ui->LoadSystemNamedResource(sysProvider);
    }

    SOUI::SAutoRefPtr<SOUI::SResProviderPE> provider;
    provider.Attach(new SOUI::SResProviderPE());
    if (!provider->Init(reinterpret_cast<WPARAM>(m_hInstance), 0)) {
        // The user is told before Init fails, since no window of the toolkit can show the error.
        MessageBoxW(nullptr, L"\u521D\u59CB\u5316\u754C\u9762\u8D44\u6E90\u5931\u8D25", L"ERROR", MB_OK);
        return FALSE;
    }
    ui->InitXmlNamedID(g_namedIdTable, kNamedIdCount, TRUE);
    ui->GetResProviderMgr()->AddResProvider(provider, L"uidef:xml_init");

    // The logger writes into "log" under the program folder; without one it keeps no files and
    // its lines go to the debugger output only.
    if (!m_strAppDataDir.IsEmpty()) {
        SOUI::SAutoRefPtr<SOUI::SLog4zManager> logger;
        logger.Attach(new SOUI::SLog4zManager());
        const int mainId = logger->CreateLogger("main");
        // The logger takes a narrow path, so the folder is converted in the ANSI code page. For
        // example, "C:\D" becomes "C:\D\log\".
        const std::string folder = ToAnsi(m_strAppDataDir.c_str()) + "\\log\\";
        logger->SetLoggerPath(0, folder.c_str());
        // A negative id from CreateLogger leaves only logger 0 pointed at the folder.
        if (mainId >= 0) logger->SetLoggerPath(mainId, folder.c_str());
        // The logger is attached only if it started; otherwise the local reference is its last,
        // and it goes at the end of the block.
        if (logger->Start()) m_pSouiApp->SetLogManager(logger);
    }
    // These lines come after the logger is set, so they can reach its files.
    if (m_strAppDataDir.IsEmpty())
        DIAG_LOGT(SOUI::LOG_LEVEL_ERROR, "No program folder: settings, logs and crash dumps are not kept");
    else if (m_bAppDataFallback)
        DIAG_LOGW(SOUI::LOG_LEVEL_ERROR, L"The local application-data folder was not found; using %ls",
                  m_strAppDataDir.c_str());

    // Created here in Init, before Run's InitDeviceManager can connect a device and post
    // connection events through it.
    m_pNotifyCenter = new SOUI::SNotifyCenter();

    SOUI::SAutoRefPtr<SOUI::STranslatorMgr> trMgr;
    trMgr.Attach(new SOUI::STranslatorMgr());
    ui->SetTranslator(trMgr);
    pugi::xml_document langDoc;
    // When the document or translator fails to load, no translator is installed.
    if (ui->LoadXmlDocment(langDoc, m_nLang == 0 ? L"cn" : L"en", L"translator")) {
        SOUI::SAutoRefPtr<SOUI::STranslator> translator;
        if (trMgr->CreateTranslator(&translator) && translator->Load(langDoc.child(L"language"))) {
            trMgr->SetLanguage(translator->name());
            trMgr->InstallTranslator(translator);
        }
    }

    pugi::xml_document msgBox;
    // Without the template, the toolkit's own message box layout stays.
    if (ui->LoadXmlDocment(msgBox, L"XML_MSGBOX", L"LAYOUT"))
        SOUI::SMessageBoxImpl::SetMsgTemplate(msgBox.child(L"SOUI"));
    // The result is ignored; without the program's menu, the default one stays.
    LoadProgramEditMenu(ui);
    SOUI::CTipWnd::SetDefaultLayout();
    return TRUE;
}

BOOL LoadProgramEditMenu(SOUI::SUiApplication* ui)
{
    pugi::xml_document menu;
    if (!ui || !ui->LoadXmlDocment(menu, L"XML_EDITMENU", L"SMENU")) return FALSE;
    pugi::xml_document& def = SOUI::SRicheditMenuDef::getSingleton().GetXmlDoc();
    // Clears the toolkit's definition before copying, so only the program's menu remains in it.
    def.reset();
    def.append_copy(menu.child(L"editmenu"));
    return TRUE;
}

int CAudioEffectApp::Run()
{
    // The result is not checked, so the window still opens when no receive thread runs.
    InitDeviceManager();

    int code = 0;
    {
        CMainDlg dlg(L"LAYOUT:XML_MAINWND");
        // Created with zero size; centring and showing follow below.
        HWND hWnd = dlg.Create(GetDesktopWindow(), WS_POPUP | WS_CLIPCHILDREN | WS_MAXIMIZEBOX, 0, 0, 0, 0, 0);
        if (!hWnd) {
            // Without a window nothing would ever end the message loop.
            DIAG_LOGA(SOUI::LOG_LEVEL_ERROR, "The main window could not be created: %lu", GetLastError());
            m_pMainDlg = nullptr;
            return 0;
        }
        ::SendMessageW(hWnd, WM_INITDIALOG, 0, 0);
        dlg.CenterWindow(hWnd);
        dlg.ShowWindow(SW_SHOWNORMAL);
        // Device notifications go to this window only while it exists, and the nullptr
        // registration after the loop clears it.
        if (m_pDeviceManager) m_pDeviceManager->RegisterDeviceNotify(hWnd);
        code = m_pSouiApp->Run(hWnd);
        // The loop may end with the window already gone, so it is destroyed only if it still
        // exists.
        if (dlg.IsWindow()) dlg.DestroyWindow();
        // dlg is a local that goes at the end of this block.
        m_pMainDlg = nullptr;
        if (m_pDeviceManager) m_pDeviceManager->RegisterDeviceNotify(nullptr);
    }
    return code;
}

void CAudioEffectApp::Uninit()
{
    // The upgrade thread goes first: nothing may send through the device link or post to the
    // notify centre while they are taken down.
    m_controller.Shutdown();
    // The device is closed while the notify centre still exists.
    if (m_pDeviceManager) m_pDeviceManager->DisconnectDevice();
    if (m_pNotifyCenter) {
        delete m_pNotifyCenter;
        m_pNotifyCenter = nullptr;
    }
    if (m_pSouiApp) {
        delete m_pSouiApp;
        m_pSouiApp = nullptr;
    }
    if (m_pDeviceManager) {
        delete m_pDeviceManager;
        m_pDeviceManager = nullptr;
    }
    // Every pointer is nulled, so a second call (the destructor's) finds nothing to delete.
    m_hInstance = nullptr;
}

void GetDeviceVidPid(int* pVid, int* pPid)
{
    if (pVid) *pVid = 0x1397;
    if (pPid) *pPid = 0x1220;
}

namespace {

// The second start: raise the running instance's window, shown normal and topmost for a moment.
void RaiseRunningInstance()
{
    HWND hWnd = FindWindowW(kHostClassName, kProgramName);
    if (!IsWindow(hWnd)) return;
    SetForegroundWindow(hWnd);
    ShowWindow(hWnd, SW_SHOWNORMAL);
    SetWindowPos(hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // Topmost for 200 ms and then back, so the window comes to the front without staying above
    // others.
    Sleep(200);
    SetWindowPos(hWnd, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

} // namespace

int VarnholdMain(HINSTANCE hInstance)
{
    // A failed Create means another instance runs. That one is raised, and this process ends
    // before OLE and GDI+ are started.
    if (!theApp.m_singleInstance.Create()) {
        RaiseRunningInstance();
        return 0;
    }
    OleInitialize(nullptr);
    Gdiplus::GdiplusStartupInput gdiplusInput;
    ULONG_PTR gdiplusToken = 0;
    Gdiplus::GdiplusStartup(&gdiplusToken, &gdiplusInput, nullptr);

    // Dumps go where the settings and logs go; without a program folder, into the temporary one.
    g_crashDump.Install(theApp.m_strAppDataDir.IsEmpty() ? nullptr : theApp.m_strAppDataDir.c_str());

    if (theApp.Init(hInstance)) {
        theApp.Run();
        theApp.m_singleInstance.Release();
    }
    // Everything of the toolkit goes while GDI+ and OLE still run, also after a failed start-up.
    theApp.Uninit();

    // GDI+ and OLE stop only after Uninit has deleted the toolkit objects.
    Gdiplus::GdiplusShutdown(gdiplusToken);
    OleUninitialize();
    return 0;
}
