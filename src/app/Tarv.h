// Starts the outside advertising and analytics services and drives the ad service each
// frame. Lives on its own scene object, kept across scene loads.
#pragma once

#include "engine/scene/Component.h"

namespace winery {

class Tarv : public engine::Component {
protected:
    void Awake() override;
    void Start() override;
    void Update() override;
};

}  // namespace winery
