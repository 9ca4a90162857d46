/*
 * Keeps one owned copy of each registered factory in a map keyed by (lower-case name, kind), with
 * every map access under one mutex. Registration takes the key from the factory's own
 * DescribeObject. Every lookup first lower-cases the caller's name through LowerKey, so it matches
 * the lower-case key the template factory stores. CreateObject copies the matching factory under
 * the lock and builds the object only after releasing it.
 */
#include "SObjectFactoryMgr.h"

namespace SOUI {

SObjectFactoryMgr::SObjectFactoryMgr() = default;
SObjectFactoryMgr::~SObjectFactoryMgr() = default;

SObjectInfo SObjectFactoryMgr::LowerKey(const SObjectInfo& info)
{
    SObjectInfo key(info);
    key.mName.MakeLower();
    return key;
}

bool SObjectFactoryMgr::RegisterFactory(const SObjectFactory& factory, bool bReplace)
{
    // The key is used exactly as the factory describes it, without LowerKey, so it depends on
    // DescribeObject already being lower-case. A key with an empty name is refused before the lock
    // is taken.
    SObjectInfo key = factory.DescribeObject();
    if (!key.IsValid()) return false;
    std::lock_guard<std::mutex> guard(m_lock);
    auto it = m_factories.find(key);
    if (it != m_factories.end() && !bReplace) return false;
    std::unique_ptr<SObjectFactory> copy(factory.CopyFactory());
    if (!copy) return false;
    // operator[] inserts a new entry or overwrites an existing one when bReplace allowed it.
    // Overwriting destroys the previous owned copy.
    m_factories[key] = std::move(copy); // a replaced copy is deleted here
    return true;
}

bool SObjectFactoryMgr::UnregisterFactory(const SObjectInfo& info)
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_factories.erase(LowerKey(info)) != 0;
}

size_t SObjectFactoryMgr::GetFactoryCount() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_factories.size();
}

bool SObjectFactoryMgr::HasFactory(const SObjectInfo& info) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_factories.count(LowerKey(info)) != 0;
}

IObject* SObjectFactoryMgr::CreateObject(const SObjectInfo& info) const
{
    std::unique_ptr<SObjectFactory> factory;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        auto it = m_factories.find(LowerKey(info));
        if (it == m_factories.end()) return nullptr;
        // std::mutex is not recursive, so the lock must be released before MakeObject can run code
        // that re-enters the registry. The private copy also outlives an UnregisterFactory of the
        // same key made meanwhile.
        factory.reset(it->second->CopyFactory()); // a constructor may register or look up in turn
    }
    return factory ? factory->MakeObject() : nullptr;
}

SObjectInfo SObjectFactoryMgr::BaseObjectInfo(const SObjectInfo& info) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    auto it = m_factories.find(LowerKey(info));
    if (it == m_factories.end()) return SObjectInfo();
    // The base key keeps the caller's kind. At a root, BaseTypeName gives null, which builds an
    // empty name and so an invalid key, the same answer as an unknown type.
    SObjectInfo base(it->second->BaseTypeName(), info.mType);
    base.mName.MakeLower();
    return base;
}

} // namespace SOUI
