// Makes its object pulse between two uniform sizes at a constant rate (offer buttons and
// icons that call for attention). The limits and the rate come with the template.
#pragma once

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace winery {

class ScaleProxy : public engine::Component {
public:
    float maxScale = 1.0f;
    float minScale = 1.0f;
    // Scale change per second.
    float speed = 1.0f;
    // The current uniform scale.
    float timer = 0.0f;
    // Growing (true) or shrinking (false).
    bool isScale = true;
    // The object's local scale when the component was created.
    engine::Vec3 local{};

    void Reflect(engine::Reflector& r) override;

protected:
    void Awake() override;
    void Update() override;
};

}  // namespace winery
