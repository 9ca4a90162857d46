/*
 * Runs the real upgrade controller against a simulated device inside the test process. The
 * constructor wires up four parts: a notify centre whose subscriptions record progress and status
 * events, a controller with short waits, the simulated device, and a device manager. The manager's
 * connection listener starts the controller's heartbeat on connect and stops its communication on
 * disconnect. RunUpgrade clears the recorded events, posts the upgrade task and pumps this
 * thread's messages until the first status is recorded or the bound passes. TearDown acts once,
 * whether called early or from the destructor, and shuts the controller down before freeing what
 * it uses.
 */
#include "UpgradeHarness.h"

#include "AppEvents.h"
#include "DeviceManager.h"
#include "SNotifyCenter.h"

// What the application's connection notifications do for the controller.
class CUpgradeHarness::CAppConnectionListener : public IDeviceConnectionListener
{
public:
    explicit CAppConnectionListener(CAudioEffController& controller) : m_controller(controller) {}
    void OnConnectDevice() override { m_controller.StartHeartbeatWorkerThread(); }
    void OnDisconnectDevice() override { m_controller.StopCommunication(); }

private:
    CAudioEffController& m_controller;
};

CAudioEffController::Waits CUpgradeHarness::ShortWaits()
{
    CAudioEffController::Waits waits;
    // The restarting device holds the enumeration until it is back (see CSimUpgradeDevice), so
    // the restart wait need not be long.
    waits.dwRestartStep = 150;
    waits.dwSettle = 30;
    waits.dwProbeStep = 5;
    waits.dwFinishStep = 10;
    waits.dwLast = 5;
    // The device answers at once, but a busy machine may take long to deliver its answer; a
    // request the device leaves unanswered waits this out.
    waits.dwReply = kReplyWaitMs;
    return waits;
}

std::vector<uint8_t> CUpgradeHarness::PackageImage(const CFirmwarePackage& package)
{
    std::vector<uint8_t> image;
    for (size_t i = 0; i < CFirmwarePackage::kDfuDataCount; ++i)
    {
        const uint8_t* frame = package.m_pDfuData[i];
        // Each data frame gives its payload: the first seven bytes and the two check bytes at the
        // end are skipped, so a frame of length 71 adds 62 bytes to the image.
        image.insert(image.end(), frame + 7, frame + package.m_nDfuDataLen[i] - 2);
    }
    return image;
}

CUpgradeHarness::CUpgradeHarness(const CSimUpgradeDevice::Config& config, bool connect)
{
    // Events are registered and subscribed before the controller or device exists, so the harness
    // is already listening before any run can post an event.
    m_centre.reset(new SOUI::SNotifyCenter());
    m_centre->RegisterEvent<EventFirmwareUpgradeProgress>();
    m_centre->RegisterEvent<EventFirmwareUpgradeStatu>();
    m_centre->Subscribe(EVENTID(EventFirmwareUpgradeProgress), SOUI::Subscriber(&CUpgradeHarness::OnProgress, this));
    m_centre->Subscribe(EVENTID(EventFirmwareUpgradeStatu), SOUI::Subscriber(&CUpgradeHarness::OnStatus, this));

    m_controller.reset(new CAudioEffController());
    m_controller->SetWaits(ShortWaits());
    m_device.reset(new CSimUpgradeDevice(config));

    m_manager.reset(new CDeviceManager());
    m_listener.reset(new CAppConnectionListener(*m_controller));
    // The listener must be set before ConnectFirst so that a connect starts the controller's
    // heartbeat.
    m_manager->SetConnectionListener(m_listener.get());
    m_manager->StartRecvThread();
    m_controller->SetDeviceManager(m_manager.get());
    if (connect) ConnectFirst();
}

CUpgradeHarness::~CUpgradeHarness()
{
    TearDown();
}

void CUpgradeHarness::TearDown()
{
    // The flag turns a second call, such as a test's own TearDown followed by the destructor, into
    // a no-op.
    if (m_bTornDown) return;
    m_bTornDown = true;
    // The controller is shut down and the device disconnected before anything is freed. The
    // centre, which holds the subscriptions to this harness, is freed first. The listener is freed
    // last, after the manager that points to it.
    m_controller->Shutdown();
    m_manager->DisconnectDevice();
    m_centre.reset();
    m_manager.reset();
    m_device.reset();
    m_controller.reset();
    m_listener.reset();
}

bool CUpgradeHarness::ConnectFirst()
{
    // Connects the first enumerated device; returns false when none is found or the connection
    // fails.
    if (m_manager->EnumDevices() <= 0) return false;
    return m_manager->ConnectDevice(0) != FALSE;
}

void CUpgradeHarness::ResetEvents()
{
    m_progress.clear();
    m_progressTimes.clear();
    m_statuses.clear();
    // Progress times are measured from this moment, just before the task is posted.
    m_dwPostTick = GetTickCount();
}

bool CUpgradeHarness::OnProgress(SOUI::EventArgs* e)
{
    m_progress.push_back(static_cast<EventFirmwareUpgradeProgress*>(e)->m_nProgress);
    m_progressTimes.push_back(GetTickCount() - m_dwPostTick);
    return true;
}

bool CUpgradeHarness::OnStatus(SOUI::EventArgs* e)
{
    EventFirmwareUpgradeStatu* status = static_cast<EventFirmwareUpgradeStatu*>(e);
    m_statuses.emplace_back(status->m_nStatu, std::wstring(status->m_strMessage.c_str()));
    return true;
}

void CUpgradeHarness::PumpOnce()
{
    // Waits up to 5 ms for a message and then dispatches every queued one, so a loop that calls
    // this sleeps briefly instead of spinning.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

void CUpgradeHarness::PumpFor(DWORD ms)
{
    DWORD start = GetTickCount();
    // The bound is one second longer than ms, so the elapsed-time condition ends the pump rather
    // than the bound.
    PumpUntil([&] { return GetTickCount() - start >= ms; }, ms + 1000);
}

void CUpgradeHarness::SettleEvents()
{
    // The controller is shut down before the pump drains whatever the centre still queues, and the
    // drain is bounded by kHangBoundMs.
    m_controller->Shutdown();
    PumpUntil([&] { return m_centre->GetQueuedCount() == 0; }, kHangBoundMs);
}

CUpgradeHarness::Outcome CUpgradeHarness::RunUpgrade(DWORD boundMs)
{
    ResetEvents();
    // A task that cannot be posted returns a default Outcome without waiting.
    if (!m_controller->PostUpgradeTask()) return Outcome();
    return WaitForStatus(boundMs);
}

CUpgradeHarness::Outcome CUpgradeHarness::WaitForStatus(DWORD boundMs)
{
    DWORD start = GetTickCount();
    Outcome outcome;
    outcome.ended = PumpUntil([&] { return !m_statuses.empty(); }, boundMs);
    outcome.elapsedMs = GetTickCount() - start;
    // Progress is copied even when no status came, so a test can see how far a hung run got; only
    // the first status is reported.
    outcome.progress = m_progress;
    if (outcome.ended)
    {
        outcome.status = m_statuses.front().first;
        outcome.text = m_statuses.front().second;
    }
    return outcome;
}
