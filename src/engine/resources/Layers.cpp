/*
 * Looks names and layer numbers up in one small table by linear scan; Mask goes through
 * NameToLayer, so both take the same exact, case-sensitive names.
 */
#include "engine/resources/Layers.h"

#include <array>
#include <utility>

namespace engine {

namespace {
constexpr std::array<std::pair<int, std::string_view>, 7> NAMES{{
    {0, "Default"},
    {1, "TransparentFX"},
    {2, "Ignore Raycast"},
    {4, "Water"},
    {Layers::UI, "UI"},
    {Layers::RAY, "Ray"},
    {Layers::TRUCK, "Truck"},
}};
}  // namespace

std::optional<int> Layers::NameToLayer(std::string_view name) {
    for (const auto& [layer, n] : NAMES)
        if (n == name) return layer;
    return std::nullopt;
}

std::string_view Layers::LayerToName(int layer) {
    for (const auto& [l, n] : NAMES)
        if (l == layer) return n;
    return {};
}

// For example {"UI", "Ray"} sets bits 5 and 8, 32 + 256 = 288; an empty list gives 0.
unsigned Layers::Mask(std::initializer_list<std::string_view> names) {
    unsigned mask = 0;
    for (const std::string_view name : names)
        if (const auto layer = NameToLayer(name)) mask |= 1u << *layer;
    return mask;
}

}  // namespace engine
