#include "ScreenshotComparison.h"

#include <windows.h>
#include <gdiplus.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The time of the newest program in a folder: the programs that drew the pictures of the
// screenshots folder beside them. The earliest time when there is none.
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

// The largest difference of one channel between two pixels, in levels.
int Levels(UINT32 a, UINT32 b)
{
    int most = 0;
    for (int shift = 0; shift < 32; shift += 8)
        most = std::max(most, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
    return most;
}

// Whether the pixel differs from one of its neighbours: it lies on an edge or in a gradient, not
// inside an area of one colour.
bool OnEdge(const Pixels& p, UINT x, UINT y)
{
    const UINT32 own = p.argb[static_cast<size_t>(y) * p.width + x];
    for (UINT ny = y ? y - 1 : y; ny <= y + 1 && ny < p.height; ++ny)
        for (UINT nx = x ? x - 1 : x; nx <= x + 1 && nx < p.width; ++nx)
            if (p.argb[static_cast<size_t>(ny) * p.width + nx] != own) return true;
    return false;
}

// Where two pictures differ: the pixels that differ, and those let pass.
struct Differences
{
    size_t count = 0, first = 0;
    UINT left = 0, top = 0, right = 0, bottom = 0;
    int most = 0;

    void Add(size_t i, UINT width, int levels)
    {
        const UINT x = static_cast<UINT>(i % width), y = static_cast<UINT>(i / width);
        if (count++ == 0)
        {
            first = i;
            left = right = x;
            top = bottom = y;
        }
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x + 1);
        bottom = std::max(bottom, y + 1);
        most = std::max(most, levels);
    }
    void Describe(std::ostream& out, const Pixels& mine, const Pixels& other) const
    {
        out << count << " pixels differ within (" << left << "," << top << ")-(" << right << "," << bottom
            << "); the first at (" << first % mine.width << "," << first / mine.width << "): " << Hex(mine.argb[first])
            << " here, " << Hex(other.argb[first]) << " there";
    }
};

// What differs between the two pictures: the size, or how many pixels, where, and the first of
// them ("" when nothing does). A pixel on an edge or in a gradient in both pictures may differ
// by up to ScreenshotComparison::kAllowedLevels in each channel: the two builds of Wine's GDI+
// round the weights of what they interpolate apart by a level now and then. Those pixels go to
// *allowed, described alike.
std::string Difference(const Pixels& mine, const Pixels& other, std::string* allowed, int* allowedMost)
{
    std::ostringstream out;
    if (mine.width != other.width || mine.height != other.height)
    {
        out << "size " << mine.width << "x" << mine.height << " here, " << other.width << "x" << other.height << " there";
        return out.str();
    }
    Differences differ, let;
    for (size_t i = 0; i < mine.argb.size(); ++i)
    {
        if (mine.argb[i] == other.argb[i]) continue;
        const int levels = Levels(mine.argb[i], other.argb[i]);
        const UINT x = static_cast<UINT>(i % mine.width), y = static_cast<UINT>(i / mine.width);
        if (levels <= ScreenshotComparison::kAllowedLevels && OnEdge(mine, x, y) && OnEdge(other, x, y))
            let.Add(i, mine.width, levels);
        else
            differ.Add(i, mine.width, levels);
    }
    if (let.count)
    {
        std::ostringstream text;
        let.Describe(text, mine, other);
        text << ", by " << let.most << " level" << (let.most == 1 ? "" : "s") << " at the most, on edges or gradients";
        *allowed = text.str();
        *allowedMost = let.most;
    }
    if (differ.count == 0) return std::string();
    differ.Describe(out, mine, other);
    return out.str();
}

// The folder of a picture's name ("tests/dialogs/screenshots/inputdlg_100.png" gives
// "tests/dialogs/screenshots").
std::string FolderOf(const std::string& name)
{
    return fs::path(name).parent_path().generic_string();
}

// One build's pictures and whether each is current: newer than every program of that build in
// the folder that drew it.
class BuildShots
{
public:
    explicit BuildShots(const ScreenshotComparison::Build& build)
        : m_build(build), m_shots(ScreenshotComparison::Screenshots(build.root))
    {
    }
    const std::string& Name() const { return m_build.name; }
    const std::map<std::string, fs::path>& Shots() const { return m_shots; }
    bool Current(const std::string& name)
    {
        const std::string folder = FolderOf(name);
        auto it = m_built.find(folder);
        if (it == m_built.end())
            it = m_built.emplace(folder, NewestProgram(m_build.root / fs::path(folder).parent_path())).first;
        return Saved(m_shots.at(name)) >= it->second;
    }
    // Whether this build's tests saved any current picture in the folder of the named one.
    bool FolderCurrent(const std::string& name)
    {
        const std::string folder = FolderOf(name) + "/";
        for (const auto& shot : m_shots)
            if (shot.first.compare(0, folder.size(), folder) == 0 && Current(shot.first)) return true;
        return false;
    }

private:
    const ScreenshotComparison::Build& m_build;
    std::map<std::string, fs::path> m_shots;
    std::map<std::string, fs::file_time_type> m_built; // by screenshots folder
};

} // namespace

std::map<std::string, fs::path> ScreenshotComparison::Screenshots(const fs::path& root)
{
    std::map<std::string, fs::path> shots;
    std::error_code ec;
    const fs::path tests = root / L"tests";
    if (!fs::is_directory(tests, ec)) return shots;
    for (fs::recursive_directory_iterator it(tests, ec), end; !ec && it != end; it.increment(ec))
    {
        const fs::path& file = it->path();
        if (file.parent_path().filename() != L"screenshots" || file.extension() != L".png") continue;
        if (!it->is_regular_file(ec)) continue;
        shots[fs::relative(file, root, ec).generic_string()] = file;
    }
    return shots;
}

ScreenshotComparison::Outcome ScreenshotComparison::Compare(const Build& a, const Build& b)
{
    BuildShots builds[2] = {BuildShots(a), BuildShots(b)};
    std::map<std::string, int> all; // by name: bit 0 saved by a, bit 1 by b
    for (int side : {0, 1})
        for (const auto& shot : builds[side].Shots()) all[shot.first] |= 1 << side;
    Outcome outcome;
    for (const auto& entry : all)
    {
        const std::string& name = entry.first;
        if (entry.second != 3)
        {
            BuildShots& saver = builds[entry.second == 1 ? 0 : 1];
            BuildShots& other = builds[entry.second == 1 ? 1 : 0];
            if (saver.Current(name) && other.FolderCurrent(name))
                outcome.faults.push_back(name + ": saved by " + saver.Name() + ", missing in " + other.Name());
            else
                outcome.stale.push_back(name);
            continue;
        }
        if (!builds[0].Current(name) || !builds[1].Current(name))
        {
            outcome.stale.push_back(name);
            continue;
        }
        const fs::path& mine = builds[0].Shots().at(name);
        const fs::path& other = builds[1].Shots().at(name);
        Pixels pa, pb;
        if (!Load(mine, pa) || !Load(other, pb))
        {
            outcome.faults.push_back(name + ": cannot read " + mine.string() + " or " + other.string());
            continue;
        }
        ++outcome.compared;
        std::string allowed;
        int most = 0;
        const std::string difference = Difference(pa, pb, &allowed, &most);
        if (!difference.empty())
            outcome.faults.push_back(name + ": " + difference + "; " + a.name + " (here, " + mine.string() + ") against " +
                                     b.name + " (there, " + other.string() + ")");
        if (!allowed.empty()) outcome.allowed.push_back(name + ": " + allowed);
        outcome.allowedMost = std::max(outcome.allowedMost, most);
    }
    return outcome;
}
