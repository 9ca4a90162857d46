/*
 * Wraps a PE resource provider and answers from two maps first. A hidden key makes HasResource and
 * GetRawBuffer fail. A replaced key returns its stored bytes. Any other key goes to the wrapped
 * provider. Keys are "TYPE:NAME", upper-cased.
 */
#include "TestResProvider.h"

#include <cwctype>

CTestResProvider::CTestResProvider()
{
    m_pe.Attach(new SOUI::SResProviderPE());
}

std::wstring CTestResProvider::Key(const wchar_t* resId)
{
    std::wstring key = resId ? resId : L"";
    for (wchar_t& c : key) c = static_cast<wchar_t>(towupper(c));
    return key;
}

std::wstring CTestResProvider::Key(LPCWSTR pszType, LPCWSTR pszName)
{
    // For example, type "smenu" with name "xml_editmenu" becomes "SMENU:XML_EDITMENU", the same
    // key Replace builds from that text.
    return Key((std::wstring(pszType ? pszType : L"") + L":" + (pszName ? pszName : L"")).c_str());
}

void CTestResProvider::Hide(const wchar_t* resId)
{
    m_hidden[Key(resId)] = true;
}

void CTestResProvider::Replace(const wchar_t* resId, const char* utf8Xml)
{
    // Replacing un-hides the key, but a later Hide wins again because both lookups check the
    // hidden map first.
    m_hidden.erase(Key(resId));
    m_replaced[Key(resId)] = utf8Xml ? utf8Xml : "";
}

void CTestResProvider::Reset()
{
    m_hidden.clear();
    m_replaced.clear();
}

BOOL CTestResProvider::Init(WPARAM wParam, LPARAM lParam)
{
    return m_pe->Init(wParam, lParam);
}

BOOL CTestResProvider::HasResource(LPCWSTR pszType, LPCWSTR pszName)
{
    const std::wstring key = Key(pszType, pszName);
    if (m_hidden.count(key)) return FALSE;
    return m_replaced.count(key) || m_pe->HasResource(pszType, pszName);
}

BOOL CTestResProvider::GetRawBuffer(LPCWSTR pszType, LPCWSTR pszName, std::vector<char>& buf)
{
    const std::wstring key = Key(pszType, pszName);
    if (m_hidden.count(key)) return FALSE;
    auto it = m_replaced.find(key);
    if (it != m_replaced.end()) {
        buf.assign(it->second.begin(), it->second.end());
        return TRUE;
    }
    return m_pe->GetRawBuffer(pszType, pszName, buf);
}

HICON CTestResProvider::LoadIcon(LPCWSTR pszName, int cx, int cy)
{
    return m_pe->LoadIcon(pszName, cx, cy);
}
