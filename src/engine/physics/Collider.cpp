#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflector.h"
#include "engine/scene/Scene.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(BoxCollider);
ENGINE_REGISTER_COMPONENT(SphereCollider);

namespace {

// Never destroyed: colliders owned by scene objects may outlive ordinary statics at exit.
std::vector<Collider*>& Registry() {
    static auto* all = new std::vector<Collider*>();
    return *all;
}

bool IsFinite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

Collider::Collider() {
    MarkSearched();
    Registry().push_back(this);
}

Collider::~Collider() {
    auto& all = Registry();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

const std::vector<Collider*>& Collider::All() {
    return Registry();
}

namespace {

// Where an object stands in the hierarchy: its root's index among the scene's roots, then
// the sibling index of every object below it down to the object itself; nothing when its
// root is not one of the scene's roots.
std::optional<std::vector<int>> HierarchyPlace(const Scene& scene, const Transform& t) {
    std::vector<int> place;
    const Transform* top = &t;
    for (; top->Parent(); top = top->Parent()) place.push_back(top->GetSiblingIndex());
    const auto& roots = scene.Roots();
    const auto root = std::find(roots.begin(), roots.end(), top);
    if (root == roots.end()) return std::nullopt;
    place.push_back(static_cast<int>(root - roots.begin()));
    std::reverse(place.begin(), place.end());
    return place;
}

}  // namespace

namespace {
// The last answer for each tag asked, kept while the scene's search edit count stands (the
// views that follow the buildings ask every frame; the buildings come and go with the pool).
struct TaggedAnswer {
    std::string tag;
    const Scene* scene = nullptr;
    std::uint64_t edits = 0;
    Collider* found = nullptr;
};
std::vector<TaggedAnswer>& TaggedAnswers() {
    static auto* answers = new std::vector<TaggedAnswer>();
    return *answers;
}
}  // namespace

Collider* Collider::FindTagged(std::string_view tag) {
    const Scene* scene = &Scene::Active();
    auto& answers = TaggedAnswers();
    auto it = std::find_if(answers.begin(), answers.end(), [&](const TaggedAnswer& a) { return a.tag == tag; });
    if (it == answers.end()) it = answers.insert(answers.end(), TaggedAnswer{std::string(tag)});
    if (it->scene != scene || it->edits != GameObject::SearchEdits()) {
        it->found = Search(tag);
        it->scene = scene;
        it->edits = GameObject::SearchEdits();
    }
    return it->found;
}

Collider* Collider::Search(std::string_view tag) {
    // Colliders keep a list of themselves, so the search walks that list, not the scene; of
    // several matches the first in hierarchy order wins, as a depth-first walk of the scene
    // would find.
    const Scene& scene = Scene::Active();
    Collider* found = nullptr;
    std::vector<int> foundPlace;
    for (Collider* c : Registry()) {
        GameObject& g = *c->gameObject();
        if (g.GetScene() != &scene || !g.CompareTag(tag) || !c->IsActiveAndEnabled()) continue;
        // An object is judged by its first collider, as a look-up on the object would be.
        if (g.GetComponent<Collider>() != c) continue;
        std::optional<std::vector<int>> place = HierarchyPlace(scene, c->transform());
        if (place && (!found || *place < foundPlace)) {
            found = c;
            foundPlace = std::move(*place);
        }
    }
    return found;
}

void Collider::Reflect(Reflector& r) {
    r.Field("center", center);
    r.Field("isTrigger", isTrigger);
}

int Collider::Layer() const {
    return gameObject() ? gameObject()->Layer() : 0;
}

void BoxCollider::Reflect(Reflector& r) {
    Collider::Reflect(r);
    r.Field("size", size);
}

std::optional<float> BoxCollider::Intersect(Vec3 origin, Vec3 direction, float maxDistance) const {
    if (!gameObject()) return std::nullopt;
    // In the box's own space the ray keeps its parameter: a local point at t is the world
    // point at distance t, so the slab test's t is the world distance.
    const Mat4 toLocal = transform().WorldToLocal();
    const Vec3 o = toLocal.MultiplyPoint(origin) - center;
    const Vec3 d = toLocal.MultiplyVector(direction);
    if (!IsFinite(o) || !IsFinite(d)) return std::nullopt;  // a zero scale flattens the box away
    const Vec3 half = Vec3{std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)} * 0.5f;
    float tNear = -std::numeric_limits<float>::infinity();
    float tFar = std::numeric_limits<float>::infinity();
    const float oc[3] = {o.x, o.y, o.z}, dc[3] = {d.x, d.y, d.z}, hc[3] = {half.x, half.y, half.z};
    for (int axis = 0; axis < 3; ++axis) {
        if (std::fabs(dc[axis]) < 1e-12f) {
            if (oc[axis] < -hc[axis] || oc[axis] > hc[axis]) return std::nullopt;
            continue;
        }
        float t1 = (-hc[axis] - oc[axis]) / dc[axis];
        float t2 = (hc[axis] - oc[axis]) / dc[axis];
        if (t1 > t2) std::swap(t1, t2);
        tNear = std::max(tNear, t1);
        tFar = std::min(tFar, t2);
        if (tNear > tFar) return std::nullopt;
    }
    // tNear < 0 means the ray starts inside (or the box is behind it).
    if (tNear < 0.0f || tNear > maxDistance) return std::nullopt;
    return tNear;
}

void SphereCollider::Reflect(Reflector& r) {
    Collider::Reflect(r);
    r.Field("radius", radius);
}

std::optional<float> SphereCollider::Intersect(Vec3 origin, Vec3 direction, float maxDistance) const {
    if (!gameObject()) return std::nullopt;
    const Vec3 scale = transform().LossyScale();
    const float r = std::fabs(radius) * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    if (r <= 0.0f) return std::nullopt;
    const Vec3 c = transform().TransformPoint(center);
    const Vec3 m = origin - c;
    const float cq = Dot(m, m) - r * r;
    if (cq < 0.0f) return std::nullopt;  // starts inside
    const float b = Dot(m, direction);
    if (b > 0.0f) return std::nullopt;  // outside and pointing away
    const float disc = b * b - cq;
    if (disc < 0.0f) return std::nullopt;
    const float t = -b - std::sqrt(disc);
    if (t > maxDistance) return std::nullopt;
    return std::max(0.0f, t);
}

}  // namespace engine
