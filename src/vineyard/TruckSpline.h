// One path of the truck road: the spline path on its own object, the follower of its child
// "Follower" bound to it as a sampler, and the path's whole length measured once.
// TruckCtrl attaches one to each of its three path children and samples them for the trucks.
#pragma once

#include "engine/scene/Component.h"

namespace engine {
class SplinePath;
class SplineFollower;
}  // namespace engine

namespace winery {

class TruckSpline : public engine::Component {
public:
    // Moves the follower to `distance` (clamped to the path) at once; `progress` gets the
    // share of the path, 0..1 (0 on a path of no length).
    void SetFollower(float distance, float& progress);

    engine::SplinePath* spline = nullptr;
    engine::SplineFollower* follower = nullptr;
    float totalLength = 0;

protected:
    void Awake() override;
};

}  // namespace winery
