// A bound listener for widget events (button clicks, pointer-event entries, input-field
// submits). Two callbacks are equal when they name the same receiver and the same member
// operation, however and whenever they were made, so a window can remove exactly what it
// added. Lambdas are bound to a key object and compare by that key and a name.
#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

template <class... Args>
class Callback {
public:
    Callback() = default;
    template <class R>
    Callback(R* receiver, void (R::*operation)(Args...)) : m_receiver(receiver), m_thunk(&Thunk<R>) {
        static_assert(sizeof(operation) <= sizeof(m_op));
        std::memcpy(m_op.data(), &operation, sizeof(operation));
    }
    // A function listener identified by (`key`, `name`).
    Callback(const void* key, std::string_view name, std::function<void(Args...)> fn)
        : m_receiver(key),
          m_fn(std::make_shared<const std::function<void(Args...)>>(std::move(fn))),
          m_name(std::make_shared<const std::string>(name)) {}

    void operator()(Args... args) const {
        if (m_fn) {
            if (*m_fn) (*m_fn)(args...);
        } else if (m_thunk) {
            m_thunk(const_cast<void*>(m_receiver), m_op.data(), args...);
        }
    }
    bool operator==(const Callback& o) const {
        return m_receiver == o.m_receiver && m_thunk == o.m_thunk && m_op == o.m_op && Name() == o.Name();
    }
    explicit operator bool() const { return m_thunk || (m_fn && *m_fn); }
    const void* Receiver() const { return m_receiver; }

private:
    using ThunkFn = void (*)(void*, const unsigned char*, Args...);
    template <class R>
    static void Thunk(void* receiver, const unsigned char* op, Args... args) {
        void (R::*operation)(Args...);
        std::memcpy(&operation, op, sizeof(operation));
        (static_cast<R*>(receiver)->*operation)(args...);
    }
    std::string_view Name() const { return m_name ? std::string_view(*m_name) : std::string_view(); }

    const void* m_receiver = nullptr;
    ThunkFn m_thunk = nullptr;
    std::array<unsigned char, 16> m_op{};
    std::shared_ptr<const std::function<void(Args...)>> m_fn;
    std::shared_ptr<const std::string> m_name;
};

}  // namespace engine
