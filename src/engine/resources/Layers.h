// The engine's table of named physics and draw layers (0..31). Object templates name an
// object's layer; ray casts build their layer masks from the same names.
#pragma once

#include <initializer_list>
#include <optional>
#include <string_view>

namespace engine {

class Layers {
public:
    static constexpr int COUNT = 32;
    static constexpr int DEFAULT = 0;
    static constexpr int UI = 5;
    static constexpr int RAY = 8;
    static constexpr int TRUCK = 9;

    // The layer of a name ("Default", "UI", "Ray", "Truck", ...); none for an unnamed layer.
    static std::optional<int> NameToLayer(std::string_view name);
    // The name of a layer, or "" when the layer has no name.
    static std::string_view LayerToName(int layer);
    // A mask with the bits of the named layers; unknown names add nothing.
    static unsigned Mask(std::initializer_list<std::string_view> names);
};

}  // namespace engine
