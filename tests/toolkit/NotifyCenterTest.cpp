// The event set and the notify centre: slots, delivery order, cross-thread posting onto the UI
// thread, unregistered ids, and shutdown with events still queued or posted late.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>
#include <vector>

#include "AppEvents.h"
#include "SNotifyCenter.h"

using namespace SOUI;

namespace {
// An event that counts its destructions.
class EventProbe : public TplEventArgs<EventProbe>
{
    SOUI_CLASS_NAME(EventProbe, EventArgs, L"event_probe")
public:
    enum { EventID = 777 };
    static std::atomic<int> destroyed;
    ~EventProbe() override { ++destroyed; }
    int m_nThread = 0;
    int m_nSeq = 0;
};
std::atomic<int> EventProbe::destroyed{0};

struct Receiver
{
    std::vector<std::pair<int, int>> got; // (thread, seq) in delivery order
    std::vector<DWORD> threads;
    std::vector<int>* order = nullptr; // shared by the receivers of one test
    int tag = 0;
    BOOL OnProbe(EventArgs* e)
    {
        EventProbe* p = sobj_cast<EventProbe>(e);
        if (p)
        {
            got.emplace_back(p->m_nThread, p->m_nSeq);
            threads.push_back(GetCurrentThreadId());
        }
        return TRUE;
    }
    bool OnAny(EventArgs*)
    {
        order->push_back(tag);
        return true;
    }
};

// Runs the UI thread's message loop until the condition holds or 10 s have passed.
template <class Pred> bool PumpUntil(Pred done)
{
    DWORD start = GetTickCount();
    while (!done())
    {
        if (GetTickCount() - start > 10000) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    }
    return true;
}

void PumpFor(DWORD ms)
{
    DWORD start = GetTickCount();
    PumpUntil([&] { return GetTickCount() - start >= ms; });
}

EventProbe* NewProbe(int thread, int seq)
{
    EventProbe* e = new EventProbe;
    e->m_nThread = thread;
    e->m_nSeq = seq;
    return e;
}
} // namespace

TEST(EventSet, SlotsRegistrationAndBubbling)
{
    SEventSet set;
    std::vector<int> order;
    Receiver a, b;
    a.tag = 1;
    b.tag = 2;
    a.order = b.order = &order;
    EXPECT_FALSE(set.Subscribe(EventProbe::EventID, Subscriber(&Receiver::OnAny, &a))); // not registered
    EXPECT_TRUE(set.RegisterEvent<EventProbe>());
    EXPECT_FALSE(set.RegisterEvent(EventProbe::EventID, L"other")); // second registration changes nothing
    EXPECT_STREQ(L"event_probe", set.GetEventName(EventProbe::EventID).c_str());
    EXPECT_TRUE(set.Subscribe(EventProbe::EventID, Subscriber(&Receiver::OnAny, &a)));
    EXPECT_FALSE(set.Subscribe(EventProbe::EventID, Subscriber(&Receiver::OnAny, &a))); // equal slot
    EXPECT_TRUE(set.Subscribe(EventProbe::EventID, Subscriber(&Receiver::OnAny, &b)));

    SAutoRefPtr<EventProbe> e;
    e.Attach(new EventProbe);
    set.FireEvent(e);
    EXPECT_EQ((std::vector<int>{2, 1}), order); // the newest subscriber first
    EXPECT_EQ(2, e->handled);

    e->bubbleUp = false; // a true answer now ends the walk
    set.FireEvent(e);
    EXPECT_EQ((std::vector<int>{2, 1, 2}), order);

    EXPECT_TRUE(set.Unsubscribe(EventProbe::EventID, MemberFunctionSlot<Receiver>(&Receiver::OnAny, &b)));
    EXPECT_FALSE(set.Unsubscribe(EventProbe::EventID, MemberFunctionSlot<Receiver>(&Receiver::OnAny, &b)));
    e->bubbleUp = true;
    set.FireEvent(e);
    EXPECT_EQ((std::vector<int>{2, 1, 2, 1}), order);
}

TEST(NotifyCenter, EventsFromWorkersArriveOnTheUiThreadInOrderOnce)
{
    const int kThreads = 4, kPerThread = 300;
    EventProbe::destroyed = 0;
    Receiver r;
    {
        SNotifyCenter centre;
        ASSERT_EQ(&centre, SNotifyCenter::getSingletonPtr());
        centre.RegisterEvent<EventProbe>();
        centre.Subscribe(EventProbe::EventID, Subscriber(&Receiver::OnProbe, &r));

        // Posting on the UI thread never delivers during the call.
        EventProbe* first = NewProbe(-1, 0);
        centre.PostEvent(first);
        first->Release();
        EXPECT_TRUE(r.got.empty());

        std::vector<std::thread> workers;
        for (int t = 0; t < kThreads; ++t)
            workers.emplace_back([t] {
                for (int i = 0; i < kPerThread; ++i)
                {
                    EventProbe* e = NewProbe(t, i);
                    SNotifyCenter::PostEvent(e);
                    e->Release();
                    if (i % 50 == 0) Sleep(1);
                }
            });
        for (auto& w : workers) w.join();
        ASSERT_TRUE(PumpUntil([&] { return r.got.size() >= size_t(kThreads * kPerThread + 1); }));
        PumpFor(100); // nothing more may come
    }
    ASSERT_EQ(size_t(kThreads * kPerThread + 1), r.got.size());
    EXPECT_EQ(std::make_pair(-1, 0), r.got[0]);
    std::map<int, int> next;
    for (auto& g : r.got)
    {
        if (g.first < 0) continue;
        EXPECT_EQ(next[g.first]++, g.second) << "thread " << g.first;
    }
    for (DWORD tid : r.threads) EXPECT_EQ(GetCurrentThreadId(), tid);
    EXPECT_EQ(kThreads * kPerThread + 1, EventProbe::destroyed.load()); // every event freed once
}

