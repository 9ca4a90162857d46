// Checks of the platform the tests stand on: the Wine runtime the whole suite relies on.
#include <gtest/gtest.h>
#include <windows.h>

#include <thread>
#include <mutex>

TEST(Platform, PosixRuntimeGivesStdThreads)
{
    std::mutex m;
    int value = 0;
    std::thread t([&] { std::lock_guard<std::mutex> lock(m); value = 42; });
    t.join();
    EXPECT_EQ(42, value);
}

TEST(Platform, WideFormatNeedsLsForWideArguments)
{
    wchar_t buf[64];
    _snwprintf(buf, 63, L"%ls-%d", L"abc", 7);
    buf[63] = 0;
    EXPECT_STREQ(L"abc-7", buf);
}

TEST(Platform, OverlappedEventsWork)
{
    HANDLE ev = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ASSERT_NE(nullptr, ev);
    EXPECT_EQ(WAIT_TIMEOUT, WaitForSingleObject(ev, 0));
    SetEvent(ev);
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(ev, 0));
    CloseHandle(ev);
}
