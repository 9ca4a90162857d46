/*
 * Implements the visual application part: it starts GDI+, registers the host window class and
 * links the shared SUiDef to the application's factories, then tears these down in order. The
 * living instance is reached through g_pUiApp, which the static GetResMgr and Tr read; they fall
 * back to an empty manager or the unchanged text when none lives. The part also registers the
 * toolkit's default classes and loads the system skins, message box and edit menu templates. It
 * creates windows by tag with their default attributes and runs the message loop.
 */
#include "SUiApplication.h"
#include "CSimpleWnd.h"
#include "SButton.h"
#include "SCheckBox.h"
#include "SFontPool.h"
#include "SMessageBox.h"
#include "SProgress.h"
#include "SSkin.h"
#include "SStatic.h"
#include "STabCtrl.h"
#include "SUiDef.h"
#include "SUiControls.h"

#include <objidl.h>
#include <gdiplus.h>

namespace SOUI {

namespace {
// Set by the constructor and cleared by the destructor; a second instance would overwrite it.
SUiApplication* g_pUiApp = nullptr;
}

// A null instance falls back to the executable's module handle, and a null or empty class name
// falls back to "SOUIHOST".
SUiApplication::SUiApplication(SApplication* pApp)
    : m_pApp(pApp), m_hInst(pApp->GetInstance() ? pApp->GetInstance() : GetModuleHandleW(nullptr)),
      m_strHostClass(pApp->GetHostClassName() && *pApp->GetHostClassName() ? pApp->GetHostClassName() : L"SOUIHOST"),
      m_gdiplusToken(0), m_pTrMgr(nullptr)
{
    Gdiplus::GdiplusStartupInput input;
    // GDI+ is started before anything that could create GDI+ objects; the token is needed by
    // GdiplusShutdown.
    Gdiplus::GdiplusStartup(&m_gdiplusToken, &input, nullptr);
    g_pUiApp = this;
    CSimpleWnd::RegisterSimpleWndClass(m_hInst, m_strHostClass);
    // SUiDef is a process-wide singleton and needs the factories to create skins and find base
    // types.
    SUiDef::Instance().SetFactoryMgr(pApp);
}

SUiApplication::~SUiApplication()
{
    // Everything that holds GDI+ objects goes before GDI+ itself.
    SMessageBoxImpl::ResetTemplate();
    SUiDef::Instance().Clear();
    SUiDef::Instance().SetFactoryMgr(nullptr);
    SFontPool::Instance().Clear();
    // Once the manager's reference is released and the global is cleared, Tr returns texts
    // unchanged.
    if (m_pTrMgr) m_pTrMgr->Release();
    m_pTrMgr = nullptr;
    g_pUiApp = nullptr;
    UnregisterClassW(m_strHostClass, m_hInst);
    Gdiplus::GdiplusShutdown(m_gdiplusToken);
}

SUiApplication* SUiApplication::getSingletonPtr()
{
    return g_pUiApp;
}

SResProviderMgr& SUiApplication::GetResMgr()
{
    // A function-local empty manager gives callers a reference even when no application lives.
    static SResProviderMgr s_empty;
    return g_pUiApp ? g_pUiApp->m_resMgr : s_empty;
}

SStringW SUiApplication::Tr(const SStringW& src, const SStringW& ctx)
{
    if (!g_pUiApp || !g_pUiApp->m_pTrMgr) return src;
    return g_pUiApp->m_pTrMgr->Tr(src, ctx);
}

void SObjectDefaultRegister::RegisterObjects(SObjectFactoryMgr* m) const
{
    m->TplRegisterFactory<SWindow>();
    m->TplRegisterFactory<SStatic>();
    m->TplRegisterFactory<SCaption>();
    m->TplRegisterFactory<SButton>();
    m->TplRegisterFactory<SImageButton>();
    m->TplRegisterFactory<SImageWnd>();
    m->TplRegisterFactory<SCheckBox>();
    m->TplRegisterFactory<SRadioBox>();
    m->TplRegisterFactory<SProgress>();
    m->TplRegisterFactory<SSliderBar>();
    m->TplRegisterFactory<STabCtrl>();
    m->TplRegisterFactory<STabPage>();
    RegisterUiControls(*m);
    m->TplRegisterFactory<SSkinImgList>();
    m->TplRegisterFactory<SSkinImgFrame>();
    m->TplRegisterFactory<SSkinColorRect>();
    m->TplRegisterFactory<SSkinScrollbar>();
}

BOOL SUiApplication::LoadSystemNamedResource(IResProvider* pResProvider)
{
    if (!pResProvider) return FALSE;
    // The provider becomes the system fallback even when some of the documents below fail to load.
    m_resMgr.SetSystemProvider(pResProvider);
    BOOL ok = TRUE;
    pugi::xml_document doc;
    std::vector<char> buf;
    // Each of the three documents loads on its own; a failure only makes the result FALSE, and the
    // others still apply.
    if (pResProvider->GetRawBuffer(L"XML", L"SYS_XML_SKIN", buf) &&
        doc.load_buffer(buf.data(), buf.size(), pugi::parse_default, pugi::encoding_utf8))
        SUiDef::Instance().LoadSystemSkins(doc.child(L"skin"));
    else
        ok = FALSE;
    pugi::xml_document box;
    if (pResProvider->GetRawBuffer(L"XML", L"SYS_XML_MSGBOX", buf) &&
        box.load_buffer(buf.data(), buf.size(), pugi::parse_default, pugi::encoding_utf8))
        SMessageBoxImpl::SetDefaultTemplate(box.child(L"SOUI"));
    else
        ok = FALSE;
    pugi::xml_document menu;
    if (pResProvider->GetRawBuffer(L"XML", L"SYS_XML_EDITMENU", buf) &&
        menu.load_buffer(buf.data(), buf.size(), pugi::parse_default, pugi::encoding_utf8))
    {
        // The shared edit-menu document is emptied first, so loading again replaces the menu
        // instead of adding a second one.
        SRicheditMenuDef::getSingleton().GetXmlDoc().reset();
        SRicheditMenuDef::getSingleton().GetXmlDoc().append_copy(menu.child(L"editmenu"));
    }
    else
        ok = FALSE;
    return ok;
}

void SUiApplication::InitXmlNamedID(const SNamedIdEntry* pTable, int nCount, BOOL bSorted)
{
    SNamedID::Instance().Init(pTable, nCount, bSorted);
}

BOOL SUiApplication::LoadXmlDocment(pugi::xml_document& doc, LPCWSTR pszName, LPCWSTR pszType)
{
    return m_resMgr.LoadXml(doc, pszName, pszType);
}

BOOL SUiApplication::LoadXmlDocment(pugi::xml_document& doc, const SStringW& resId)
{
    return m_resMgr.LoadXml(doc, resId);
}

void SUiApplication::SetTranslator(STranslatorMgr* pTrMgr)
{
    // Calling AddRef before Release keeps the count above zero when the same manager is set again.
    if (pTrMgr) pTrMgr->AddRef();
    if (m_pTrMgr) m_pTrMgr->Release();
    m_pTrMgr = pTrMgr;
}

SWindow* SUiApplication::CreateWindowByName(LPCWSTR pszTag) const
{
    IObject* obj = m_pApp->CreateObject(SObjectInfo(pszTag, OT_WINDOW));
    SWindow* wnd = sobj_cast<SWindow>(obj);
    // A tag whose class is not a window is discarded and treated like an unknown tag.
    if (!wnd)
    {
        delete obj;
        return nullptr;
    }
    // Class defaults of the definition: the type's own entry, else its nearest base's.
    pugi::xml_node defs = SUiDef::Instance().GetObjDefAttr(wnd->GetTypeName());
    for (pugi::xml_attribute a = defs.first_attribute(); a; a = a.next_attribute())
        wnd->ApplyAttribute(a.name(), a.value(), TRUE);
    return wnd;
}

int SUiApplication::Run(HWND hMainWnd)
{
    MSG msg = {};
    int code = 0;
    for (;;)
    {
        // This is checked before each blocking wait, so a main window destroyed while handling a
        // message ends the loop on the next pass.
        if (hMainWnd && !::IsWindow(hMainWnd))
        {
            // The main window is gone: take the quit it may have posted.
            if (PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) code = (int)msg.wParam;
            break;
        }
        BOOL r = GetMessageW(&msg, nullptr, 0, 0);
        if (r == 0)
        {
            code = (int)msg.wParam;
            break;
        }
        // GetMessageW returns -1 on error; the loop then ends with the code still 0.
        if (r < 0) break;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    // When the loop ended on WM_QUIT or an error while the main window still exists, the window is
    // destroyed here.
    if (hMainWnd && ::IsWindow(hMainWnd)) ::DestroyWindow(hMainWnd);
    return code;
}

} // namespace SOUI
