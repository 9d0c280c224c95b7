// Base of everything that lives in the scene (objects and their components): a liveness
// token so that plain references can tell when their target has been destroyed.
#pragma once

#include <cstdint>
#include <memory>

namespace engine {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // False once the object has been destroyed (also while its memory is still held).
    bool IsAlive() const { return m_life->alive; }
    // Unique, increasing in creation order.
    std::uint64_t InstanceId() const { return m_id; }

    struct Liveness {
        bool alive = true;
    };
    std::shared_ptr<const Liveness> LifeToken() const { return m_life; }

protected:
    void MarkDead() { m_life->alive = false; }

private:
    std::shared_ptr<Liveness> m_life;
    std::uint64_t m_id;
};

// A reference that reads as null once its target is destroyed.
template <class T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(T* target) : m_ptr(target), m_life(target ? target->LifeToken() : nullptr) {}  // NOLINT
    T* Get() const { return m_life && m_life->alive ? m_ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const WeakRef& o) const { return Get() == o.Get(); }
    void Reset() {
        m_ptr = nullptr;
        m_life.reset();
    }

private:
    T* m_ptr = nullptr;
    std::shared_ptr<const Object::Liveness> m_life;
};

}  // namespace engine
