// The 32-bit and the 64-bit build draw the same pixels: every screenshot the tests of this build
// saved (the main window, the dialogs, the control galleries) is compared with the one the same
// test saved in the other build's folder. Run after the tests of both builds; when the other
// build's tests have saved nothing there, there is nothing to compare and the test is skipped.
// Pictures older than a program of their own build that draws them (that build rebuilt, its
// tests not run again) are not compared. Pixels on edges and in gradients may differ by a level
// or two (ScreenshotComparison.h says why); the log names them and the largest difference.
#include "GdiplusSession.h"
#include "ScreenshotComparison.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace fs = std::filesystem;

namespace {

// The folder of this test program; the two build folders are given relative to it.
fs::path OwnFolder()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return fs::path(path).parent_path();
}

TEST(ScreenshotsAcrossBuilds, BothBuildsDrawTheSamePixels)
{
    const ScreenshotComparison::Build builds[2] = {
        {(OwnFolder() / VARNHOLD_THIS_BUILD).lexically_normal(), "this build"},
        {(OwnFolder() / VARNHOLD_OTHER_BUILD).lexically_normal(), std::string("the ") + VARNHOLD_OTHER_ARCH + " build"}};
    for (int side : {0, 1})
        if (ScreenshotComparison::Screenshots(builds[side].root).empty())
            GTEST_SKIP() << "the tests of " << builds[side].name << " have saved no screenshots under "
                         << (builds[side].root / L"tests").string() << (side ? " (they have not run here)" : "")
                         << "; nothing to compare";

    GdiplusSession gdiplus;
    ASSERT_TRUE(gdiplus.Ok());
    const ScreenshotComparison::Outcome outcome = ScreenshotComparison::Compare(builds[0], builds[1]);
    for (const std::string& fault : outcome.faults) ADD_FAILURE() << fault;
    std::string stale;
    for (const std::string& name : outcome.stale) stale += "\n  " + name;
    if (!stale.empty() && outcome.compared == 0 && outcome.faults.empty())
        GTEST_SKIP() << "every screenshot is older than a program of its own build that draws it (rebuilt since its "
                        "tests ran); run the tests of both builds again:"
                     << stale;
    printf("Compared %d screenshots of both builds\n", outcome.compared);
    if (!outcome.allowed.empty())
    {
        printf("Let pass, pixels on edges or gradients that differ by %d level%s at the most (the allowance is %d):\n",
               outcome.allowedMost, outcome.allowedMost == 1 ? "" : "s", ScreenshotComparison::kAllowedLevels);
        for (const std::string& line : outcome.allowed) printf("  %s\n", line.c_str());
    }
    if (!stale.empty()) printf("Not compared, older than a program of their own build that draws them:%s\n", stale.c_str());
}

} // namespace
