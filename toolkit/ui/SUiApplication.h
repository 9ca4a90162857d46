#pragma once
// The visual services of the toolkit's application object: factories of the toolkit's own
// window and skin classes, resource providers with the user-interface definition, system
// resources, named ids, the translator manager, the message-box template, the host window class
// and the message loop. GDI+ is started for the object's life.
#include "SNamedID.h"
#include "SObjectFactoryMgr.h"
#include "SResProviderMgr.h"
#include "STranslatorMgr.h"

#include <pugixml.hpp>

namespace SOUI {

class SWindow;

class SUiApplication : public SObjectFactoryMgr
{
public:
    // Registers the host window class (no class name: "SOUIHOST") and the toolkit's classes.
    SUiApplication(HINSTANCE hInst, LPCWSTR pszHostClassName = nullptr);
    ~SUiApplication() override;

    static SUiApplication* getSingletonPtr();
    // The resource manager of the living application (an empty one when none lives).
    static SResProviderMgr& GetResMgr();
    // The translation of a text in a context through the installed translator manager.
    static SStringW Tr(const SStringW& src, const SStringW& ctx);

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
    int Run(HWND hMainWnd);

private:
    void RegisterToolkitClasses();

    HINSTANCE m_hInst;
    SStringW m_strHostClass;
    ULONG_PTR m_gdiplusToken;
    SResProviderMgr m_resMgr;
    STranslatorMgr* m_pTrMgr;
};

} // namespace SOUI
