// The 32-bit and the 64-bit build draw the same pixels: every screenshot the tests of this build
// saved (the main window, the dialogs, the control galleries) is compared with the one the same
// test saved in the other build's folder. Run after the tests of both builds; when the other
// build's tests have saved nothing there, there is nothing to compare and the test is skipped.
// Pictures older than a program that draws them (a build rebuilt, its tests not run again) are
// not compared.
#include <gtest/gtest.h>
#include <windows.h>
#include <gdiplus.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The folder of this test program; the two build folders are given relative to it.
fs::path OwnFolder()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return fs::path(path).parent_path();
}

// Every PNG in a "screenshots" folder below the build folder's tests, by its path relative to
// the build folder (written with forward slashes, for the log).
std::map<std::string, fs::path> Screenshots(const fs::path& build)
{
    std::map<std::string, fs::path> shots;
    std::error_code ec;
    const fs::path tests = build / L"tests";
    if (!fs::is_directory(tests, ec)) return shots;
    for (fs::recursive_directory_iterator it(tests, ec), end; !ec && it != end; it.increment(ec))
    {
        const fs::path& file = it->path();
        if (file.parent_path().filename() != L"screenshots" || file.extension() != L".png") continue;
        if (!it->is_regular_file(ec)) continue;
        shots[fs::relative(file, build, ec).generic_string()] = file;
    }
    return shots;
}

// The time of the newest program in a build's folder that holds a screenshots folder: the
// programs that drew its pictures. The earliest time when there is none.
fs::file_time_type NewestProgram(const fs::path& programFolder)
{
    fs::file_time_type newest = fs::file_time_type::min();
    std::error_code ec;
    for (fs::directory_iterator it(programFolder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == L".exe") newest = std::max(newest, it->last_write_time(ec));
    return newest;
}

fs::file_time_type Saved(const fs::path& shot)
{
    std::error_code ec;
    const fs::file_time_type t = fs::last_write_time(shot, ec);
    return ec ? fs::file_time_type::min() : t;
}

struct Pixels
{
    UINT width = 0, height = 0;
    std::vector<UINT32> argb; // row by row, 0xAARRGGBB
};

bool Load(const fs::path& file, Pixels& out)
{
    Gdiplus::Bitmap bitmap(file.wstring().c_str());
    if (bitmap.GetLastStatus() != Gdiplus::Ok) return false;
    out.width = bitmap.GetWidth();
    out.height = bitmap.GetHeight();
    out.argb.assign(static_cast<size_t>(out.width) * out.height, 0);
    Gdiplus::Rect all(0, 0, static_cast<INT>(out.width), static_cast<INT>(out.height));
    Gdiplus::BitmapData data = {};
    data.Width = out.width;
    data.Height = out.height;
    data.Stride = static_cast<INT>(out.width * 4);
    data.PixelFormat = PixelFormat32bppARGB;
    data.Scan0 = out.argb.data();
    if (bitmap.LockBits(&all, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeUserInputBuf, PixelFormat32bppARGB,
                        &data) != Gdiplus::Ok)
        return false;
    bitmap.UnlockBits(&data);
    return true;
}

std::string Hex(UINT32 v)
{
    char text[16];
    snprintf(text, sizeof text, "%08X", static_cast<unsigned>(v));
    return text;
}

// "" when the two pictures are the same; otherwise what differs: the size, or how many pixels,
// where, and the first of them.
std::string Difference(const Pixels& mine, const Pixels& other)
{
    std::ostringstream out;
    if (mine.width != other.width || mine.height != other.height)
    {
        out << "size " << mine.width << "x" << mine.height << " here, " << other.width << "x" << other.height << " there";
        return out.str();
    }
    size_t count = 0;
    UINT left = mine.width, top = mine.height, right = 0, bottom = 0;
    size_t first = 0;
    for (size_t i = 0; i < mine.argb.size(); ++i)
    {
        if (mine.argb[i] == other.argb[i]) continue;
        if (count++ == 0) first = i;
        const UINT x = static_cast<UINT>(i % mine.width), y = static_cast<UINT>(i / mine.width);
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x + 1);
        bottom = std::max(bottom, y + 1);
    }
    if (count == 0) return std::string();
    out << count << " pixels differ within (" << left << "," << top << ")-(" << right << "," << bottom << "); the first at ("
        << first % mine.width << "," << first / mine.width << "): " << Hex(mine.argb[first]) << " here, "
        << Hex(other.argb[first]) << " there";
    return out.str();
}

