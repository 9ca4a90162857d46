#pragma once
// The notify centre: the one event set through which worker threads reach the user interface.
//
// Create it on the UI thread; it owns a message-only window there. PostEvent may be called from
// any thread: it takes its own reference to the event and queues it under a lock; a 20 ms timer
// on the UI thread then delivers the queued events in posting order to the subscribers of their
// ids (looked up at delivery; unregistered ids reach nobody) and releases them. Nothing is ever
// delivered during PostEvent. Deleting the centre (on the UI thread) releases what is still
// queued without delivering it; a PostEvent after that is a no-op, so late posts from workers
// are safe.
#include <vector>

#include "SEventSet.h"

namespace SOUI {

class SNotifyCenter : public SEventSet
{
public:
    enum
    {
        TIMER_DELIVER = 100,
        DELIVER_DELAY_MS = 20,
    };

    SNotifyCenter();
    ~SNotifyCenter() override;

    // The centre that lives now (null before it is created and after it is deleted). Only the UI
    // thread may use the pointer; other threads post through the static PostEvent.
    static SNotifyCenter* getSingletonPtr();

    // Queues the event for delivery on the UI thread; a no-op when no centre lives. The caller
    // keeps (and releases) its own reference. Static so that it stays safe to call from a worker
    // while the UI thread deletes the centre; `pCentre->PostEvent(evt)` reads the same.
    static void PostEvent(EventArgs* pEvt);

    // Delivers the event now, on the calling thread (the UI thread).
    void FireEventSync(EventArgs* pEvt);

    // Events waiting for the next tick.
    size_t GetQueuedCount() const;

private:
    static LRESULT CALLBACK WndProc(HWND hWnd, UINT msg, WPARAM wp, LPARAM lp);
    bool ArmTimer(); // false when the timer could not be set or asked for
    void DeliverQueued();

    HWND m_hWnd;
    DWORD m_dwUiThreadId;
    std::vector<EventArgs*> m_queue; // guarded by the centre lock (see the .cpp)
    // The delivery timer runs: from the post that finds it stopped until a tick finds nothing to
    // deliver, so a steady stream of events costs no message per batch. Guarded by the centre lock.
    bool m_bTimerRunning;
};

} // namespace SOUI
