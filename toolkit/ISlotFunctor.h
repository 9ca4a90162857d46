#pragma once
// Subscriber slots: what an event set calls for an event. Event sets keep their own copies
// (Clone) and find them again by equality (Equal): two member-function slots are equal when
// they bind the same member function to the same object.
//   set.Subscribe(EVENTID(EventFoo), Subscriber(&CHandler::OnFoo, this));
#include "EventArgs.h"

namespace SOUI {

enum SlotType
{
    SLOT_FUNCTION = 0,
    SLOT_MEMBER = 1,
};

struct ISlotFunctor
{
    virtual ~ISlotFunctor() {}
    virtual bool operator()(EventArgs* pEvt) = 0;
    virtual ISlotFunctor* Clone() const = 0;
    virtual bool Equal(const ISlotFunctor& other) const = 0;
    virtual UINT GetSlotType() const = 0;
};

// A free function taking the event (or a class derived from EventArgs; an event of another
// type is not passed on and the slot answers false).
template <class A = EventArgs, class R = bool> class FreeFunctionSlot : public ISlotFunctor
{
public:
    typedef R (*FunctionType)(A*);
    explicit FreeFunctionSlot(FunctionType fn) : m_fn(fn) {}
    bool operator()(EventArgs* pEvt) override
    {
        A* arg = sobj_cast<A>(static_cast<IObject*>(pEvt));
        return arg ? !!m_fn(arg) : false;
    }
    ISlotFunctor* Clone() const override { return new FreeFunctionSlot(m_fn); }
    bool Equal(const ISlotFunctor& other) const override
    {
        if (other.GetSlotType() != SLOT_FUNCTION) return false;
        const FreeFunctionSlot* o = dynamic_cast<const FreeFunctionSlot*>(&other);
        return o && o->m_fn == m_fn;
    }
    UINT GetSlotType() const override { return SLOT_FUNCTION; }

private:
    FunctionType m_fn;
};

// A member function of T called on one object; the function may answer bool or BOOL.
template <class T, class A = EventArgs> class MemberFunctionSlot : public ISlotFunctor
{
public:
    typedef bool (T::*MemberFunctionType)(A*);
    typedef BOOL (T::*MemberFunctionTypeB)(A*);
    MemberFunctionSlot(MemberFunctionType fn, T* obj) : m_fn(fn), m_fnB(nullptr), m_obj(obj) {}
    MemberFunctionSlot(MemberFunctionTypeB fn, T* obj) : m_fn(nullptr), m_fnB(fn), m_obj(obj) {}
    bool operator()(EventArgs* pEvt) override
    {
        A* arg = sobj_cast<A>(static_cast<IObject*>(pEvt));
        if (!arg || !m_obj) return false;
        return m_fn ? (m_obj->*m_fn)(arg) : !!(m_obj->*m_fnB)(arg);
    }
    ISlotFunctor* Clone() const override { return new MemberFunctionSlot(*this); }
    bool Equal(const ISlotFunctor& other) const override
    {
        if (other.GetSlotType() != SLOT_MEMBER) return false;
        const MemberFunctionSlot* o = dynamic_cast<const MemberFunctionSlot*>(&other);
        return o && o->m_fn == m_fn && o->m_fnB == m_fnB && o->m_obj == m_obj;
    }
    UINT GetSlotType() const override { return SLOT_MEMBER; }

private:
    MemberFunctionType m_fn;
    MemberFunctionTypeB m_fnB;
    T* m_obj;
};

template <class T, class A> MemberFunctionSlot<T, A> Subscriber(bool (T::*fn)(A*), T* obj)
{
    return MemberFunctionSlot<T, A>(fn, obj);
}
template <class T, class A> MemberFunctionSlot<T, A> Subscriber(BOOL (T::*fn)(A*), T* obj)
{
    return MemberFunctionSlot<T, A>(fn, obj);
}
template <class A, class R> FreeFunctionSlot<A, R> Subscriber(R (*fn)(A*))
{
    return FreeFunctionSlot<A, R>(fn);
}

} // namespace SOUI
