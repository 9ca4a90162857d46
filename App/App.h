#pragma once
// The application object: the one CAudioEffectApp, theApp, which every part of the application
// reaches the shared state through (toolkit application and notify centre, device manager, main
// window, settings, language, program folder, upgrade controller), and the program's start-up
// and shutdown (VarnholdMain, called by wWinMain).
#include <windows.h>

#include "AudioEffController.h"
#include "SettingsFile.h"
#include "SingleInstance.h"
#include "SString.h"

namespace SOUI {
class SApplication;
class SNotifyCenter;
class SUiApplication;
} // namespace SOUI
class CDeviceManager;
class CMainDlg;

class CAudioEffectApp
{
public:
    CAudioEffectApp();
    ~CAudioEffectApp();
    CAudioEffectApp(const CAudioEffectApp&) = delete;
    CAudioEffectApp& operator=(const CAudioEffectApp&) = delete;

    // Start-up after the single-instance test: the device-model table, DPI awareness and the
    // user interface. TRUE when the user interface can run.
    BOOL Init(HINSTANCE hInstance);
    // Toolkit, control classes, resources, logger, notify centre, translator, message box.
    BOOL InitUI();
    // Device manager, main window and message loop until the main window is gone.
    int Run();
    // Stops the upgrade thread, closes the device and deletes the toolkit objects and the device
    // manager, in that order. A second call does nothing.
    void Uninit();

    // Creates the device manager with its receive thread, hands it to the controller and
    // connects the first device found. 0 when the receive thread cannot start.
    int InitDeviceManager();
    // The device link's two notifications: a device was opened / a connection was taken down.
    static void OnConnectDevice();
    static void OnDisconnectDevice();

    // Resolves the program folder again (normally done once by the constructor).
    void InitAppDataDir();
    // "<program folder>\config.ini", empty when the program keeps no settings on disk.
    std::wstring SettingsPath() const;
    // Stores the language in the settings in memory and sets it in config.ini as the file is on
    // disk now; false when the file was not written (one that cannot be read is never replaced).
    bool SaveLanguage(int nLang);

    SOUI::SApplication* m_pSouiApp;
    SOUI::SNotifyCenter* m_pNotifyCenter;
    CSingleInstance m_singleInstance;
    CSettingsIni m_ini;
    HINSTANCE m_hInstance;
    CMainDlg* m_pMainDlg;
    CDeviceManager* m_pDeviceManager;
    SOUI::SStringW m_strAppDataDir;
    bool m_bAppDataFallback; // the program folder is not under the local application data
    int m_nLang;
    CAudioEffController m_controller;
};

// One of the start-up globals (StartupGlobals.cpp).
extern CAudioEffectApp theApp;

// The whole program after the static start-up: returns 0 on every path.
int VarnholdMain(HINSTANCE hInstance);

// Gives the edit controls the program's own context menu ("SMENU:XML_EDITMENU") when the
// program carries one; otherwise FALSE, and the toolkit's default menu stays.
BOOL LoadProgramEditMenu(SOUI::SUiApplication* ui);

// The vendor and product id of the device the program serves.
void GetDeviceVidPid(int* pVid, int* pPid);
