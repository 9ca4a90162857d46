#pragma once
// The test program's resources with two test levers: a resource can be hidden (as if the program
// did not carry it) or replaced by an XML text.
#include "SResProvider.h"

#include <map>
#include <string>

class CTestResProvider : public SOUI::TObjRefImpl<SOUI::IResProvider>
{
public:
    CTestResProvider();

    // "TYPE:NAME", compared without regard to case.
    void Hide(const wchar_t* resId);
    void Replace(const wchar_t* resId, const char* utf8Xml);
    void Reset();

    BOOL Init(WPARAM wParam, LPARAM lParam) override;
    BOOL HasResource(LPCWSTR pszType, LPCWSTR pszName) override;
    BOOL GetRawBuffer(LPCWSTR pszType, LPCWSTR pszName, std::vector<char>& buf) override;
    HICON LoadIcon(LPCWSTR pszName, int cx, int cy) override;

private:
    static std::wstring Key(LPCWSTR pszType, LPCWSTR pszName);
    static std::wstring Key(const wchar_t* resId);

    SOUI::SAutoRefPtr<SOUI::SResProviderPE> m_pe;
    std::map<std::wstring, std::string> m_replaced; // upper-case "TYPE:NAME" -> bytes
    std::map<std::wstring, bool> m_hidden;
};
