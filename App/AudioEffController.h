#pragma once
// The upgrade controller: runs the whole firmware upgrade of the connected device on its own
// task thread ("CAudioEffControllerSendTask"), reports progress and the final status through the
// notify centre, and keeps the idle heartbeat worker while a device is connected.
//
// Threads: the UI thread posts the upgrade, asks whether one runs, starts and stops the
// heartbeat; the upgrade thread runs StartUpgrade (and, inside its reconnection, the device
// link's connection notifications); the heartbeat thread only idles.
//
// Shutdown: the application calls Shutdown() first in its teardown, before it closes the device
// and deletes the notify centre and the device manager (and never from inside a connection
// notification, which runs under the device manager's connection lock). It cancels a running
// upgrade (every wait of the sequence watches the cancel event), lets it report its failure, and
// joins the upgrade thread. The destructor does the same if Shutdown was not called, then frees
// the package frames.
#include <windows.h>

#include "FirmwarePackage.h"
#include "HeartbeatWorker.h"
#include "ITaskLoop.h"
#include "SString.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

class CDeviceManager;
class CProtocol;

class CAudioEffController
{
public:
    // The fixed waits of the upgrade sequence, in milliseconds. The product keeps the defaults;
    // tests and the benchmark may change them (SetWaits, while no upgrade runs).
    struct Waits
    {
        DWORD dwRestartStep = 1500;  // three of them while the device restarts in its boot loader
        DWORD dwSettle = 500;        // after the reconnection, and again before the data frames
        DWORD dwProbeStep = 50;      // five of them when the device already runs its boot loader
        DWORD dwFinishStep = 200;    // six of them after the last data frame
        DWORD dwLast = 50;           // between the progress of 100 and the status
        DWORD dwReply = 200;         // the longest wait for the device's answer to one request
                                     // (a test that holds an answer back lengthens it)
    };

    // Result codes of ReconnectDevice.
    enum
    {
        RECONNECT_OK = 0,
        RECONNECT_NO_DEVICE = 1,
        RECONNECT_CONNECT_FAILED = 2,
    };

    CAudioEffController();
    ~CAudioEffController();
    CAudioEffController(const CAudioEffController&) = delete;
    CAudioEffController& operator=(const CAudioEffController&) = delete;

    // Hands over the application's device manager (not owned); once, before any upgrade.
    void SetDeviceManager(CDeviceManager* pDeviceManager);

    // TRUE while the device manager holds a protocol object, whatever its connected flag.
    BOOL IsDeviceConnected() const;
    // TRUE from an accepted post until the upgrade's status event has been handed over.
    BOOL IsUpgrading() const;

    // Queues one upgrade on the upgrade thread. Returns FALSE, and queues nothing, when an
    // upgrade is already posted or running, or the controller has been shut down; the caller
    // then re-enables its start button itself, since no status event will follow.
    BOOL PostUpgradeTask();

    // The whole upgrade sequence; runs on the upgrade thread only, as the posted task. Every
    // way out of it reports exactly one status event.
    void StartUpgrade();

    // "<device name>  V<version>" of the embedded firmware package.
    SOUI::SStringW GetFirmwareVersionText() const;

    // The idle heartbeat worker; the connection notifications start and stop it. Both are safe
    // when the UI thread and the upgrade thread enter them at the same moment.
    void StartHeartbeatWorkerThread();
    void StopHeartbeatWorkerThread();

    // Takes the link down on removal of the device: nothing more is sent through the current
    // protocol object, and the heartbeat worker stops.
    void StopCommunication();

    // Brings the link back after the device restarted in its boot loader (upgrade thread).
    int ReconnectDevice();

    // Cancels a running upgrade, waits until it has reported its failure and joins the upgrade
    // thread; later posts are refused. Call before the device manager and the notify centre go.
    // A second call does nothing.
    void Shutdown();

    // Compares the first min(count, 64) bytes; 1 when equal (also for count <= 0), else 0.
    static int CompareData(const uint8_t* pFirst, const uint8_t* pSecond, int nCount);
    // The failure text for a reply that failed its comparison.
    static SOUI::SStringW GetReplyErrorText(const uint8_t* pReply);

    void SetWaits(const Waits& waits) { m_waits = waits; }
    const CFirmwarePackage& GetFirmwarePackage() const { return m_FirmwarePackage; }
    // Whether the heartbeat worker thread exists (for tests and diagnostics).
    bool HasHeartbeatThread() const { return m_heartbeat.HasThread(); }

private:
    void SetStatusText(const SOUI::SStringW& strText);
    void NotifyUpgradeProgress(double dPercent);
    void NotifyUpgradeStatus(int nStatus);

    // The sequence's phases; each returns false when the run has ended (its status reported).
    bool SwitchToBootLoader(double& dProgress, uint8_t* pPacket, uint8_t* pReply);
    bool SendDataFrames(double& dProgress, uint8_t* pReply);
    // Ends the run with status 1: logs pszLog as a record of StartUpgrade at the given line of the
    // step that failed, and sets the status text unless it is empty.
    void Fail(int nLine, const wchar_t* pszLog, const SOUI::SStringW& strText);
    void FailCancelled(int nLine);
    void TakeLinkDown();

    // One exchange on the protocol object the manager holds right now; false when there is
    // none, the link is down, the upgrade is being cancelled or no reply came.
    bool ExchangePacket(const uint8_t* pPacket, uint8_t* pReply);
    bool ExchangeFrame(const uint8_t* pFrame, size_t nLength, uint8_t* pReply);
    // Waits the given time unless the upgrade is cancelled; false when cancelled.
    bool Wait(DWORD dwMs);
    bool IsCancelled() const;

    CDeviceManager* m_pDeviceManager;
    CHeartbeatWorker m_heartbeat;
    // The upgrade thread. Declared before the package so that its reference goes last.
    SOUI::SAutoRefPtr<SOUI::ITaskLoop> m_pSendTaskLoop;
    std::atomic<int> m_bUpgrading;
    CFirmwarePackage m_FirmwarePackage;
    SOUI::SStringW m_strStatusText;       // upgrade thread only
    HANDLE m_hCancelEvent;                // manual reset; set by Shutdown
    std::atomic<int> m_bShutDown;
    Waits m_waits;
    // The protocol object taken down at the switch to the boot loader: the reconnection never
    // brings that one back, since the device behind it has restarted.
    std::weak_ptr<CProtocol> m_pHeldProtocol;
};
