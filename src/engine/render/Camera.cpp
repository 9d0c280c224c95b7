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
}  // namespace

Camera::Camera() {
    Registry().push_back(this);
}

Camera::~Camera() {
    auto& all = Registry();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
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

std::vector<Camera*> Camera::AllInDrawOrder() {
    std::vector<Camera*> cams;
    for (Camera* c : Registry())
        if (c->gameObject() && !c->DestroyQueued() && c->IsActiveAndEnabled()) cams.push_back(c);
    std::stable_sort(cams.begin(), cams.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return cams;
}

Camera* Camera::Main() {
    const auto cams = AllInDrawOrder();
    for (Camera* c : cams)
        if (c->gameObject()->CompareTag("MainCamera")) return c;
    return cams.empty() ? nullptr : cams.front();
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
