// One path that items travel inside the winery (the grape line into the press, or a product
// line from the press to one station). The machine group view asks it where an item is at a
// share of its way.
#pragma once

#include "engine/math/Math.h"

namespace engine {
class GameObject;
class SplinePath;
class SplineFollower;
}  // namespace engine

namespace winery {

class MachineGroupView;

class ProductLineView {
public:
    // Binds the path on `_go` and the follower on its child "Follower".
    ProductLineView(engine::GameObject* _go, MachineGroupView* _groupView);

    // The world position at `progress` (clamped to 0..1) of the whole path.
    engine::Vec3 GetPos(float progress);

    engine::GameObject* go = nullptr;
    MachineGroupView* groupView = nullptr;
    engine::SplinePath* m_spline = nullptr;
    engine::SplineFollower* m_follower = nullptr;
};

}  // namespace winery
