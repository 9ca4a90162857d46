/*
 * Keeps reference-counted resource providers and answers resource requests by asking them in turn.
 * Program providers are asked newest first for buffers and icons, and the single system provider
 * is the last fallback. Identifier strings are split by SplitResId before the lookup, and LoadXml
 * and LoadImage build on GetRawBuffer. Each provider added or set holds one reference, dropped on
 * removal, replacement or destruction.
 */
#include "SResProviderMgr.h"
#include "SAttrParse.h"
#include "SBitmap.h"
#include "SUiDef.h"

#include <algorithm>

namespace SOUI {

SResProviderMgr::SResProviderMgr() : m_pSysProvider(nullptr) {}

SResProviderMgr::~SResProviderMgr()
{
    for (IResProvider* p : m_providers) p->Release();
    if (m_pSysProvider) m_pSysProvider->Release();
}

// The reference is kept and the provider stays registered even when the definition fails to load.
// A null or empty definition name skips loading. The definition is read through this manager, so
// any registered provider, the new one included, can supply it.
BOOL SResProviderMgr::AddResProvider(IResProvider* pResProvider, LPCWSTR pszUidef)
{
    if (!pResProvider) return FALSE;
    pResProvider->AddRef();
    m_providers.push_back(pResProvider);
    if (!pszUidef || !*pszUidef) return TRUE;
    pugi::xml_document doc;
    if (!LoadXml(doc, pszUidef)) return FALSE;
    return SUiDef::Instance().LoadUiDef(doc.child(L"UIDEF"), *this);
}

void SResProviderMgr::RemoveResProvider(IResProvider* pResProvider)
{
    auto it = std::find(m_providers.begin(), m_providers.end(), pResProvider);
    if (it == m_providers.end()) return;
    m_providers.erase(it);
    pResProvider->Release();
}

// AddRef before Release keeps the provider alive when the same one is set again.
void SResProviderMgr::SetSystemProvider(IResProvider* pResProvider)
{
    if (pResProvider) pResProvider->AddRef();
    if (m_pSysProvider) m_pSysProvider->Release();
    m_pSysProvider = pResProvider;
}

BOOL SResProviderMgr::GetRawBuffer(LPCWSTR pszType, LPCWSTR pszName, std::vector<char>& buf)
{
    // Reverse order lets a later provider override a resource of the same name in an earlier one;
    // the first success wins.
    for (auto it = m_providers.rbegin(); it != m_providers.rend(); ++it)
        if ((*it)->GetRawBuffer(pszType, pszName, buf)) return TRUE;
    return m_pSysProvider && m_pSysProvider->GetRawBuffer(pszType, pszName, buf);
}

BOOL SResProviderMgr::GetRawBuffer(const SStringW& resId, std::vector<char>& buf)
{
    SStringW type, name;
    if (!SplitResId(resId, type, name)) return FALSE;
    return GetRawBuffer(type, name, buf);
}

// Unlike GetRawBuffer, this walks oldest first. Only a yes or no is returned, so the order does
// not change the result.
BOOL SResProviderMgr::HasResource(const SStringW& resId)
{
    SStringW type, name;
    if (!SplitResId(resId, type, name)) return FALSE;
    for (IResProvider* p : m_providers)
        if (p->HasResource(type, name)) return TRUE;
    return m_pSysProvider && m_pSysProvider->HasResource(type, name);
}

BOOL SResProviderMgr::LoadXml(pugi::xml_document& doc, LPCWSTR pszName, LPCWSTR pszType)
{
    std::vector<char> buf;
    // An empty resource counts as a failure rather than an empty document.
    if (!GetRawBuffer(pszType, pszName, buf) || buf.empty()) return FALSE;
    pugi::xml_parse_result r = doc.load_buffer(buf.data(), buf.size(), pugi::parse_default, pugi::encoding_utf8);
    return r ? TRUE : FALSE;
}

BOOL SResProviderMgr::LoadXml(pugi::xml_document& doc, const SStringW& resId)
{
    SStringW type, name;
    if (!SplitResId(resId, type, name)) return FALSE;
    return LoadXml(doc, name, type);
}

SBitmap* SResProviderMgr::LoadImage(const SStringW& resId)
{
    std::vector<char> buf;
    if (!GetRawBuffer(resId, buf) || buf.empty()) return nullptr;
    return SBitmap::FromMemory(buf.data(), buf.size());
}

// Splits at the last colon. "app:48" asks for a 48-pixel icon named "app". "app" and ":48" keep
// the whole string as the name at size 32, and a size that parses to zero or less also falls back
// to 32.
HICON SResProviderMgr::LoadIcon(const SStringW& iconId)
{
    SStringW name = iconId;
    int size = 32;
    int colon = iconId.ReverseFind(L':');
    if (colon > 0)
    {
        name = iconId.Left(colon);
        size = SAttrParse::Int(iconId.Mid(colon + 1));
        if (size <= 0) size = 32;
    }
    for (auto it = m_providers.rbegin(); it != m_providers.rend(); ++it)
        if (HICON h = (*it)->LoadIcon(name, size, size)) return h;
    return m_pSysProvider ? m_pSysProvider->LoadIcon(name, size, size) : nullptr;
}

} // namespace SOUI
