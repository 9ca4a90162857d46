#include "SNotifyCenter.h"

namespace SOUI {
namespace {
const wchar_t kWndClass[] = L"SOUI.NotifyCenter";
const UINT WM_ARM_TIMER = WM_APP + 1;

// The lock and the live-centre pointer are never destroyed: workers may post while static
// destructors run at exit, after everything else of ours has gone.
std::mutex& CentreLock()
{
    static std::mutex* lock = new std::mutex;
    return *lock;
}
SNotifyCenter* g_pCentre = nullptr; // guarded by CentreLock

ATOM RegisterWndClass()
{
    static const ATOM atom = [] {
        WNDCLASSEXW wc = {};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = DefWindowProcW; // replaced per window
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = kWndClass;
        return RegisterClassExW(&wc);
    }();
    return atom;
}
} // namespace

SNotifyCenter::SNotifyCenter() : m_hWnd(nullptr), m_dwUiThreadId(GetCurrentThreadId()), m_bTimerRunning(false)
{
    RegisterWndClass();
    m_hWnd = CreateWindowExW(0, kWndClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr),
                             nullptr);
    if (m_hWnd)
    {
        SetWindowLongPtrW(m_hWnd, GWLP_USERDATA, (LONG_PTR)this);
        SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, (LONG_PTR)&SNotifyCenter::WndProc);
    }
    std::lock_guard<std::mutex> guard(CentreLock());
    if (!g_pCentre) g_pCentre = this; // one centre at a time; a second one only delivers its own fires
}

SNotifyCenter::~SNotifyCenter()
{
    std::vector<EventArgs*> dropped;
    {
        std::lock_guard<std::mutex> guard(CentreLock());
        if (g_pCentre == this) g_pCentre = nullptr;
        dropped.swap(m_queue);
    }
    if (m_hWnd)
    {
        KillTimer(m_hWnd, TIMER_DELIVER);
        SetWindowLongPtrW(m_hWnd, GWLP_USERDATA, 0);
        DestroyWindow(m_hWnd);
        m_hWnd = nullptr;
    }
    for (EventArgs* e : dropped) e->Release();
    UnregisterAllEvents();
}

SNotifyCenter* SNotifyCenter::getSingletonPtr()
{
    std::lock_guard<std::mutex> guard(CentreLock());
    return g_pCentre;
}

void SNotifyCenter::PostEvent(EventArgs* pEvt)
{
    if (!pEvt) return;
    std::lock_guard<std::mutex> guard(CentreLock());
    SNotifyCenter* centre = g_pCentre;
    if (!centre || !centre->m_hWnd) return;
    pEvt->AddRef();
    centre->m_queue.push_back(pEvt);
    if (!centre->m_bTimerRunning) centre->m_bTimerRunning = centre->ArmTimer();
}

bool SNotifyCenter::ArmTimer()
{
    // A timer belongs to the window's thread: other threads ask that thread to set it.
    if (GetCurrentThreadId() == m_dwUiThreadId) return SetTimer(m_hWnd, TIMER_DELIVER, DELIVER_DELAY_MS, nullptr) != 0;
    return PostMessageW(m_hWnd, WM_ARM_TIMER, 0, 0) != FALSE;
}

void SNotifyCenter::FireEventSync(EventArgs* pEvt) { FireEvent(pEvt); }

size_t SNotifyCenter::GetQueuedCount() const
{
    std::lock_guard<std::mutex> guard(CentreLock());
    return m_queue.size();
}

void SNotifyCenter::DeliverQueued()
{
    std::vector<EventArgs*> batch;
    {
        std::lock_guard<std::mutex> guard(CentreLock());
        batch.swap(m_queue);
        if (batch.empty())
        {
            // Quiet: stop ticking until the next post.
            m_bTimerRunning = false;
            KillTimer(m_hWnd, TIMER_DELIVER);
            return;
        }
    }
    // A subscriber may run a modal loop in which a later tick delivers newer events first.
    for (EventArgs* e : batch)
    {
        FireEvent(e);
        e->Release();
    }
}

LRESULT CALLBACK SNotifyCenter::WndProc(HWND hWnd, UINT msg, WPARAM wp, LPARAM lp)
{
    SNotifyCenter* centre = reinterpret_cast<SNotifyCenter*>(GetWindowLongPtrW(hWnd, GWLP_USERDATA));
    if (centre)
    {
        if (msg == WM_ARM_TIMER)
        {
            SetTimer(hWnd, TIMER_DELIVER, DELIVER_DELAY_MS, nullptr);
            return 0;
        }
        if (msg == WM_TIMER && wp == TIMER_DELIVER)
        {
            centre->DeliverQueued();
            return 0;
        }
    }
    return DefWindowProcW(hWnd, msg, wp, lp);
}

} // namespace SOUI
