#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/platform/Screen.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflector.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Camera);

namespace {
// Every camera that exists, in creation order.
std::vector<Camera*>& Registry() {
    static auto* all = new std::vector<Camera*>();
    return *all;
}

// The drawing order and the main camera as last worked out, and what they depend on.
struct DrawOrder {
    std::vector<Camera*> cameras;
    std::vector<float> depths;  // each camera's depth when the order was worked out
    Camera* main = nullptr;
    bool valid = false;
    std::uint64_t edits = 0;
};
DrawOrder& Cache() {
    static auto* cache = new DrawOrder();
    return *cache;
}
void Invalidate() {
    Cache().valid = false;
}

// Still right: no camera came, went or turned on or off, no tag changed (the scene's edit
// count stands), none of the cameras is going, and no depth changed (a depth that keeps the
// order but makes or breaks a tie changes it too: ties go in the order the cameras were made).
bool StillValid(const DrawOrder& d) {
    if (!d.valid || d.edits != GameObject::SceneEdits()) return false;
    for (std::size_t i = 0; i < d.cameras.size(); ++i)
        if (d.cameras[i]->DestroyQueued() || d.cameras[i]->depth != d.depths[i]) return false;
    return true;
}

const DrawOrder& Resolve() {
    DrawOrder& d = Cache();
    if (StillValid(d)) return d;
    d.cameras.clear();
    for (Camera* c : Registry())
        if (c->gameObject() && !c->DestroyQueued() && c->IsActiveAndEnabled()) d.cameras.push_back(c);
    std::stable_sort(d.cameras.begin(), d.cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    d.depths.clear();
    for (const Camera* c : d.cameras) d.depths.push_back(c->depth);
    d.main = d.cameras.empty() ? nullptr : d.cameras.front();
    for (Camera* c : d.cameras)
        if (c->gameObject()->CompareTag("MainCamera")) {
            d.main = c;
            break;
        }
    d.edits = GameObject::SceneEdits();
    d.valid = true;
    return d;
}
}  // namespace

Camera::Camera() {
    Registry().push_back(this);
    Invalidate();
}

Camera::~Camera() {
    auto& all = Registry();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    Invalidate();
}

void Camera::OnEnable() {
    Invalidate();
}

void Camera::OnDisable() {
    Invalidate();
}

void Camera::Reflect(Reflector& r) {
    r.Field("orthographicSize", orthographicSize);
    r.Field("nearClipPlane", nearClipPlane);
    r.Field("farClipPlane", farClipPlane);
    r.Field("backgroundColor", backgroundColor);
    r.Enum("clearFlags", clearFlags, {"SolidColor", "Depth", "Nothing"});
    r.Field("depth", depth);
    r.Field("cullingMask", cullingMask);
}

const std::vector<Camera*>& Camera::AllInDrawOrder() {
    return Resolve().cameras;
}

Camera* Camera::Main() {
    return Resolve().main;
}

float Camera::Aspect() const {
    return static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height());
}

Mat4 Camera::WorldToCameraMatrix() const {
    const Transform& t = transform();
    Mat4 view = Mat4::TRS(t.Position(), t.Rotation(), Vec3::One()).InverseAffine();
    // The world is left-handed with the camera looking along +z; GL looks along −z.
    for (int c = 0; c < 4; ++c) view.at(2, c) = -view.at(2, c);
    return view;
}

Mat4 Camera::ProjectionMatrix() const {
    const float h = orthographicSize, w = orthographicSize * Aspect();
    return Mat4::Ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Vec3 v = WorldToCameraMatrix().MultiplyPoint(world);
    const float halfW = orthographicSize * Aspect(), halfH = orthographicSize;
    return {(v.x / halfW + 1.0f) * 0.5f * static_cast<float>(Screen::Width()),
            (v.y / halfH + 1.0f) * 0.5f * static_cast<float>(Screen::Height()), -v.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    const Transform& t = transform();
    const float halfW = orthographicSize * Aspect(), halfH = orthographicSize;
    const float x = (screen.x / static_cast<float>(Screen::Width()) * 2.0f - 1.0f) * halfW;
    const float y = (screen.y / static_cast<float>(Screen::Height()) * 2.0f - 1.0f) * halfH;
    return t.Position() + t.Right() * x + t.Up() * y + t.Forward() * screen.z;
}

Ray Camera::ScreenPointToRay(Vec3 screen) const {
    return {ScreenToWorldPoint({screen.x, screen.y, nearClipPlane}), transform().Forward().Normalized()};
}

}  // namespace engine
