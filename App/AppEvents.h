#pragma once
// The application events: how the device link and the upgrade thread tell the main window about
// the connection and the upgrade. Each is created with one reference, gets its payload written,
// is posted to the notify centre (SNotifyCenter::PostEvent) and released by its poster; the
// centre delivers it on the UI thread.
#include "EventArgs.h"

enum AppEventId
{
    EVT_WND_SCALE = 10002000,
    EVT_CONNECT_DEVICE = 10010000,
    EVT_FIRMWARE_UPGRADE_PROGRESS = 10010001,
    EVT_FIRMWARE_UPGRADE_STATU = 10010002,
};

// A device link was opened (0), or taken down or failed to open (1).
class EvenDeviceConnectStatu : public SOUI::TplEventArgs<EvenDeviceConnectStatu>
{
    SOUI_CLASS_NAME(EvenDeviceConnectStatu, SOUI::EventArgs, L"event_connect_device")
public:
    enum { EventID = EVT_CONNECT_DEVICE };
    explicit EvenDeviceConnectStatu(SOUI::IObject* pSender = nullptr);
    int m_nConnectStatu;
};

// Percentage of the upgrade done.
class EventFirmwareUpgradeProgress : public SOUI::TplEventArgs<EventFirmwareUpgradeProgress>
{
    SOUI_CLASS_NAME(EventFirmwareUpgradeProgress, SOUI::EventArgs, L"event_firmware_upgrade_progress")
public:
    enum { EventID = EVT_FIRMWARE_UPGRADE_PROGRESS };
    explicit EventFirmwareUpgradeProgress(SOUI::IObject* pSender = nullptr);
    int m_nProgress;
};

// Outcome of an upgrade: 0 success, 1 failure, with the failure text (the event's own copy).
class EventFirmwareUpgradeStatu : public SOUI::TplEventArgs<EventFirmwareUpgradeStatu>
{
    SOUI_CLASS_NAME(EventFirmwareUpgradeStatu, SOUI::EventArgs, L"event_firmware_upgrade_statu")
public:
    enum { EventID = EVT_FIRMWARE_UPGRADE_STATU };
    explicit EventFirmwareUpgradeStatu(SOUI::IObject* pSender = nullptr);
    int m_nStatu;
    SOUI::SStringW m_strMessage;
};

// New scale of a DPI-zoom dialog, in percent of 96 dpi (its id is registered by no one).
class EventWndScale : public SOUI::TplEventArgs<EventWndScale>
{
    SOUI_CLASS_NAME(EventWndScale, SOUI::EventArgs, L"event_send_data_to_device_finish")
public:
    enum { EventID = EVT_WND_SCALE };
    explicit EventWndScale(SOUI::IObject* pSender = nullptr);
    int m_nScale;
};
