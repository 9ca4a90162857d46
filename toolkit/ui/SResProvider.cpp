/*
 * Maps "TYPE:NAME" identifiers to Win32 resources. SplitResId parses the identifier, and
 * SResProviderPE looks up, copies or loads resources of the module handle given to Init. Every
 * lookup goes through Find, which returns null until Init has stored a non-null module.
 */
#include "SResProvider.h"

namespace SOUI {

// Splits at the first colon, so "a:b:c" gives type "a" and name "b:c". A missing or leading colon
// fails, and " xml : main " gives "xml" and "main" after trimming.
bool SplitResId(const SStringW& resId, SStringW& type, SStringW& name)
{
    int colon = resId.Find(L':');
    if (colon <= 0) return false;
    type = resId.Left(colon);
    name = resId.Mid(colon + 1);
    type.Trim();
    name.Trim();
    return !type.IsEmpty() && !name.IsEmpty();
}

SResProviderPE::SResProviderPE() : m_hModule(nullptr) {}

BOOL SResProviderPE::Init(WPARAM wParam, LPARAM)
{
    m_hModule = reinterpret_cast<HINSTANCE>(wParam);
    return m_hModule != nullptr;
}

HRSRC SResProviderPE::Find(LPCWSTR pszType, LPCWSTR pszName) const
{
    if (!m_hModule || !pszType || !pszName || !*pszType || !*pszName) return nullptr;
    // FindResourceW upper-cases string names and types itself.
    return FindResourceW(m_hModule, pszName, pszType);
}

BOOL SResProviderPE::HasResource(LPCWSTR pszType, LPCWSTR pszName)
{
    return Find(pszType, pszName) != nullptr;
}

BOOL SResProviderPE::GetRawBuffer(LPCWSTR pszType, LPCWSTR pszName, std::vector<char>& buf)
{
    HRSRC hRes = Find(pszType, pszName);
    if (!hRes) return FALSE;
    DWORD size = SizeofResource(m_hModule, hRes);
    HGLOBAL hData = LoadResource(m_hModule, hRes);
    const void* p = hData ? LockResource(hData) : nullptr;
    // A zero-size resource may lock to null. That case still succeeds with an empty buffer,
    // because assign over an empty range copies nothing.
    if (!p && size) return FALSE;
    buf.assign(static_cast<const char*>(p), static_cast<const char*>(p) + size);
    return TRUE;
}

HICON SResProviderPE::LoadIcon(LPCWSTR pszName, int cx, int cy)
{
    if (!m_hModule || !pszName) return nullptr;
    return (HICON)LoadImageW(m_hModule, pszName, IMAGE_ICON, cx, cy, 0);
}

} // namespace SOUI
