#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/resources/Layers.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {

// The layer and the trigger flag first: most colliders a cast passes are on other layers
// (a truck's look-ahead sees only trucks), and they are the cheapest to tell.
bool Accepts(const Collider& c, unsigned layerMask, QueryTriggers triggers) {
    const GameObject* g = c.gameObject();
    if (!g) return false;
    const int layer = g->Layer();
    if (layer < 0 || layer >= 32 || (layerMask & (1u << layer)) == 0) return false;
    if (c.isTrigger && triggers == QueryTriggers::Ignore) return false;
    return c.IsActiveAndEnabled() && !g->DestroyQueued();
}

// Calls `onHit` for every accepted collider the ray meets; false for an unusable ray.
template <class F>
bool Cast(Vec3 origin, Vec3 direction, float maxDistance, unsigned layerMask, QueryTriggers triggers, F&& onHit) {
    const float length = direction.Length();
    if (!(length > 1e-12f) || !std::isfinite(length) || !std::isfinite(origin.x) || !std::isfinite(origin.y) ||
        !std::isfinite(origin.z) || std::isnan(maxDistance) || maxDistance < 0.0f)
        return false;
    const Vec3 unit = direction / length;
    for (Collider* c : Collider::All()) {
        if (!Accepts(*c, layerMask, triggers)) continue;
        if (const auto t = c->Intersect(origin, unit, maxDistance))
            onHit(RaycastHit{c, c->gameObject(), origin + unit * *t, *t});
    }
    return true;
}

}  // namespace

std::optional<RaycastHit> Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, unsigned layerMask,
                                           QueryTriggers triggers) {
    std::optional<RaycastHit> best;
    Cast(origin, direction, maxDistance, layerMask, triggers, [&](const RaycastHit& hit) {
        // Ties keep the collider made first, so the answer does not depend on luck.
        if (!best || hit.distance < best->distance) best = hit;
    });
    return best;
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, unsigned layerMask,
                                           QueryTriggers triggers) {
    return Raycast(ray.origin, ray.direction, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, unsigned layerMask,
                                            QueryTriggers triggers) {
    std::vector<RaycastHit> hits;
    Cast(origin, direction, maxDistance, layerMask, triggers, [&](const RaycastHit& hit) { hits.push_back(hit); });
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

unsigned Physics::LayerMask(std::initializer_list<std::string_view> names) {
    return Layers::Mask(names);
}

Ray Physics::ScreenPointToRay(const Camera& camera, Vec2 screenPoint) {
    return camera.ScreenPointToRay({screenPoint.x, screenPoint.y, 0.0f});
}

}  // namespace engine
