// Ray casts against the scene's colliders with a layer mask: the truck's look-ahead, taps
// through the game camera (see ScreenPointToRay) and the tap-to-point helper. Layer masks
// are made from layer names with Physics::LayerMask (bit n = layer n).
#pragma once

#include <initializer_list>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Camera.h"

namespace engine {

class Collider;
class GameObject;

// What a ray met: the collider, its scene object, the entry point and its distance.
struct RaycastHit {
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Vec3 point{};
    float distance = 0.0f;
};

// Whether casts hit trigger colliders.
enum class QueryTriggers { Collide = 0, Ignore };

class Physics {
public:
    static constexpr unsigned ALL_LAYERS = ~0u;

    // The nearest collider on a layer of `layerMask` that the ray from `origin` along
    // `direction` meets within `maxDistance`; none for a zero or non-finite direction.
    static std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction,
                                             float maxDistance = std::numeric_limits<float>::infinity(),
                                             unsigned layerMask = ALL_LAYERS,
                                             QueryTriggers triggers = QueryTriggers::Collide);
    static std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = std::numeric_limits<float>::infinity(),
                                             unsigned layerMask = ALL_LAYERS,
                                             QueryTriggers triggers = QueryTriggers::Collide);
    // Every such collider, nearest first.
    static std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction,
                                              float maxDistance = std::numeric_limits<float>::infinity(),
                                              unsigned layerMask = ALL_LAYERS,
                                              QueryTriggers triggers = QueryTriggers::Collide);

    // The mask of the named layers ("Ray", "Truck"); unknown names add nothing.
    static unsigned LayerMask(std::initializer_list<std::string_view> names);
    // The ray from `camera` through a screen point (pixels, bottom-left origin).
    static Ray ScreenPointToRay(const Camera& camera, Vec2 screenPoint);
};

}  // namespace engine
