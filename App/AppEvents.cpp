/*
 * Constructors of the application events: each hands its sender to TplEventArgs and starts its
 * payload at zero, except the scale, which starts at 100 percent.
 */
#include "AppEvents.h"

EvenDeviceConnectStatu::EvenDeviceConnectStatu(SOUI::IObject* pSender) : TplEventArgs(pSender), m_nConnectStatu(0) {}

EventFirmwareUpgradeProgress::EventFirmwareUpgradeProgress(SOUI::IObject* pSender)
    : TplEventArgs(pSender), m_nProgress(0)
{
}

EventFirmwareUpgradeStatu::EventFirmwareUpgradeStatu(SOUI::IObject* pSender) : TplEventArgs(pSender), m_nStatu(0) {}

EventWndScale::EventWndScale(SOUI::IObject* pSender) : TplEventArgs(pSender), m_nScale(100) {}
