#pragma once
// Object factories: one per creatable class, registered with SObjectFactoryMgr under the key
// SObjectInfo (lower-case type name, object kind).
#include "IObject.h"

namespace SOUI {

// The key of a registered factory. Names compare exactly; factories store them in lower case and
// lookups lower-case the name they are given.
struct SObjectInfo
{
    SStringW mName;
    int mType;

    SObjectInfo(LPCWSTR name = nullptr, int type = OT_NULL) : mName(name), mType(type) {}
    SObjectInfo(const SStringW& name, int type) : mName(name), mType(type) {}

    bool IsValid() const { return !mName.IsEmpty(); }
    bool operator==(const SObjectInfo& o) const { return mType == o.mType && mName == o.mName; }
    bool operator!=(const SObjectInfo& o) const { return !(*this == o); }
    bool operator<(const SObjectInfo& o) const { return mType != o.mType ? mType < o.mType : mName < o.mName; }
};

class SObjectFactory
{
public:
    virtual ~SObjectFactory() {}
    // A new object of the class, owned by the caller.
    virtual IObject* MakeObject() const = 0;
    // The type name of the class's base (a static text), or null at the root of a chain.
    virtual LPCWSTR BaseTypeName() const = 0;
    // The registration key: the class's type name in lower case and its kind.
    virtual SObjectInfo DescribeObject() const = 0;
    // A heap copy of this factory, owned by the caller.
    virtual SObjectFactory* CopyFactory() const = 0;
};

// The factory of class T (T declares its identity with a SOUI_CLASS_NAME macro).
template <class T> class TplSObjectFactory : public SObjectFactory
{
public:
    IObject* MakeObject() const override { return new T; }
    LPCWSTR BaseTypeName() const override { return T::StaticBaseTypeName(); }
    SObjectInfo DescribeObject() const override
    {
        SStringW name(T::StaticTypeName());
        name.MakeLower();
        return SObjectInfo(name, T::StaticObjectKind());
    }
    SObjectFactory* CopyFactory() const override { return new TplSObjectFactory<T>(); }
};

} // namespace SOUI
