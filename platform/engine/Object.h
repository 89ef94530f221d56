#pragma once
// Base of everything the engine owns (game objects and components), and Ref<T>, the weak
// handle everyone else keeps. A Ref reads as none as soon as its object has been destroyed,
// which is how game code asks "is it still there?".

#include <memory>
#include <string>

namespace engine {

class Object;

// Shared between an object and every Ref to it; the object clears it when it dies.
struct Liveness {
    Object* object = nullptr;
};

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // Made on the first call: most objects (street furniture, points) never get a Ref.
    const std::shared_ptr<Liveness>& LivenessHandle() const;
    std::uint64_t InstanceId() const { return _instanceId; }

protected:
    Object();

private:
    mutable std::shared_ptr<Liveness> _liveness;
    std::uint64_t _instanceId;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : _target(object) {  // NOLINT: implicit on purpose, like a pointer
        if (object) _liveness = object->LivenessHandle();
    }
    template <class U>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

    T* Get() const { return (_liveness && _liveness->object) ? _target : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsAlive() const { return Get() != nullptr; }
    void Reset() {
        _liveness.reset();
        _target = nullptr;
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    std::shared_ptr<Liveness> _liveness;
    T* _target = nullptr;
};

}  // namespace engine
