#pragma once
// The factory registry: owns one copy of every registered factory and creates objects by name.
#include <map>
#include <memory>
#include <mutex>

#include "SObjectFactory.h"

namespace SOUI {

class SObjectFactoryMgr
{
public:
    SObjectFactoryMgr();
    virtual ~SObjectFactoryMgr();
    SObjectFactoryMgr(const SObjectFactoryMgr&) = delete;
    SObjectFactoryMgr& operator=(const SObjectFactoryMgr&) = delete;

    // Stores a copy of the factory under its DescribeObject key. When the key is taken already the
    // first registration stays and the answer is false, unless bReplace asks to replace it.
    virtual bool RegisterFactory(const SObjectFactory& factory, bool bReplace = false);
    template <class T> bool TplRegisterFactory(bool bReplace = false)
    {
        return RegisterFactory(TplSObjectFactory<T>(), bReplace);
    }
    bool UnregisterFactory(const SObjectInfo& info);
    size_t GetFactoryCount() const;

    // Lookups lower-case the name first, so "CloseBtn" finds "closebtn".
    bool HasFactory(const SObjectInfo& info) const;
    // A new object made by the registered factory, or null when none is registered.
    virtual IObject* CreateObject(const SObjectInfo& info) const;
    // The key of the base type of a registered type (same kind), invalid when unknown or at a root.
    SObjectInfo BaseObjectInfo(const SObjectInfo& info) const;

    template <class T> T* CreateObjectT(LPCWSTR name) const
    {
        IObject* obj = CreateObject(SObjectInfo(name, T::StaticObjectKind()));
        return static_cast<T*>(obj);
    }

private:
    static SObjectInfo LowerKey(const SObjectInfo& info);

    mutable std::mutex m_lock; // registration happens on the UI thread; the lock keeps lookups sound anyway
    std::map<SObjectInfo, std::unique_ptr<SObjectFactory>> m_factories;
};

} // namespace SOUI
