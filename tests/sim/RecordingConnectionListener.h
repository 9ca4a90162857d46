#pragma once
// Records the device manager's notifications as a string: "C" for a connection, "D" for a
// disconnection, in the order they came.
#include "IDeviceConnectionListener.h"

#include <mutex>
#include <string>

class CRecordingConnectionListener : public IDeviceConnectionListener
{
public:
    void OnConnectDevice() override { Add('C'); }
    void OnDisconnectDevice() override { Add('D'); }
    std::string Events() const
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_events;
    }
    void Clear()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_events.clear();
    }

private:
    void Add(char event)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_events += event;
    }
    mutable std::mutex m_lock;
    std::string m_events;
};
