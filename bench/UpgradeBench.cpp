// Upgrade benchmark: one full upgrade (type query, switch, restart, header, 183 data frames)
// against the simulated device at full-speed pacing (one 64-byte report per millisecond each
// way), with the product's fixed waits. Prints the measured time, the floor (the fixed waits
// plus one millisecond per report and per acknowledgement) and their ratio.
//   bench_upgrade.exe [--runs N]
#include "DeviceManager.h"
#include "UpgradeHarness.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The fixed waits of a run through the switch: three restart steps, the wait after the
// reconnection and the one before the data, six final steps and the last one.
DWORD FixedWaitsMs(const CAudioEffController::Waits& w)
{
    return 3 * w.dwRestartStep + 2 * w.dwSettle + 6 * w.dwFinishStep + w.dwLast;
}

double NowMs()
{
    LARGE_INTEGER f, c;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&c);
    return double(c.QuadPart) * 1000.0 / double(f.QuadPart);
}

} // namespace

int main(int argc, char** argv)
{
    int runs = 1;
    for (int i = 1; i < argc; ++i)
    {
        if (!std::strcmp(argv[i], "--runs") && i + 1 < argc) runs = std::atoi(argv[++i]);
    }
    if (runs < 1) runs = 1;

    const CAudioEffController::Waits productWaits;
    double worst = 0.0;
    int failures = 0;
    for (int run = 1; run <= runs; ++run)
    {
        CSimUpgradeDevice::Config config;
        config.paced = true;
        config.restartMs = 1000; // back on the bus well within the restart wait
        CUpgradeHarness h(config);
        h.Controller().SetWaits(productWaits);

        double t0 = NowMs();
        CUpgradeHarness::Outcome out = h.RunUpgrade(120000);
        double measured = NowMs() - t0;

        size_t reports = h.Device().Device().ReceivedCount();
        size_t acks = h.Device().Device().InputReportsSent();
        double floor = double(FixedWaitsMs(productWaits)) + double(reports) + double(acks);
        double ratio = measured / floor;
        if (!out.ended || out.status != 0 || !h.Device().ImageComplete())
        {
            ++failures;
            std::printf("run %d: the upgrade did not succeed (status %d)\n", run, out.status);
            continue;
        }
        std::printf("run %d: measured %.0f ms, floor %.0f ms (fixed waits %lu ms + %zu reports + %zu "
                    "acknowledgements at 1 ms), ratio %.4f\n",
                    run, measured, floor, (unsigned long)FixedWaitsMs(productWaits), reports, acks, ratio);
        if (ratio > worst) worst = ratio;
        std::fflush(stdout);
    }
    if (failures == runs) return 1;
    std::printf("worst ratio %.4f (target 1.03)\n", worst);
    return failures ? 1 : 0;
}