// The delivery timer keeps ticking while events keep coming and stops when a tick finds nothing:
// posts that come in bursts, steadily, and after quiet spells of several ticks all arrive.
TEST(NotifyCenter, PostsAfterQuietSpellsAreDeliveredToo)
{
    const DWORD kGapsMs[] = {0, 0, 3, 15, 25, 60, 0, 45, 100, 5, 5, 5, 70};
    const int kCount = int(sizeof(kGapsMs) / sizeof(kGapsMs[0]));
    Receiver r;
    SNotifyCenter centre;
    centre.RegisterEvent<EventProbe>();
    centre.Subscribe(EventProbe::EventID, Subscriber(&Receiver::OnProbe, &r));
    std::thread worker([&] {
        for (int i = 0; i < kCount; ++i)
        {
            Sleep(kGapsMs[i]);
            EventProbe* e = NewProbe(0, i);
            SNotifyCenter::PostEvent(e);
            e->Release();
        }
    });
    bool all = PumpUntil([&] { return r.got.size() >= size_t(kCount); });
    worker.join();
    ASSERT_TRUE(all) << r.got.size() << " of " << kCount << " delivered";
    for (int i = 0; i < kCount; ++i) EXPECT_EQ(std::make_pair(0, i), r.got[i]);
    // Posted on the UI thread after the timer has stopped: still delivered.
    PumpFor(100);
    EventProbe* last = NewProbe(1, 0);
    centre.PostEvent(last);
    last->Release();
    ASSERT_TRUE(PumpUntil([&] { return r.got.size() == size_t(kCount + 1); }));
}

TEST(NotifyCenter, RegistrationIsLookedUpAtDeliveryAndUnknownIdsAreDropped)
{
    EventProbe::destroyed = 0;
    Receiver r;
    SNotifyCenter centre;
    EventProbe* early = NewProbe(0, 1);
    centre.PostEvent(early); // posted before its id is registered
    early->Release();
    centre.RegisterEvent<EventProbe>();
    centre.Subscribe(EventProbe::EventID, Subscriber(&Receiver::OnProbe, &r));

    EventWndScale* scale = new EventWndScale; // no one registers this id
    scale->m_nScale = 150;
    centre.PostEvent(scale);
    scale->Release();
    ASSERT_TRUE(PumpUntil([&] { return centre.GetQueuedCount() == 0 && !r.got.empty(); }));
    EXPECT_EQ(1u, r.got.size());
    EXPECT_EQ(1, EventProbe::destroyed.load());
}

TEST(NotifyCenter, ShutdownDeliversNothingAndLatePostsAreNoOps)
{
    // The worker stays at most this many events ahead of their release, so a delivery that stalls
    // fails the test instead of filling the address space with queued events.
    const int kMaxUnreleased = 1000;
    EventProbe::destroyed = 0;
    Receiver r;
    std::atomic<bool> stop{false};
    std::atomic<int> posted{0};
    std::thread worker;
    {
        SNotifyCenter centre;
        centre.RegisterEvent<EventProbe>();
        centre.Subscribe(EventProbe::EventID, Subscriber(&Receiver::OnProbe, &r));
        worker = std::thread([&] {
            for (int i = 0; !stop;) // keeps posting across the centre's deletion
            {
                if (posted - EventProbe::destroyed >= kMaxUnreleased)
                {
                    Sleep(1);
                    continue;
                }
                EventProbe* e = NewProbe(0, i++);
                SNotifyCenter::PostEvent(e);
                e->Release();
                ++posted;
                Sleep(0);
            }
        });
        EXPECT_TRUE(PumpUntil([&] { return r.got.size() >= 5; })) << r.got.size() << " of 5 posted events delivered";
    } // deleted with events queued and the worker still posting
    size_t seen = r.got.size();
    const int postedAtDeletion = posted;
    EXPECT_TRUE(PumpUntil([&] { return posted.load() > postedAtDeletion + 200; }))
        << posted.load() - postedAtDeletion << " events posted after the centre's deletion; "
        << posted.load() - EventProbe::destroyed.load() << " not released";
    stop = true;
    worker.join();
    PumpFor(100);
    EXPECT_EQ(seen, r.got.size());
    EXPECT_EQ(nullptr, SNotifyCenter::getSingletonPtr());
    EXPECT_EQ(posted.load(), EventProbe::destroyed.load()); // queued ones released, late ones freed by their poster
}
