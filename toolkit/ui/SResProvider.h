#pragma once
// Resource providers: where layouts, value tables, images, translations and menus come from.
// A resource is named "TYPE:NAME"; the PE provider finds it as the custom resource type TYPE and
// name NAME of a module (Windows compares both without regard to letter case).
#include "IObjRef.h"
#include "SString.h"

#include <windows.h>

#include <vector>

namespace SOUI {

struct IResProvider : IObjRef
{
    // PE provider: wParam is the module handle. False when the provider cannot serve.
    virtual BOOL Init(WPARAM wParam, LPARAM lParam) = 0;
    virtual BOOL HasResource(LPCWSTR pszType, LPCWSTR pszName) = 0;
    // Copies the resource's bytes; false when it does not exist.
    virtual BOOL GetRawBuffer(LPCWSTR pszType, LPCWSTR pszName, std::vector<char>& buf) = 0;
    // An icon of the module at the given size (RT_GROUP_ICON), or null.
    virtual HICON LoadIcon(LPCWSTR pszName, int cx, int cy) = 0;
};

class SResProviderPE : public TObjRefImpl<IResProvider>
{
public:
    SResProviderPE();
    BOOL Init(WPARAM wParam, LPARAM lParam) override;
    BOOL HasResource(LPCWSTR pszType, LPCWSTR pszName) override;
    BOOL GetRawBuffer(LPCWSTR pszType, LPCWSTR pszName, std::vector<char>& buf) override;
    HICON LoadIcon(LPCWSTR pszName, int cx, int cy) override;
    HINSTANCE GetModule() const { return m_hModule; }

private:
    HRSRC Find(LPCWSTR pszType, LPCWSTR pszName) const;
    HINSTANCE m_hModule;
};

// Splits "TYPE:NAME" at the first colon; false when there is none.
bool SplitResId(const SStringW& resId, SStringW& type, SStringW& name);

} // namespace SOUI
