// The game camera as the layers below the screens reach it: the tutorial follows its
// actors, the guide window points its finger through it, the winery views glide to the
// machine. The camera controller (screens) implements it and installs the look-up; until
// then Current() is nullptr and those calls do nothing.
#pragma once

#include <functional>

#include "engine/math/Math.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace winery {

class CameraFocus {
public:
    virtual ~CameraFocus() = default;

    // Follows `target` (none stops following) and tweens the view size to `cameraSize`.
    virtual void LookAtTarget(engine::GameObject* target, float cameraSize) = 0;
    // Glides in one second to look at `pos`, then calls `action`.
    virtual void SetCameraLookPos(engine::Vec3 pos, std::function<void()> action = {}) = 0;
    // Glides back to the start view (the whole chain) at the widest zoom.
    virtual void GlideHome() = 0;
    // The object followed now, or nullptr.
    virtual const engine::GameObject* FollowedTarget() const = 0;
    // The camera the game world is seen through, or nullptr before it is bound.
    virtual const engine::Camera* ViewCamera() const = 0;

    // The camera of the running game, or nullptr.
    static CameraFocus* Current() { return s_find ? s_find() : nullptr; }
    // Installed once by the camera controller.
    static void SetFinder(CameraFocus* (*find)()) { s_find = find; }

private:
    static inline CameraFocus* (*s_find)() = nullptr;
};

}  // namespace winery
