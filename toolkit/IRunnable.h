#pragma once
// Runnables: units of work for a task loop. A loop keeps its own copy (clone) of what is posted,
// runs it on its thread and deletes the copy afterwards.
//   SFunctor0<CFoo> task(this, &CFoo::Work);
//   loop->postTask(&task, false, 0);
#include <typeinfo>

namespace SOUI {

struct IRunnable
{
    virtual ~IRunnable() {}
    virtual IRunnable* clone() const = 0;
    virtual void run() = 0;
    virtual void* getObject() = 0;
    virtual const char* getClassInfo() const = 0;
};

class SRunnable : public IRunnable
{
};

// Calls a member function that takes nothing and returns nothing on one object.
template <typename TClass> class SFunctor0 : public SRunnable
{
public:
    typedef void (TClass::*FunctionType)();
    SFunctor0(TClass* obj, FunctionType fn) : m_obj(obj), m_fn(fn) {}
    IRunnable* clone() const override { return new SFunctor0(m_obj, m_fn); }
    void run() override { (m_obj->*m_fn)(); }
    void* getObject() override { return m_obj; }
    const char* getClassInfo() const override { return typeid(SFunctor0).name(); }

private:
    TClass* m_obj;
    FunctionType m_fn;
};

// Calls any copyable callable (a lambda, for example).
template <typename F> class SFunctionRunnable : public SRunnable
{
public:
    explicit SFunctionRunnable(const F& f) : m_f(f) {}
    IRunnable* clone() const override { return new SFunctionRunnable(m_f); }
    void run() override { m_f(); }
    void* getObject() override { return nullptr; }
    const char* getClassInfo() const override { return typeid(SFunctionRunnable).name(); }

private:
    F m_f;
};
template <typename F> SFunctionRunnable<F> MakeRunnable(const F& f) { return SFunctionRunnable<F>(f); }

} // namespace SOUI
