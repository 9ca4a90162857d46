#pragma once
// Reference counting of toolkit objects: the interface, the atomic implementation and a smart
// pointer. An object starts with one reference; the release that brings the count to 0 calls
// OnFinalRelease, which deletes the object unless a class overrides it.
#include <atomic>

namespace SOUI {

struct IObjRef
{
    virtual long AddRef() = 0;
    virtual long Release() = 0;
    virtual void OnFinalRelease() = 0;
    virtual ~IObjRef() {}
};

// Implements IObjRef's counting on top of T (T derives from IObjRef or declares the same three).
template <class T> class TObjRefImpl : public T
{
public:
    template <typename... Args> explicit TObjRefImpl(Args&&... args) : T(static_cast<Args&&>(args)...), m_cRef(1) {}
    TObjRefImpl(const TObjRefImpl&) = delete;
    TObjRefImpl& operator=(const TObjRefImpl&) = delete;

    long AddRef() override { return m_cRef.fetch_add(1, std::memory_order_relaxed) + 1; }
    long Release() override
    {
        long n = m_cRef.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (n == 0) this->OnFinalRelease();
        return n;
    }
    void OnFinalRelease() override { delete this; }

protected:
    std::atomic<long> m_cRef;
};

// Holds one counted reference. Constructing from a raw pointer adds a reference; Attach takes
// over one that the caller already holds.
template <class T> class SAutoRefPtr
{
public:
    SAutoRefPtr() : p(nullptr) {}
    SAutoRefPtr(T* lp) : p(lp)
    {
        if (p) p->AddRef();
    }
    SAutoRefPtr(const SAutoRefPtr& src) : SAutoRefPtr(src.p) {}
    SAutoRefPtr(SAutoRefPtr&& src) noexcept : p(src.p) { src.p = nullptr; }
    ~SAutoRefPtr()
    {
        if (p) p->Release();
    }
    SAutoRefPtr& operator=(T* lp)
    {
        if (lp) lp->AddRef();
        T* old = p;
        p = lp;
        if (old) old->Release();
        return *this;
    }
    SAutoRefPtr& operator=(const SAutoRefPtr& src) { return *this = src.p; }
    SAutoRefPtr& operator=(SAutoRefPtr&& src) noexcept
    {
        if (this != &src)
        {
            T* old = p;
            p = src.p;
            src.p = nullptr;
            if (old) old->Release();
        }
        return *this;
    }

    T* operator->() const { return p; }
    operator T*() const { return p; }
    T* get() const { return p; }
    bool operator!() const { return p == nullptr; }
    // For creation functions that hand out a reference through T**; the pointer must be empty.
    T** operator&() { return &p; }

    void Attach(T* lp)
    {
        if (p) p->Release();
        p = lp;
    }
    T* Detach()
    {
        T* r = p;
        p = nullptr;
        return r;
    }

private:
    T* p;
};

} // namespace SOUI