class GdiplusSession
{
public:
    GdiplusSession()
    {
        Gdiplus::GdiplusStartupInput input;
        m_ok = Gdiplus::GdiplusStartup(&m_token, &input, nullptr) == Gdiplus::Ok;
    }
    ~GdiplusSession()
    {
        if (m_ok) Gdiplus::GdiplusShutdown(m_token);
    }
    bool Ok() const { return m_ok; }

private:
    ULONG_PTR m_token = 0;
    bool m_ok = false;
};

TEST(ScreenshotsAcrossBuilds, BothBuildsDrawTheSamePixels)
{
    const fs::path roots[2] = {(OwnFolder() / VARNHOLD_THIS_BUILD).lexically_normal(),
                               (OwnFolder() / VARNHOLD_OTHER_BUILD).lexically_normal()};
    const std::string names[2] = {"this build", std::string("the ") + VARNHOLD_OTHER_ARCH + " build"};
    const std::map<std::string, fs::path> shots[2] = {Screenshots(roots[0]), Screenshots(roots[1])};
    for (int side : {0, 1})
        if (shots[side].empty())
            GTEST_SKIP() << "the tests of " << names[side] << " have saved no screenshots under "
                         << (roots[side] / L"tests").string() << (side ? " (they have not run here)" : "")
                         << "; nothing to compare";

    // A picture counts only when saved after the programs of both builds that draw it were last
    // built: then both come from the same sources. An older one (a build rebuilt, its tests not run
    // again) tells nothing of what the builds draw now.
    std::map<std::string, fs::file_time_type> built; // by screenshots folder
    auto builtTime = [&](const std::string& name) {
        const std::string folder = fs::path(name).parent_path().generic_string();
        auto it = built.find(folder);
        if (it == built.end())
        {
            const fs::path programs = fs::path(folder).parent_path();
            it = built.emplace(folder, std::max(NewestProgram(roots[0] / programs), NewestProgram(roots[1] / programs))).first;
        }
        return it->second;
    };
    // Whether a build's tests saved any current picture in the folder of this one.
    auto folderCurrent = [&](int side, const std::string& name) {
        const std::string folder = fs::path(name).parent_path().generic_string() + "/";
        for (const auto& shot : shots[side])
            if (shot.first.compare(0, folder.size(), folder) == 0 && Saved(shot.second) >= builtTime(name)) return true;
        return false;
    };

    GdiplusSession gdiplus;
    ASSERT_TRUE(gdiplus.Ok());
    std::map<std::string, int> all;
    for (int side : {0, 1})
        for (const auto& shot : shots[side]) all[shot.first] |= 1 << side;
    int compared = 0;
    std::string stale;
    for (const auto& entry : all)
    {
        const std::string& name = entry.first;
        SCOPED_TRACE(name);
        const fs::file_time_type drawn = builtTime(name);
        if (entry.second != 3)
        {
            const int saver = entry.second == 1 ? 0 : 1;
            if (Saved(shots[saver].at(name)) >= drawn && folderCurrent(1 - saver, name))
                ADD_FAILURE() << "saved by " << names[saver] << ", missing in " << names[1 - saver];
            else
                stale += "\n  " + name;
            continue;
        }
        const fs::path& mine = shots[0].at(name);
        const fs::path& other = shots[1].at(name);
        if (Saved(mine) < drawn || Saved(other) < drawn)
        {
            stale += "\n  " + name;
            continue;
        }
        Pixels a, b;
        if (!Load(mine, a) || !Load(other, b))
        {
            ADD_FAILURE() << "cannot read " << mine.string() << " or " << other.string();
            continue;
        }
        ++compared;
        EXPECT_EQ("", Difference(a, b)) << names[0] << " (here, " << mine.string() << ") against " << names[1]
                                        << " (there, " << other.string() << ")";
    }
    if (!stale.empty() && compared == 0 && !HasFailure())
        GTEST_SKIP() << "every screenshot is older than a program of one build that draws it (rebuilt since its "
                        "tests ran); run the tests of both builds again:"
                     << stale;
    if (!stale.empty()) printf("Not compared, older than a program of one build that draws them:%s\n", stale.c_str());
}

} // namespace
