// Identity of the application events: ids, names, kind and the exact IsOfType test.
#include <gtest/gtest.h>

#include "AppEvents.h"

using namespace SOUI;

// Each of the four event classes must report the id and name in its row of expected, through both
// the object and the type accessors.
TEST(AppEvents, IdsNamesAndTypeTests)
{
    // Attach takes the freshly created objects into the smart pointers.
    SAutoRefPtr<EventArgs> events[4];
    events[0].Attach(new EvenDeviceConnectStatu);
    events[1].Attach(new EventFirmwareUpgradeProgress);
    events[2].Attach(new EventFirmwareUpgradeStatu);
    events[3].Attach(new EventWndScale);
    const struct
    {
        int id;
        const wchar_t* name;
    } expected[4] = {{10010000, L"event_connect_device"},
                     {10010001, L"event_firmware_upgrade_progress"},
                     {10010002, L"event_firmware_upgrade_statu"},
                     {10002000, L"event_send_data_to_device_finish"}};

    for (int i = 0; i < 4; ++i)
    {
        EventArgs* e = events[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(expected[i].id, e->GetObjectId());
        EXPECT_STREQ(expected[i].name, e->GetObjectName());
        EXPECT_STREQ(expected[i].name, e->GetTypeName());
        EXPECT_EQ(-1, e->GetObjectKind());
        // IsOfType accepts the event's own name and the lowercase base name "eventargs", and
        // matches case-sensitively: "EventArgs" and the upper-cased own name are both rejected.
        EXPECT_TRUE(e->IsOfType(expected[i].name));
        EXPECT_TRUE(e->IsOfType(L"eventargs"));
        EXPECT_FALSE(e->IsOfType(L"EventArgs"));
        SStringW upper(expected[i].name);
        EXPECT_FALSE(e->IsOfType(upper.MakeUpper()));
        // (i + 1) % 4 wraps, so the last event is checked against the first one's name.
        EXPECT_FALSE(e->IsOfType(expected[(i + 1) % 4].name));
        // The base fields start out bubbling up, unhandled, with no source id and no sender.
        EXPECT_TRUE(e->bubbleUp);
        EXPECT_EQ(0, e->handled);
        EXPECT_EQ(0, e->idFrom);
        EXPECT_EQ(nullptr, e->sender);
    }
    EXPECT_TRUE(static_cast<EventFirmwareUpgradeStatu*>(events[2].get())->m_strMessage.IsEmpty());
    // The static name must match what an instance reports for the same class.
    EXPECT_STREQ(L"event_connect_device", EvenDeviceConnectStatu::StaticTypeName());
    // EVENTID of the class yields its event constant.
    EXPECT_EQ(EVT_FIRMWARE_UPGRADE_STATU, EVENTID(EventFirmwareUpgradeStatu));
}
