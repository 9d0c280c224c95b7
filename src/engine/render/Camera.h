// The orthographic camera component: size, clip planes, clear settings and draw order, and
// the conversions between world and screen that taps, world-space canvases and ray casts
// use. The renderer draws every enabled camera in depth order; the game camera and its
// child effect camera are two of them. Screen points are pixels with the origin at the
// bottom-left corner of the window (like touches), z the distance in front of the camera.
#pragma once

#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace engine {

// A half-line from `origin` along the unit vector `direction`.
struct Ray {
    Vec3 origin;
    Vec3 direction{0, 0, 1};
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

enum class CameraClearFlags { SolidColor = 0, Depth, Nothing };

class Camera : public Component {
public:
    float orthographicSize = 5.0f;  // half the view height in world units
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Color backgroundColor{0.53f, 0.74f, 0.89f, 1.0f};
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    float depth = 0.0f;    // lower depths draw first
    int cullingMask = -1;  // bit n set: objects on layer n are drawn

    Camera();
    ~Camera() override;

    void Reflect(Reflector& r) override;

    // The camera tagged "MainCamera", else the enabled camera of lowest depth; nullptr if none.
    static Camera* Main();
    // Enabled cameras in drawing order (depth, then creation). The cameras keep a list of
    // themselves and the order is worked out again only after a camera came, went, turned on
    // or off, or an object's tag or a camera's depth changed: taps, bars facing the camera
    // and every drawn frame ask it.
    static const std::vector<Camera*>& AllInDrawOrder();

    // Width over height of the screen (engine/platform/Screen) it draws to.
    float Aspect() const;

    // World to the camera's right-handed view space (looking down −z, as GL expects).
    Mat4 WorldToCameraMatrix() const;
    Mat4 ProjectionMatrix() const;
    // World point to screen pixels (bottom-left origin) and its distance in front (z).
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // Screen point (pixels, bottom-left origin; z = distance in front) to a world point.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    // The ray from the near plane through a screen point, along the view direction.
    Ray ScreenPointToRay(Vec3 screen) const;
    // Whether an object on `layer` is drawn by this camera.
    bool SeesLayer(int layer) const { return layer < 0 || layer > 31 || (cullingMask & (1 << layer)) != 0; }

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
