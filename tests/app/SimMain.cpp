// The program with the simulated device in place of the system's HID enumeration, for the
// end-to-end tests. Started plainly it is the program as shipped (over the simulator); with
// "--scenario NAME --result FILE [--out DIR]" it also runs the named scenario on a second
// thread and writes the scenario's result to FILE when the program has ended; with "--soak" it
// runs the soak instead (Soak.h).
#include "App.h"
#include "DelayLoad.h"
#include "ScenarioHost.h"
#include "Scenarios.h"
#include "Soak.h"

#include <windows.h>
#include <shellapi.h>

#include <string>
#include <thread>

namespace {

std::wstring ArgAfter(int argc, wchar_t** argv, const wchar_t* name)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (wcscmp(argv[i], name) == 0) return argv[i + 1];
    return std::wstring();
}

} // namespace

int WINAPI wWinMain(HINSTANCE hInst, HINSTANCE, LPWSTR, int)
{
    RestrictDllSearchToSystemFolder(); // as the shipped program does
    const EntryState entry = ReadEntryState();
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    for (int i = 1; argv && i < argc; ++i)
        if (wcscmp(argv[i], L"--soak") == 0) {
            const int code = RunSoakProgram(hInst, argc, argv);
            LocalFree(argv);
            return code;
        }
    const std::wstring scenarioName = argv ? ArgAfter(argc, argv, L"--scenario") : std::wstring();
    const std::wstring resultPath = argv ? ArgAfter(argc, argv, L"--result") : std::wstring();
    ScenarioOptions options;
    options.outDir = argv ? ArgAfter(argc, argv, L"--out") : std::wstring();
    options.entry = entry;
    if (argv) LocalFree(argv);

    const ScenarioFn scenario = FindScenario(scenarioName);
    if (!scenario) return VarnholdMain(hInst);

    CScenarioHost host;
    ScenarioDevices devices;
    PrepareScenario(scenarioName, devices); // devices present at start-up
    host.Attach();
    std::thread runner([&] { scenario(host, devices, options); });
    VarnholdMain(hInst);
    host.SetProgramEnded();
    runner.join();
    host.WriteResult(resultPath, std::string(scenarioName.begin(), scenarioName.end()));
    return host.Passed() ? 0 : 1;
}
