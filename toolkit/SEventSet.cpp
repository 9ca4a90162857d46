/*
 * Keeps a map from event id to a name and shared slot copies, all under one mutex. Subscribe
 * stores a Clone unless an Equal slot is already kept. FireEvent copies the id's slot list under
 * the lock, then calls the slots outside it, newest first, and checks under the lock before each
 * call that the slot is still kept. A subscriber may therefore change the set or fire again
 * without deadlock. Unregistering moves entries into a local map, so slot destructors run after
 * the unlock.
 */
#include "SEventSet.h"

namespace SOUI {

SEventSet::SEventSet() : m_bMuted(false) {}
SEventSet::~SEventSet() = default;

bool SEventSet::RegisterEvent(int nEventId, LPCWSTR pszName)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_events.count(nEventId)) return false;
    m_events[nEventId].name = pszName;
    return true;
}

bool SEventSet::UnregisterEvent(int nEventId)
{
    std::map<int, Registration> gone; // slots are freed outside the lock
    std::lock_guard<std::mutex> guard(m_lock);
    auto it = m_events.find(nEventId);
    if (it == m_events.end()) return false;
    gone.insert(m_events.extract(it));
    return true;
}

void SEventSet::UnregisterAllEvents()
{
    std::map<int, Registration> gone;
    std::lock_guard<std::mutex> guard(m_lock);
    // The swap leaves the set with no ids; the mute flag keeps its value.
    gone.swap(m_events);
}

bool SEventSet::IsEventRegistered(int nEventId) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_events.count(nEventId) != 0;
}

SStringW SEventSet::GetEventName(int nEventId) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    auto it = m_events.find(nEventId);
    return it == m_events.end() ? SStringW() : it->second.name;
}

bool SEventSet::Subscribe(int nEventId, const ISlotFunctor& slot)
{
    std::lock_guard<std::mutex> guard(m_lock);
    auto it = m_events.find(nEventId);
    if (it == m_events.end()) return false;
    // A linear scan of the id's slots; with member slots, the same function bound to another
    // object counts as a distinct subscriber.
    for (const auto& kept : it->second.slots)
        if (kept->Equal(slot)) return false;
    it->second.slots.emplace_back(slot.Clone());
    return true;
}

bool SEventSet::Unsubscribe(int nEventId, const ISlotFunctor& slot)
{
    std::shared_ptr<ISlotFunctor> removed; // freed after the lock, unless a running fire still holds it
    std::lock_guard<std::mutex> guard(m_lock);
    auto it = m_events.find(nEventId);
    if (it == m_events.end()) return false;
    auto& slots = it->second.slots;
    for (auto s = slots.begin(); s != slots.end(); ++s)
        if ((*s)->Equal(slot))
        {
            removed = *s;
            slots.erase(s);
            return true;
        }
    return false;
}

void SEventSet::FireEvent(EventArgs* pEvt)
{
    if (!pEvt) return;
    std::vector<std::shared_ptr<ISlotFunctor>> slots;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_bMuted) return;
        auto it = m_events.find(pEvt->GetObjectId());
        if (it == m_events.end()) return;
        slots = it->second.slots; // a snapshot: subscribers may change the set while being called
    }
    // Reverse order calls the latest subscriber first: with A then B subscribed, B runs first, and
    // if B answers true without bubbleUp, A is not called.
    for (auto s = slots.rbegin(); s != slots.rend(); ++s)
    {
        if (!IsStillSubscribed(pEvt->GetObjectId(), s->get())) continue; // removed by an earlier subscriber
        if ((**s)(pEvt))
        {
            ++pEvt->handled;
            if (!pEvt->bubbleUp) break;
        }
    }
}

bool SEventSet::IsStillSubscribed(int nEventId, const ISlotFunctor* pSlot) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    auto it = m_events.find(nEventId);
    if (it == m_events.end()) return false;
    for (const auto& kept : it->second.slots)
        if (kept.get() == pSlot) return true;
    return false;
}

void SEventSet::SetMute(bool bMute)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_bMuted = bMute;
}

bool SEventSet::IsMuted() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_bMuted;
}

} // namespace SOUI
