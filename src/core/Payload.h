// The payload of a bus message: an ordered list of tagged values (numbers, booleans,
// vectors, game enumeration values and references to scene views). Handlers read
// elements by position with As<T>(); a wrong kind or a missing element throws, which is
// an error of the handler and leaves the send to the sender.
#pragma once

#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace winery {

class PayloadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct EnumArg {
    std::type_index type;
    int value;
    bool operator==(const EnumArg&) const = default;
};

class PayloadValue {
public:
    using Storage = std::variant<int, float, double, bool, engine::Vec2, engine::Vec3, EnumArg, engine::Component*>;

    PayloadValue(int v) : m_value(v) {}                   // NOLINT(google-explicit-constructor)
    PayloadValue(float v) : m_value(v) {}                 // NOLINT
    PayloadValue(double v) : m_value(v) {}                // NOLINT
    PayloadValue(bool v) : m_value(v) {}                  // NOLINT
    PayloadValue(engine::Vec2 v) : m_value(v) {}          // NOLINT
    PayloadValue(engine::Vec3 v) : m_value(v) {}          // NOLINT
    template <class E, std::enable_if_t<std::is_enum_v<E>, int> = 0>
    PayloadValue(E v) : m_value(EnumArg{typeid(E), static_cast<int>(v)}) {}  // NOLINT
    template <class C, std::enable_if_t<std::is_base_of_v<engine::Component, C>, int> = 0>
    PayloadValue(C* v) : m_value(static_cast<engine::Component*>(v)) {}  // NOLINT

    template <class T>
    T As() const {
        if constexpr (std::is_enum_v<T>) {
            const EnumArg* e = std::get_if<EnumArg>(&m_value);
            if (!e || e->type != std::type_index(typeid(T))) throw PayloadError("payload element is not " + Expect<T>());
            return static_cast<T>(e->value);
        } else if constexpr (std::is_pointer_v<T> && std::is_base_of_v<engine::Component, std::remove_pointer_t<T>>) {
            engine::Component* const* c = std::get_if<engine::Component*>(&m_value);
            if (!c) throw PayloadError("payload element is not a view");
            T t = dynamic_cast<T>(*c);
            if (*c && !t) throw PayloadError("payload element is another kind of view");
            return t;
        } else {
            const T* v = std::get_if<T>(&m_value);
            if (!v) throw PayloadError("payload element is not " + Expect<T>());
            return *v;
        }
    }
    const Storage& Raw() const { return m_value; }
    bool operator==(const PayloadValue&) const = default;

private:
    template <class T>
    static std::string Expect() {
        return typeid(T).name();
    }
    Storage m_value;
};

using Payload = std::vector<PayloadValue>;

}  // namespace winery
