#pragma once
// Intrusive reference counting for engine objects. A parent node holds its children,
// an action manager its running actions; game code keeps `Ptr`s and never deletes by hand.
#include <cstddef>
#include <utility>

namespace yume {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    void retain() { ++_refCount; }
    void release() {
        if (--_refCount == 0) delete this;
    }
    int getReferenceCount() const { return _refCount; }

protected:
    Ref() = default;
    virtual ~Ref() = default;

private:
    int _refCount = 0;
};

template <class T> class Ptr {
public:
    Ptr() = default;
    Ptr(std::nullptr_t) {}
    Ptr(T* p) : _p(p) { if (_p) _p->retain(); }
    Ptr(const Ptr& o) : Ptr(o._p) {}
    Ptr(Ptr&& o) noexcept : _p(std::exchange(o._p, nullptr)) {}
    template <class U> Ptr(const Ptr<U>& o) : Ptr(static_cast<T*>(o.get())) {}
    template <class U> Ptr(Ptr<U>&& o) noexcept : _p(static_cast<T*>(std::exchange(o._p, nullptr))) {}
    ~Ptr() { if (_p) _p->release(); }
    Ptr& operator=(Ptr o) noexcept {
        std::swap(_p, o._p);
        return *this;
    }
    T* get() const { return _p; }
    T* operator->() const { return _p; }
    T& operator*() const { return *_p; }
    operator T*() const { return _p; }
    explicit operator bool() const { return _p != nullptr; }

private:
    template <class U> friend class Ptr;
    T* _p = nullptr;
};

// Builds an object and runs its init(args...); null when set-up fails.
template <class T, class... Args> Ptr<T> makeInit(Args&&... args) {
    Ptr<T> p(new T());
    if (!p->init(std::forward<Args>(args)...)) return nullptr;
    return p;
}

} // namespace yume
