// Upgrade benchmark: one full upgrade (type query, switch, restart, header, 183 data frames)
// against the simulated device at full-speed pacing (one 64-byte report per millisecond each
// way), with the product's fixed waits. Prints the measured time (from the post to the status
// event on the UI thread), the floor (the fixed waits plus one millisecond per report and per
// acknowledgement) and their ratio, for two models of the pacing (see
// CSimUpgradeDevice::Config::Pacing):
//   bus        (the default) each report and each answer takes one millisecond of a running bus
//              clock, answers leave when their millisecond has passed: the floor's own model;
//   simulator  the simulated endpoint's own pacing, each 1 ms step timed from the end of the one
//              before, so the simulator's latency under Wine adds up over the 3,102 reports.
//   bench_upgrade.exe [--runs N] [--pacing bus|simulator|both]
#include "DeviceManager.h"
#include "HidRecvThread.h"
#include "UpgradeHarness.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using Pacing = CSimUpgradeDevice::Config::Pacing;

// The fixed waits of a run through the switch: three restart steps, the wait after the
// reconnection and the one before the data, six final steps and the last one.
DWORD SequenceWaitsMs(const CAudioEffController::Waits& w)
{
    return 3 * w.dwRestartStep + 2 * w.dwSettle + 6 * w.dwFinishStep + w.dwLast;
}

// ... and the device link's own: the reconnection hands the new connection to the receive thread
// and pauses for it to start reading.
DWORD FixedWaitsMs(const CAudioEffController::Waits& w)
{
    return SequenceWaitsMs(w) + CHidRecvThread::kAttachPauseMs;
}

double NowMs()
{
    LARGE_INTEGER f, c;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&c);
    return double(c.QuadPart) * 1000.0 / double(f.QuadPart);
}

// The same header and data frames sent straight through the device link, one after the other,
// to a device already in its boot loader: what the link and the simulator take on their own.
// Returns the time, or a negative value when a frame went unanswered.
double SendFramesWithoutController(Pacing pacing, size_t* pUnits)
{
    CSimUpgradeDevice::Config config;
    config.pacing = pacing;
    config.inBootLoader = true;
    CUpgradeHarness h(config);
    const CFirmwarePackage& package = h.Controller().GetFirmwarePackage();
    std::shared_ptr<CProtocol> protocol = h.Manager().GetProtocol();
    if (!protocol) return -1.0;
    BYTE reply[64];
    double t0 = NowMs();
    if (!protocol->SendAndReceive(package.m_pDfuInfo, (int)package.m_nDfuInfoLen, reply, std::function<void()>()))
        return -1.0;
    for (size_t i = 0; i < CFirmwarePackage::kDfuDataCount; ++i)
    {
        if (!protocol->SendAndReceive(package.m_pDfuData[i], (int)package.m_nDfuDataLen[i], reply,
                                      std::function<void()>()))
            return -1.0;
    }
    double took = NowMs() - t0;
    *pUnits = h.Device().Device().ReceivedCount() + h.Device().Device().InputReportsSent();
    return took;
}

// One upgrade; returns its ratio, or 0 when it did not succeed.
double RunOnce(Pacing pacing, const char* name, int run)
{
    const CAudioEffController::Waits productWaits;
    double measured = 0.0, floor = 0.0;
    size_t reports = 0, acks = 0;
    DWORD dataMs = 0;
    {
        CSimUpgradeDevice::Config config;
        config.pacing = pacing;
        config.restartMs = 1000; // back on the bus well within the restart wait
        CUpgradeHarness h(config);
        h.Controller().SetWaits(productWaits);

        double t0 = NowMs();
        CUpgradeHarness::Outcome out = h.RunUpgrade(120000);
        measured = NowMs() - t0;
        if (!out.ended || out.status != 0 || !h.Device().ImageComplete())
        {
            std::printf("%-9s run %d: the upgrade did not succeed (status %d)\n", name, run, out.status);
            return 0.0;
        }
        reports = h.Device().Device().ReceivedCount();
        acks = h.Device().Device().InputReportsSent();
        floor = double(FixedWaitsMs(productWaits)) + double(reports) + double(acks);

        // Time of the data frames: from the progress event of the first frame to that of the
        // first final step (both delivered by the same 20 ms timer).
        std::vector<int> progress = h.Progress();
        std::vector<DWORD> times = h.ProgressTimes();
        DWORD firstFrame = 0, finalStep = 0;
        for (size_t i = 1; i < progress.size(); ++i)
        {
            if (!firstFrame && progress[i] > 6 && progress[i - 1] == 6) firstFrame = times[i];
            if (!finalStep && progress[i] >= 94) finalStep = times[i];
        }
        dataMs = finalStep - firstFrame;
    }
    double ratio = measured / floor;
    std::printf("%-9s run %d: measured %.0f ms, floor %.0f ms (fixed waits %lu ms [sequence %lu + reconnection %lu] + "
                "%lu reports + %lu acknowledgements at 1 ms), ratio %.4f\n",
                name, run, measured, floor, (unsigned long)FixedWaitsMs(productWaits),
                (unsigned long)SequenceWaitsMs(productWaits), (unsigned long)CHidRecvThread::kAttachPauseMs,
                (unsigned long)reports, (unsigned long)acks, ratio);
    size_t units = 0;
    double direct = SendFramesWithoutController(pacing, &units);
    std::printf("%-9s        data frames: about %lu ms through the controller; %.0f ms sent straight through "
                "the device link (floor %lu ms)\n",
                "", (unsigned long)dataMs, direct, (unsigned long)units);
    std::fflush(stdout);
    return ratio;
}

} // namespace

int main(int argc, char** argv)
{
    int runs = 1;
    bool bus = true, simulator = false;
    for (int i = 1; i < argc; ++i)
    {
        if (!std::strcmp(argv[i], "--runs") && i + 1 < argc) runs = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--pacing") && i + 1 < argc)
        {
            const char* which = argv[++i];
            bus = !std::strcmp(which, "bus") || !std::strcmp(which, "both");
            simulator = !std::strcmp(which, "simulator") || !std::strcmp(which, "both");
        }
    }
    if (runs < 1) runs = 1;

    int failures = 0;
    struct Mode { bool on; Pacing pacing; const char* name; };
    const Mode modes[] = {{bus, Pacing::Bus, "bus"}, {simulator, Pacing::Simulator, "simulator"}};
    for (const Mode& mode : modes)
    {
        if (!mode.on) continue;
        double worst = 0.0;
        for (int run = 1; run <= runs; ++run)
        {
            double ratio = RunOnce(mode.pacing, mode.name, run);
            if (ratio == 0.0) ++failures;
            if (ratio > worst) worst = ratio;
        }
        std::printf("%-9s worst ratio %.4f (target 1.03)\n", mode.name, worst);
    }
    return failures ? 1 : 0;
}
