// Colliders: box and sphere shapes on their scene object, which gives them their layer and
// tag. They exist for ray casts only (taps through the camera, trucks looking ahead); there
// is no simulation. A disabled collider, or one on an inactive object, is never hit.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Collider : public Component {
public:
    Vec3 center{};           // local offset of the shape from the object's origin
    bool isTrigger = false;  // a trigger is hit only by casts that ask for triggers

    Collider();
    ~Collider() override;

    void Reflect(Reflector& r) override;

    // The object's layer (0..31).
    int Layer() const;
    // Whether a cast from `origin` along the unit vector `direction` meets the shape within
    // `maxDistance`; the distance to the entry point. A ray that starts inside the shape
    // does not hit it (so a truck's look-ahead does not see its own body).
    virtual std::optional<float> Intersect(Vec3 origin, Vec3 direction, float maxDistance) const = 0;

    // Every collider that exists, in creation order (Physics walks this list).
    static const std::vector<Collider*>& All();
    // The first active, enabled collider of an active object tagged `tag` in the active
    // scene, depth-first in hierarchy order (where a tap on "the machine" lands). The answer
    // is kept until the scene changes in a way it can see (GameObject::SearchEdits).
    static Collider* FindTagged(std::string_view tag);

private:
    static Collider* Search(std::string_view tag);
};

class BoxCollider : public Collider {
public:
    Vec3 size{1, 1, 1};  // local edge lengths, scaled and turned with the object

    void Reflect(Reflector& r) override;
    std::optional<float> Intersect(Vec3 origin, Vec3 direction, float maxDistance) const override;
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;  // scaled by the object's largest scale axis

    void Reflect(Reflector& r) override;
    std::optional<float> Intersect(Vec3 origin, Vec3 direction, float maxDistance) const override;
};

}  // namespace engine
