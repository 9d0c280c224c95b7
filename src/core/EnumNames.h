// Names of the game's enumerations, for save keys built from enumeration values and for
// table cells that name an enumerator. Each enumeration lists its names once with
// WINERY_ENUM_NAMES next to its declaration.
#pragma once

#include <cctype>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace winery {

template <class E>
struct EnumTraits;  // specialised by WINERY_ENUM_NAMES

// The declared name of `value`, or its decimal number when it has none.
template <class E>
std::string EnumName(E value) {
    for (const auto& [v, name] : EnumTraits<E>::entries)
        if (v == value) return std::string(name);
    return std::to_string(static_cast<long long>(value));
}

// Whether `value` is one of the declared values.
template <class E>
bool EnumDefined(E value) {
    for (const auto& [v, name] : EnumTraits<E>::entries)
        if (v == value) return true;
    return false;
}

// The value whose declared name equals `text` (ignoring ASCII case when asked).
template <class E>
std::optional<E> EnumFromName(std::string_view text, bool ignoreCase) {
    for (const auto& [v, name] : EnumTraits<E>::entries) {
        if (name.size() != text.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < name.size() && same; ++i)
            same = ignoreCase ? std::tolower(static_cast<unsigned char>(name[i])) ==
                                    std::tolower(static_cast<unsigned char>(text[i]))
                              : name[i] == text[i];
        if (same) return v;
    }
    return std::nullopt;
}

template <class E>
constexpr std::size_t EnumCount() {
    return std::size(EnumTraits<E>::entries);
}

}  // namespace winery

#define WINERY_ENUM_NAMES(E, ...)                                                   \
    template <>                                                                     \
    struct winery::EnumTraits<E> {                                                  \
        static constexpr std::pair<E, std::string_view> entries[] = {__VA_ARGS__}; \
    }
