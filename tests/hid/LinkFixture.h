#pragma once
// A device manager with its receive thread, a simulated device, a recording logger and listener.
#include "DeviceManager.h"
#include "RecordingConnectionListener.h"
#include "RecordingLogMgr.h"
#include "SimDevice.h"
#include "TestWaits.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <thread>

// The wait for an answer that the simulated device gives, where the product waits 200 ms: seconds,
// so that the answer is in time however busy the machine is. Only a call in which the device leaves
// a report unanswered waits it out.
constexpr DWORD kAnswerWaitMs = 10000;

template <typename F>
long long ElapsedMs(F&& f)
{
    auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

// Runs f on a thread of its own and waits up to boundMs for it to return: for a call that must not
// hang, with a bound far above the waits it is allowed. A call still running then cannot be undone:
// the failure is reported and the test program ends at once, failing, instead of hanging.
inline void ExpectReturnsWithin(DWORD boundMs, const char* what, const std::function<void()>& f)
{
    HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::thread worker([&] {
        f();
        SetEvent(done);
    });
    if (WaitForSingleObject(done, boundMs) != WAIT_OBJECT_0) {
        ADD_FAILURE() << what << ": has not returned after " << boundMs << " ms";
        fflush(stdout);
        fflush(stderr);
        TerminateProcess(GetCurrentProcess(), 1);
    }
    worker.join();
    CloseHandle(done);
}

inline DWORD HandleCount()
{
    DWORD count = 0;
    GetProcessHandleCount(GetCurrentProcess(), &count);
    return count;
}

// The simulator closes its side of a handle when it notices the close: give it time.
inline DWORD SettledHandleCount(DWORD target)
{
    DWORD count = HandleCount();
    WaitUntil([&] { return (count = HandleCount()) <= target; });
    return count;
}

class LinkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_manager = std::make_unique<CDeviceManager>();
        m_manager->SetConnectionListener(&m_listener);
        ASSERT_TRUE(m_manager->StartRecvThread());
    }

    void TearDown() override
    {
        if (m_manager) m_manager->DisconnectDevice();
        m_manager.reset();
    }

    std::shared_ptr<CProtocol> Connect()
    {
        EXPECT_TRUE(m_manager->ConnectDevice(m_sim.Path().c_str()));
        return m_manager->GetProtocol();
    }

    CRecordingLogMgr m_log;
    CRecordingLogMgr::Scope m_scope{m_log};
    CSimDevice m_sim;
    CRecordingConnectionListener m_listener;
    std::unique_ptr<CDeviceManager> m_manager;
};
