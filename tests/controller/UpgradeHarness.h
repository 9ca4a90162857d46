#pragma once
// What the application gives the upgrade controller, set up for a test or the benchmark on the
// calling thread, which plays the UI thread: the notify centre (events are delivered while the
// harness pumps messages), a device manager with its receive thread, the connection notifications
// doing what the application's do (heartbeat start, link down and heartbeat stop), and the
// simulated device. There is no device-arrival handling: the controller's reconnection is what
// brings the restarted device back.
#include "AudioEffController.h"
#include "SimUpgradeDevice.h"

#include <memory>
#include <string>
#include <vector>

class CDeviceManager;
namespace SOUI { class EventArgs; class SNotifyCenter; }

class CUpgradeHarness
{
public:
    struct Outcome
    {
        bool ended = false;          // the status event arrived within the bound
        int status = -1;
        std::wstring text;
        std::vector<int> progress;   // every progress event, in order
        DWORD elapsedMs = 0;         // from the post to the status event
    };

    // The wait for the answer to a request: seconds, where the product waits 200 ms.
    static constexpr DWORD kReplyWaitMs = 2000;
    // A bound that only keeps a test that went wrong from waiting for ever.
    static constexpr DWORD kHangBoundMs = 120000;

    // Short fixed waits for the tests, and a long wait for each answer (kReplyWaitMs); the
    // product's waits are the defaults of Waits.
    static CAudioEffController::Waits ShortWaits();
    // The firmware image the package's data frames carry, in order.
    static std::vector<uint8_t> PackageImage(const CFirmwarePackage& package);

    explicit CUpgradeHarness(const CSimUpgradeDevice::Config& config = CSimUpgradeDevice::Config(),
                             bool connect = true);
    ~CUpgradeHarness();

    CAudioEffController& Controller() { return *m_controller; }
    CDeviceManager& Manager() { return *m_manager; }
    CSimUpgradeDevice& Device() { return *m_device; }

    // Enumerates and connects the first device, as the application does at start-up and the
    // arrival handler does for a device that has come back.
    bool ConnectFirst();

    // Posts an upgrade and pumps until its status event arrives (or the bound passes).
    Outcome RunUpgrade(DWORD boundMs = kHangBoundMs);
    // Pumps until the status event of an upgrade posted by the caller arrives.
    Outcome WaitForStatus(DWORD boundMs);
    // Pumps messages (event delivery) for a while, or until the predicate holds.
    template <class Pred> bool PumpUntil(Pred done, DWORD boundMs);
    void PumpFor(DWORD ms);
    // Shuts the controller down (its upgrade thread has ended then) and delivers every event it
    // posted: the events seen are all there will be.
    void SettleEvents();

    // Events seen since the last Reset.
    std::vector<int> Progress() const { return m_progress; }
    // Milliseconds from the post to the delivery of each progress event.
    std::vector<DWORD> ProgressTimes() const { return m_progressTimes; }
    std::vector<std::pair<int, std::wstring>> Statuses() const { return m_statuses; }
    void ResetEvents();

    // Stops the controller's upgrade thread and tears the application side down in the order
    // the application does: controller shutdown, device closed, notify centre, device manager.
    void TearDown();

private:
    bool OnProgress(SOUI::EventArgs* e);
    bool OnStatus(SOUI::EventArgs* e);
    void PumpOnce();

    class CAppConnectionListener;
    std::unique_ptr<CAppConnectionListener> m_listener;
    std::unique_ptr<SOUI::SNotifyCenter> m_centre;
    std::unique_ptr<CAudioEffController> m_controller;
    std::unique_ptr<CDeviceManager> m_manager;
    std::unique_ptr<CSimUpgradeDevice> m_device;
    std::vector<int> m_progress;
    std::vector<DWORD> m_progressTimes;
    DWORD m_dwPostTick = 0;
    std::vector<std::pair<int, std::wstring>> m_statuses;
    bool m_bTornDown = false;
};

template <class Pred> bool CUpgradeHarness::PumpUntil(Pred done, DWORD boundMs)
{
    DWORD start = GetTickCount();
    while (!done())
    {
        if (GetTickCount() - start > boundMs) return false;
        PumpOnce();
    }
    return true;
}
