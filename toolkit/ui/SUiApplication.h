#pragma once
// The visual half of the toolkit's application object (SApplication): resource providers with
// the user-interface definition, system resources, named ids, the translator manager, the
// host window class and the message loop. SObjectDefaultRegister registers the toolkit's own
// window and skin classes and creates this part; GDI+ is started for the part's life.
//
//   SApplication* app = new SApplication(renderFactory, hInst, L"HostClass", SObjectDefaultRegister());
//   SUiApplication* ui = SUiApplication::getSingletonPtr();
//   ui->LoadSystemNamedResource(sysProvider); ui->GetResProviderMgr()->AddResProvider(p, L"uidef:xml_init");
#include "ISystemObjectRegister.h"
#include "SApplication.h"
#include "SNamedID.h"
#include "SObjectFactoryMgr.h"
#include "SResProviderMgr.h"
#include "STranslatorMgr.h"

#include <pugixml.hpp>

namespace SOUI {

class SWindow;

class SUiApplication : public IAppUiPart
{
public:
    // Registers the application's host window class.
    explicit SUiApplication(SApplication* pApp);
    ~SUiApplication() override;

    static SUiApplication* getSingletonPtr();
    // The resource manager of the living application (an empty one when none lives).
    static SResProviderMgr& GetResMgr();
    // The translation of a text in a context through the installed translator manager.
    static SStringW Tr(const SStringW& src, const SStringW& ctx);

    SApplication* GetApp() const { return m_pApp; }
    HINSTANCE GetModule() const { return m_hInst; }
    LPCWSTR GetHostClassName() const { return m_strHostClass; }
    SResProviderMgr* GetResProviderMgr() { return &m_resMgr; }

    // Loads the toolkit's own resources ("XML" SYS_XML_SKIN, SYS_XML_EDITMENU, SYS_XML_MSGBOX and
    // their "PNG" images) from the provider, which is kept as the fallback for "TYPE:NAME" look-ups.
    BOOL LoadSystemNamedResource(IResProvider* pResProvider);
    void InitXmlNamedID(const SNamedIdEntry* pTable, int nCount, BOOL bSorted);
    BOOL LoadXmlDocment(pugi::xml_document& doc, LPCWSTR pszName, LPCWSTR pszType);
    BOOL LoadXmlDocment(pugi::xml_document& doc, const SStringW& resId);

    void SetTranslator(STranslatorMgr* pTrMgr);
    STranslatorMgr* GetTranslator() const { return m_pTrMgr; }

    // A window of a registered class by its tag, with the class defaults of the definition
    // applied; null for an unknown tag. The caller owns the reference.
    SWindow* CreateWindowByName(LPCWSTR pszTag) const;

    // Runs the message loop until WM_QUIT or until hMainWnd is destroyed; returns the exit code
    // (the main window of type "appMain" quits with 1 when it is destroyed).
    int Run(HWND hMainWnd) override;

private:
    SApplication* m_pApp;
    HINSTANCE m_hInst;
    SStringW m_strHostClass;
    ULONG_PTR m_gdiplusToken;
    SResProviderMgr m_resMgr;
    STranslatorMgr* m_pTrMgr;
};

// The toolkit's default class registration: its window classes (window, text, caption, button,
// imgbtn, img, check, radio, progress, sliderbar, tabctrl, page, div, richedit, edit, combobox,
// listview) and skin classes (imglist, imgframe, colorrect, scrollbar); it creates the visual
// half of the application.
struct SObjectDefaultRegister : ISystemObjectRegister
{
    void RegisterObjects(SObjectFactoryMgr* pFactoryMgr) const override;
    IAppUiPart* CreateUiPart(SApplication* pApp) const override { return new SUiApplication(pApp); }
};

} // namespace SOUI
