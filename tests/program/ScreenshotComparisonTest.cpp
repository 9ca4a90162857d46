// The rules of the comparison of two builds' screenshots, on two build folders that this test
// makes: pictures it draws and saves itself, one of them changed on purpose, and programs whose
// times say which pictures are current.
#include "GdiplusSession.h"
#include "ScreenshotComparison.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <gdiplus.h>

#include <chrono>
#include <string>

namespace fs = std::filesystem;

namespace {

// What a build's tests saved as the picture under comparison.
enum class Shot
{
    None,
    Drawn,         // as drawn
    PixelColour,   // one pixel inside the rectangle in another colour
    FlatOneLevel,  // one pixel inside the rectangle one level lighter
    RampOneLevel,  // one pixel of the gradient one level lighter
    RampTwoLevels, // one pixel of the gradient two levels lighter
    RampThreeLevels,
    EdgeShifted,   // the rectangle one pixel further right
    LineMissing,   // the gradient's first row left out
};

// A picture as a test draws one: a backdrop, a gradient band at (2,2)-(40,6) and a rectangle
// with sharp edges at (10,8)-(30,24), changed as asked. False when it could not be saved.
bool SavePicture(Shot shot, const fs::path& file)
{
    Gdiplus::Bitmap bitmap(48, 32, PixelFormat32bppARGB);
    {
        Gdiplus::Graphics g(&bitmap);
        g.Clear(Gdiplus::Color(255, 0xD8, 0xD8, 0xD8));
        Gdiplus::LinearGradientBrush ramp(Gdiplus::Point(2, 0), Gdiplus::Point(40, 0), Gdiplus::Color(255, 0xC0, 0xC8, 0xD0),
                                          Gdiplus::Color(255, 0x20, 0x28, 0x30));
        const int top = shot == Shot::LineMissing ? 3 : 2;
        g.FillRectangle(&ramp, 2, top, 38, 6 - top);
        Gdiplus::SolidBrush dark(Gdiplus::Color(255, 0x30, 0x30, 0x30));
        g.FillRectangle(&dark, shot == Shot::EdgeShifted ? 11 : 10, 8, 20, 16);
    }
    auto lighter = [&](INT x, INT y, int levels) {
        Gdiplus::Color c;
        bitmap.GetPixel(x, y, &c);
        bitmap.SetPixel(x, y, Gdiplus::Color(c.GetA(), c.GetR() + levels, c.GetG(), c.GetB()));
    };
    if (shot == Shot::PixelColour) bitmap.SetPixel(20, 16, Gdiplus::Color(255, 0x30, 0x30, 0x60));
    if (shot == Shot::FlatOneLevel) lighter(20, 16, 1);
    if (shot == Shot::RampOneLevel) lighter(20, 3, 1);
    if (shot == Shot::RampTwoLevels) lighter(20, 3, 2);
    if (shot == Shot::RampThreeLevels) lighter(20, 3, 3);
    // PNG encoder {557CF406-1A04-11D3-9A73-0000F81EF32E}.
    const CLSID png = {0x557cf406, 0x1a04, 0x11d3, {0x9a, 0x73, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
    return bitmap.Save(file.wstring().c_str(), &png, nullptr) == Gdiplus::Ok;
}

// A build folder as a build's tests leave it: the program that draws, and beside it the
// screenshots its tests saved ("shot.png" as asked, "other.png" as drawn when asked).
struct BuildFolder
{
    Shot shot;
    bool other;
    int linked, saved; // minutes after the start: when the program was linked, when its tests saved
};

void Make(const fs::path& root, const BuildFolder& build, fs::file_time_type start)
{
    const fs::path area = root / L"tests" / L"dialogs", shots = area / L"screenshots";
    fs::create_directories(shots);
    const fs::path program = area / L"test_dialogs.exe";
    { FILE* f = _wfopen(program.wstring().c_str(), L"wb"); ASSERT_TRUE(f != nullptr); fclose(f); }
    fs::last_write_time(program, start + std::chrono::minutes(build.linked));
    auto save = [&](Shot shot, const wchar_t* name) {
        ASSERT_TRUE(SavePicture(shot, shots / name)) << (shots / name).string();
        fs::last_write_time(shots / name, start + std::chrono::minutes(build.saved));
    };
    if (build.shot != Shot::None) save(build.shot, L"shot.png");
    if (build.other) save(Shot::Drawn, L"other.png");
}

TEST(ScreenshotComparison, ComparesTheCurrentPicturesOfBothBuildsPixelForPixel)
{
    GdiplusSession gdiplus;
    ASSERT_TRUE(gdiplus.Ok());
    wchar_t tmp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, tmp);
    const struct Folder
    {
        fs::path path;
        ~Folder()
        {
            std::error_code ec;
            fs::remove_all(path, ec);
        }
    } base = {fs::path(tmp) / (L"varnhold-shot-rules-" + std::to_wstring(GetCurrentProcessId()))};
    const fs::file_time_type start = fs::file_time_type::clock::now() - std::chrono::hours(1);

    // A fresh run: the first build linked (0) and its tests saved (1), then the second build linked
    // (2) and its tests saved (3).
    const struct
    {
        const char* what;
        BuildFolder a, b;
        int compared;
        const char* fault; // a part of the one fault expected; null: none
        int stale;
        int allowedMost; // the largest difference let pass
    } cases[] = {
        {"the same pictures, a fresh run", {Shot::Drawn, false, 0, 1}, {Shot::Drawn, false, 2, 3}, 1, nullptr, 0, 0},
        {"the same pictures, the second build's tests first", {Shot::Drawn, false, 2, 3}, {Shot::Drawn, false, 0, 1}, 1,
         nullptr, 0, 0},
        {"one pixel's colour changed", {Shot::Drawn, false, 0, 1}, {Shot::PixelColour, false, 2, 3}, 1,
         "shot.png: 1 pixels differ within (20,16)-(21,17); the first at (20,16): FF303030 here, FF303060 there", 0, 0},
        {"one pixel inside an area one level lighter", {Shot::Drawn, false, 0, 1}, {Shot::FlatOneLevel, false, 2, 3}, 1,
         "shot.png: 1 pixels differ within (20,16)-(21,17); the first at (20,16): FF303030 here, FF313030 there", 0, 0},
        {"one pixel of a gradient one level lighter", {Shot::Drawn, false, 0, 1}, {Shot::RampOneLevel, false, 2, 3}, 1,
         nullptr, 0, 1},
        {"one pixel of a gradient two levels lighter", {Shot::Drawn, false, 0, 1}, {Shot::RampTwoLevels, false, 2, 3}, 1,
         nullptr, 0, 2},
        {"one pixel of a gradient three levels lighter", {Shot::Drawn, false, 0, 1}, {Shot::RampThreeLevels, false, 2, 3},
         1, "shot.png: 1 pixels differ within (20,3)-(21,4)", 0, 0},
        {"an edge shifted by one pixel", {Shot::Drawn, false, 0, 1}, {Shot::EdgeShifted, false, 2, 3}, 1,
         "shot.png: 32 pixels differ within (10,8)-(31,24); the first at (10,8): FF303030 here, FFD8D8D8 there", 0, 0},
        {"a line missing", {Shot::Drawn, false, 0, 1}, {Shot::LineMissing, false, 2, 3}, 1,
         "shot.png: 38 pixels differ within (2,2)-(40,3)", 0, 0},
        {"a picture left from before its own build was linked again", {Shot::Drawn, false, 2, 1},
         {Shot::EdgeShifted, false, 0, 3}, 0, nullptr, 1, 0},
        {"the other build's picture left from before it was linked again", {Shot::Drawn, false, 0, 1},
         {Shot::EdgeShifted, false, 3, 2}, 0, nullptr, 1, 0},
        {"a picture missing in a build whose tests saved current ones beside it", {Shot::Drawn, true, 0, 1},
         {Shot::None, true, 2, 3}, 1, "shot.png: saved by build a, missing in build b", 0, 0},
        {"a picture missing in a build whose pictures beside it are left from before", {Shot::Drawn, true, 0, 1},
         {Shot::None, true, 3, 2}, 0, nullptr, 2, 0},
    };
    int n = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const fs::path folder = base.path / std::to_wstring(n++);
        const ScreenshotComparison::Build a = {folder / L"a", "build a"}, b = {folder / L"b", "build b"};
        ASSERT_NO_FATAL_FAILURE(Make(a.root, c.a, start));
        ASSERT_NO_FATAL_FAILURE(Make(b.root, c.b, start));
        const ScreenshotComparison::Outcome outcome = ScreenshotComparison::Compare(a, b);
        EXPECT_EQ(c.compared, outcome.compared);
        EXPECT_EQ(c.stale, static_cast<int>(outcome.stale.size()));
        EXPECT_EQ(c.allowedMost, outcome.allowedMost);
        EXPECT_EQ(c.allowedMost ? 1u : 0u, outcome.allowed.size());
        EXPECT_EQ(c.fault ? 1u : 0u, outcome.faults.size()) << (outcome.faults.empty() ? "" : outcome.faults[0]);
        if (c.fault && outcome.faults.size() == 1)
        {
            EXPECT_NE(std::string::npos, outcome.faults[0].find(c.fault)) << outcome.faults[0];
        }
    }
}

} // namespace
