#pragma once
// The object interface of the toolkit: type identity (type name, kind, IsOfType chain), XML
// attributes, and the object's id and name.
//
// A class declares its identity with one of the macros below, inside its body:
//   SOUI_CLASS_NAME_DECL(SWindow, L"window", SOUI::OT_WINDOW)        root of a chain
//   SOUI_CLASS_NAME(SButton, SWindow, L"button")                      kind of the base
//   SOUI_CLASS_NAME_EX(SSkinFoo, SSkinBar, L"foo", SOUI::OT_SKIN)     explicit kind
// They give StaticTypeName / StaticBaseTypeName / StaticObjectKind (class level, used by the
// factories) and GetTypeName / GetObjectKind / IsOfType (object level). IsOfType compares exactly
// (case-sensitive) with the class's own name, then asks the base; a root ends the chain.
#include <windows.h>

#include <pugixml.hpp>

#include "SString.h"

namespace SOUI {

// Object kinds; factories are registered under (lower-case type name, kind).
enum SObjectKind
{
    OT_EVENT = -1,
    OT_NULL = 0,
    OT_WINDOW = 1, // controls
    OT_SKIN = 2,
    OT_LAYOUT = 3,
    OT_LAYOUTPARAM = 4,
};

// Exact, case-sensitive comparison of type names; a null name matches nothing.
inline bool IsSameTypeName(LPCWSTR a, LPCWSTR b) { return a && b && wcscmp(a, b) == 0; }

struct IObject
{
    virtual ~IObject() {}

    virtual BOOL IsOfType(LPCWSTR pszType) const = 0;
    virtual LPCWSTR GetTypeName() const = 0;
    virtual int GetObjectKind() const = 0;

    // Attributes. InitFromXml hands every attribute of the node to ApplyAttribute (loading flag
    // set), then calls OnInitFinished. ApplyAttribute answers S_OK/S_FALSE or a positive code when
    // it took the attribute, E_NOTIMPL when it does not know it (the default).
    virtual BOOL InitFromXml(pugi::xml_node xmlNode);
    virtual HRESULT ApplyAttribute(const SStringW& strName, const SStringW& strValue, BOOL bLoading);
    virtual BOOL GetAttribute(const SStringW& strName, SStringW& strValue) const;
    virtual void OnInitFinished(pugi::xml_node xmlNode);

    // Id and name of the object (0 and null unless a class keeps them).
    virtual int GetObjectId() const { return 0; }
    virtual LPCWSTR GetObjectName() const { return nullptr; }
    virtual void SetObjectId(int nId) {}
    virtual void SetObjectName(LPCWSTR pszName) {}
};

// The type-testing cast: the object when its IsOfType accepts T's type name, else null.
template <class T> T* sobj_cast(IObject* pObj)
{
    return (pObj && pObj->IsOfType(T::StaticTypeName())) ? static_cast<T*>(pObj) : nullptr;
}
template <class T> const T* sobj_cast(const IObject* pObj)
{
    return (pObj && pObj->IsOfType(T::StaticTypeName())) ? static_cast<const T*>(pObj) : nullptr;
}

} // namespace SOUI

#define SOUI_CLASS_NAME_DECL(theclass, classname, kind)                                                 \
public:                                                                                                \
    static LPCWSTR StaticTypeName() { return classname; }                                              \
    static LPCWSTR StaticBaseTypeName() { return nullptr; }                                            \
    static int StaticObjectKind() { return kind; }                                                     \
    LPCWSTR GetTypeName() const override { return StaticTypeName(); }                                  \
    int GetObjectKind() const override { return StaticObjectKind(); }                                  \
    BOOL IsOfType(LPCWSTR pszType) const override { return SOUI::IsSameTypeName(pszType, StaticTypeName()); }

#define SOUI_CLASS_NAME_EX(theclass, baseclass, classname, kind)                                       \
public:                                                                                                \
    static LPCWSTR StaticTypeName() { return classname; }                                              \
    static LPCWSTR StaticBaseTypeName() { return baseclass::StaticTypeName(); }                        \
    static int StaticObjectKind() { return kind; }                                                     \
    LPCWSTR GetTypeName() const override { return StaticTypeName(); }                                  \
    int GetObjectKind() const override { return StaticObjectKind(); }                                  \
    BOOL IsOfType(LPCWSTR pszType) const override                                                      \
    {                                                                                                  \
        if (SOUI::IsSameTypeName(pszType, StaticTypeName())) return TRUE;                              \
        return baseclass::IsOfType(pszType);                                                           \
    }

#define SOUI_CLASS_NAME(theclass, baseclass, classname)                                                \
    SOUI_CLASS_NAME_EX(theclass, baseclass, classname, baseclass::StaticObjectKind())
