#pragma once
// What two builds' tests drew: every screenshot the tests of one build saved below its build
// folder (in a "screenshots" folder beside the test program that drew it) is compared pixel for
// pixel with the one the same test saved in the other build's folder. A picture counts only
// while it is newer than every program of its own build in the folder that drew it: an older one
// is left from an earlier build of that architecture (rebuilt since, its tests not run again)
// and tells nothing of what the build draws now. When one build was linked after the other's
// tests ran is no matter: each build's pictures answer for its own programs.
// Pixels are equal, but for one allowance: a pixel on an edge or in a gradient in both pictures
// (it differs from a neighbour in each) may differ by up to kAllowedLevels in each channel. The
// 32-bit and the 64-bit Wine are two builds of the same GDI+, and their floating-point sums
// round an interpolated pixel's weight apart by a level now and then. A wrong colour inside an
// area, a shifted edge or a missing line differ by more, or where all is of one colour.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

class ScreenshotComparison
{
public:
    struct Build
    {
        std::filesystem::path root; // the build folder, holding "tests"
        std::string name;           // for the messages: "this build", "the i686 build"
    };
    struct Outcome
    {
        std::vector<std::string> faults; // a picture that differs, cannot be read, or is missing in one build
        std::vector<std::string> stale;  // not compared: older than a program of its own build that draws it
        std::vector<std::string> allowed; // a picture with pixels let pass by the allowance: where, by how much
        int allowedMost = 0;              // the largest difference let pass, in levels
        int compared = 0;
    };
    static const int kAllowedLevels = 2;

    // Every PNG in a "screenshots" folder below the build folder's tests, by its path relative to
    // the build folder, written with forward slashes.
    static std::map<std::string, std::filesystem::path> Screenshots(const std::filesystem::path& root);

    // Compares the current pictures of the two builds (GDI+ must be started).
    static Outcome Compare(const Build& a, const Build& b);
};
