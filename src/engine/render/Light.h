// World lighting: one directional light component (its object's forward is the direction
// the light travels) plus the scene-wide ambient colour. The renderer lights every mesh
// that is not unlit with the first enabled light and the ambient.
#pragma once

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Light : public Component {
public:
    Color color{1.0f, 0.96f, 0.88f, 1.0f};
    float intensity = 1.0f;

    void Reflect(Reflector& r) override;
    // The first enabled light of the active scene, or nullptr.
    static Light* Main();
};

struct RenderSettings {
    // Light that reaches every surface, also those facing away from the light.
    static inline Color ambientLight{0.45f, 0.47f, 0.52f, 1.0f};
    // Used when the scene has no enabled light: straight down, slightly from the front.
    static constexpr Vec3 DEFAULT_LIGHT_DIRECTION{0.3f, -1.0f, 0.45f};
};

}  // namespace engine
