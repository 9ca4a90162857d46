#pragma once
// Events of the toolkit: reference-counted objects with an id, a name and a payload.
//
// An event class X derives from TplEventArgs<X>, declares its id as `enum { EventID = ... };` and
// its name with SOUI_CLASS_NAME(X, SOUI::EventArgs, L"name"): the name serves as its type name
// (IsOfType), its object name and the name under which its id is registered. For example:
//   class EventFoo : public SOUI::TplEventArgs<EventFoo>
//   {
//       SOUI_CLASS_NAME(EventFoo, SOUI::EventArgs, L"event_foo")
//   public:
//       enum { EventID = 12345 };
//       explicit EventFoo(SOUI::IObject* pSender = nullptr) : TplEventArgs(pSender) {}
//       int m_nValue = 0;
//   };
#include "IObjRef.h"
#include "IObject.h"

#define EVENTID(x) (x::EventID)
#define EVENTNAME(x) (x::StaticTypeName())

namespace SOUI {

class EventArgs : public TObjRefImpl<IObjRef>, public IObject
{
    SOUI_CLASS_NAME_DECL(EventArgs, L"eventargs", OT_EVENT)
public:
    // Starts with one reference, the bubble flag set, nothing handled and, without a sender, no
    // sender id or name.
    explicit EventArgs(IObject* pSender = nullptr);

    IObject* sender;      // the object that fired the event, or null
    int idFrom;           // the sender's id at creation
    LPCWSTR nameFrom;     // the sender's name at creation
    bool bubbleUp;        // after a subscriber answers true, further subscribers run only while set
    int handled;          // how many subscribers answered true
};

// Answers GetObjectId / GetObjectName with T's id and name.
template <class T> class TplEventArgs : public EventArgs
{
public:
    explicit TplEventArgs(IObject* pSender = nullptr) : EventArgs(pSender) {}
    int GetObjectId() const override { return T::EventID; }
    LPCWSTR GetObjectName() const override { return T::StaticTypeName(); }
};

} // namespace SOUI
