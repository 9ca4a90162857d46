#pragma once
// A set of registered event ids, each with its subscribers. Firing an event calls the subscribers
// of its id, the most recently subscribed first; an id that is not registered reaches nobody.
// Subscribers may subscribe, unsubscribe or fire from inside a call.
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "ISlotFunctor.h"

namespace SOUI {

class SEventSet
{
public:
    SEventSet();
    virtual ~SEventSet();
    SEventSet(const SEventSet&) = delete;
    SEventSet& operator=(const SEventSet&) = delete;

    // Registers an id under a name; a second registration of the id changes nothing (false).
    bool RegisterEvent(int nEventId, LPCWSTR pszName);
    template <class T> bool RegisterEvent() { return RegisterEvent(T::EventID, T::StaticTypeName()); }
    bool UnregisterEvent(int nEventId);
    bool IsEventRegistered(int nEventId) const;
    SStringW GetEventName(int nEventId) const;
    void UnregisterAllEvents();

    // Keeps a copy of the slot. False for an unregistered id or when an equal slot is there already.
    bool Subscribe(int nEventId, const ISlotFunctor& slot);
    // Removes and frees the kept slot equal to the one given; false when there is none.
    bool Unsubscribe(int nEventId, const ISlotFunctor& slot);

    // Calls the subscribers now, on this thread: every true answer adds 1 to the event's handled
    // count, and after a true answer the walk stops unless the bubble flag is set.
    void FireEvent(EventArgs* pEvt);

    // Muted sets fire nothing.
    void SetMute(bool bMute);
    bool IsMuted() const;

private:
    bool IsStillSubscribed(int nEventId, const ISlotFunctor* pSlot) const;

    struct Registration
    {
        SStringW name;
        std::vector<std::shared_ptr<ISlotFunctor>> slots; // in subscription order
    };
    mutable std::mutex m_lock;
    std::map<int, Registration> m_events;
    bool m_bMuted;
};

} // namespace SOUI
