// Spins its object at a constant rate about the object's own axes; the reward aircraft's
// propellers carry it and switch it on and off.
#pragma once

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace winery {

class RotateProxy : public engine::Component {
public:
    // Degrees per second about the object's own x, y and z axes.
    engine::Vec3 speed{};

    void Reflect(engine::Reflector& r) override;

protected:
    void Update() override;
};

}  // namespace winery
