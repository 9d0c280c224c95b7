// A position-rotation-scale record: a saved placement of a scene object, in local or
// world terms. The truck controller keeps one.
#pragma once

#include "engine/math/Math.h"
#include "engine/scene/Transform.h"

namespace winery {

class PointData {
public:
    engine::Vec3 pos{0, 0, 0};
    engine::Vec3 euler{0, 0, 0};
    engine::Vec3 scale{1, 1, 1};

    // Zero position and rotation, unit scale.
    PointData() = default;
    // The given position and rotation angles; the scale is zero.
    PointData(engine::Vec3 _pos, engine::Vec3 _euler) : pos(_pos), euler(_euler), scale(0, 0, 0) {}
    // The given position, rotation angles and scale.
    PointData(engine::Vec3 _pos, engine::Vec3 _euler, engine::Vec3 _scale) : pos(_pos), euler(_euler), scale(_scale) {}
    // The placement of `model`: local values when `local`, else world position, world
    // rotation angles and world scale.
    PointData(const engine::Transform& model, bool local);

    // Replaces the position.
    void SetPos(engine::Vec3 _pos) { pos = _pos; }
    // Replaces the rotation angles.
    void SetEuler(engine::Vec3 _euler) { euler = _euler; }
    // Back to zero position and rotation and unit scale.
    void Reset() { *this = PointData(); }
};

}  // namespace winery
