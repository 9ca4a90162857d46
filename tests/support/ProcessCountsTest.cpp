// The soak's counters: each follows what the process creates and frees, so a leak of one object
// per cycle shows.
#include "ProcessCounts.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// The figure for one kind of object, sampled the way the soak does.
long Handles() { return SampleProcessCounts().handles; }
long Gdi() { return SampleProcessCounts().gdiObjects; }
long User() { return SampleProcessCounts().userObjects; }
long Threads() { return SampleProcessCounts().threads; }

} // namespace

TEST(ProcessCounts, EveryFigureIsTaken)
{
    const ProcessCounts c = SampleProcessCounts();
    EXPECT_GT(c.handles, 0);
    EXPECT_GT(c.gdiObjects, 0); // the stock objects at least
    EXPECT_GE(c.userObjects, 0);
    EXPECT_GT(c.privateBytes, 0);
    EXPECT_GE(c.threads, 1);
    printf("sources: %s\n", c.sources.c_str());
}

TEST(ProcessCounts, KernelHandlesCountedListedAndReleased)
{
    // The first named object opens the directory of named objects, which stays open.
    CloseHandle(CreateEventW(nullptr, TRUE, FALSE, L"VarnholdProcessCountsWarmUp"));
    const long before = Handles();
    HANDLE events[5];
    for (HANDLE& e : events) e = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    EXPECT_EQ(before + 5, Handles());
    HANDLE named = CreateEventW(nullptr, TRUE, FALSE, L"VarnholdProcessCountsTest");
    bool listed = false;
    for (const OwnHandle& h : ListOwnHandles())
        if (h.value == reinterpret_cast<ULONG_PTR>(named)) {
            listed = true;
            EXPECT_EQ(0u, h.what.find(L"Event")) << std::string(h.what.begin(), h.what.end());
            EXPECT_NE(std::wstring::npos, h.what.find(L"VarnholdProcessCountsTest"));
        }
    EXPECT_TRUE(listed);
    CloseHandle(named);
    for (HANDLE e : events) CloseHandle(e);
    EXPECT_EQ(before, Handles());
}

// A handle far up the table, above a long run of closed ones, is counted and listed like any other.
TEST(ProcessCounts, HandlesFarUpTheTableAreCountedAndListed)
{
    const long before = Handles();
    std::vector<HANDLE> events(400);
    for (HANDLE& e : events) e = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    const size_t kept = 3;
    for (size_t i = 0; i + kept < events.size(); ++i) CloseHandle(events[i]);
    EXPECT_EQ(before + long(kept), Handles());
    const std::vector<OwnHandle> listed = ListOwnHandles();
    for (size_t i = events.size() - kept; i < events.size(); ++i) {
        const ULONG_PTR value = reinterpret_cast<ULONG_PTR>(events[i]);
        bool found = false;
        for (const OwnHandle& h : listed) found = found || h.value == value;
        EXPECT_TRUE(found) << "handle " << value << " is not listed";
        CloseHandle(events[i]);
    }
    EXPECT_EQ(before, Handles());
}

TEST(ProcessCounts, GdiObjectsCountedAndReleased)
{
    const long before = Gdi();
    HBITMAP bmp = CreateBitmap(8, 8, 1, 32, nullptr);
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    HRGN rgn = CreateRectRgn(0, 0, 4, 4);
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(before + 4, Gdi());
    DeleteDC(dc);
    DeleteObject(rgn);
    DeleteObject(brush);
    DeleteObject(bmp);
    EXPECT_EQ(before, Gdi());
}

TEST(ProcessCounts, UserObjectsCountWindowsMenusAndIcons)
{
    // A thread's first window brings what the system keeps per thread with windows (Wine: an
    // input-method window), which stays: the count starts after it.
    HWND first = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(first);
    const long before = User();
    HWND top = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    HWND child = CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 5, 5, top, nullptr, nullptr, nullptr);
    HWND message = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_TRUE(top && child && message);
    EXPECT_EQ(before + 3, User()) << "windows: top-level, child and message-only";

    const long windows = User();
    HMENU menu = CreatePopupMenu();
    BYTE andMask[32 * 4], xorMask[32 * 4];
    memset(andMask, 0xFF, sizeof(andMask));
    memset(xorMask, 0, sizeof(xorMask));
    HICON icon = CreateIcon(nullptr, 32, 32, 1, 1, andMask, xorMask);
    ASSERT_TRUE(menu && icon);
    EXPECT_EQ(windows + 2, User()) << "a menu and an icon";

    DestroyIcon(icon);
    DestroyMenu(menu);
    DestroyWindow(message);
    DestroyWindow(top); // and its child
    EXPECT_EQ(before, User());
    DestroyWindow(first);
}

TEST(ProcessCounts, ThreadsCountedUntilTheyEnd)
{
    const long before = Threads();
    HANDLE go = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::vector<std::thread> threads;
    for (int i = 0; i < 3; ++i) threads.emplace_back([go] { WaitForSingleObject(go, INFINITE); });
    EXPECT_EQ(before + 3, Threads());
    SetEvent(go);
    for (std::thread& t : threads) t.join();
    CloseHandle(go);
    EXPECT_EQ(before, Threads());
}

TEST(ProcessCounts, PrivateBytesFollowCommittedMemory)
{
    const long long before = SampleProcessCounts().privateBytes;
    const SIZE_T size = 16u << 20;
    void* block = VirtualAlloc(nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    ASSERT_NE(nullptr, block);
    memset(block, 1, size);
    const long long grown = SampleProcessCounts().privateBytes;
    EXPECT_GE(grown - before, static_cast<long long>(size) * 9 / 10);
    VirtualFree(block, 0, MEM_RELEASE);
    const long long after = SampleProcessCounts().privateBytes;
    EXPECT_LE(after - before, static_cast<long long>(size) / 10);
}
