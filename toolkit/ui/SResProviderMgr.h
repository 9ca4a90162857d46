#pragma once
// The resource providers of the application: the program's (searched first, newest first) and
// the toolkit's system provider. Resources are named "TYPE:NAME", without regard to case.
#include "IObjRef.h"
#include "SResProvider.h"

#include <pugixml.hpp>

#include <vector>

namespace SOUI {

class SBitmap;

class SResProviderMgr
{
public:
    SResProviderMgr();
    ~SResProviderMgr();
    SResProviderMgr(const SResProviderMgr&) = delete;
    SResProviderMgr& operator=(const SResProviderMgr&) = delete;

    // Adds a program provider (a reference is kept) and, when a definition is named, loads the
    // user-interface definition from it ("uidef:xml_init"). False when the definition is missing.
    BOOL AddResProvider(IResProvider* pResProvider, LPCWSTR pszUidef = L"uidef:xml_init");
    void RemoveResProvider(IResProvider* pResProvider);
    void SetSystemProvider(IResProvider* pResProvider);

    BOOL HasResource(const SStringW& resId);
    BOOL GetRawBuffer(const SStringW& resId, std::vector<char>& buf);
    BOOL GetRawBuffer(LPCWSTR pszType, LPCWSTR pszName, std::vector<char>& buf);
    // Parses an XML resource (UTF-8, with or without signature).
    BOOL LoadXml(pugi::xml_document& doc, const SStringW& resId);
    BOOL LoadXml(pugi::xml_document& doc, LPCWSTR pszName, LPCWSTR pszType);
    // Decodes an image resource through GDI+; null when missing or unreadable. The caller owns
    // the reference.
    SBitmap* LoadImage(const SStringW& resId);
    // "NAME" or "NAME:size": an icon of the program's modules at that size (default 32).
    HICON LoadIcon(const SStringW& iconId);

private:
    std::vector<IResProvider*> m_providers; // program providers, newest last
    IResProvider* m_pSysProvider;
};

} // namespace SOUI
