// The game camera's controller: pans the view by dragging, zooms by pinching, turns taps
// into upgrade windows, tap boosts, the flying reward and world-space button clicks, and
// lets the tutorial and the winery follow an object or glide to a point. Lives on the game
// camera object (made with the game scene), set up once by the start-up logic; pointer
// input arrives as the bus messages CtrlDown / CtrlDrag / CtrlUp.
#pragma once

#include <functional>

#include "core/CameraFocus.h"
#include "core/Payload.h"
#include "core/Singleton.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"

namespace engine {
class Button;
}  // namespace engine

namespace winery {

class CameraCtrl : public SingletonComponent<CameraCtrl>, public CameraFocus {
public:
    // The pan limits reach the train and the forklifts' yard as well as the vineyard, so a
    // view zoomed in on any building can be panned to.
    static constexpr float LIMIT_POS_DOWN = -4.0f;
    static constexpr float LIMIT_POS_RIGHT = 4.0f;
    static constexpr float LIMIT_POS_LEFT = -10.0f;
    static constexpr float LIMIT_POS_UP = -17.5f;
    // Zoomed all the way out, the portrait view holds the whole chain from the vines to the
    // train (the start view); all the way in, about one building.
    static constexpr float CAMERA_MAX_ORTHSIZE = 10.5f;
    static constexpr float CAMERA_MIN_ORTHSIZE = 2.0f;
    // The zoom the pan gain was tuned at: a drag moves the view by moveMul world units per
    // screen width at this size, in proportion at others.
    static constexpr float PAN_REFERENCE_ORTHSIZE = 4.5f;
    static constexpr float CAMERA_ORTHSIZE_SPEED = 0.5f;
    static constexpr float CAMERA_CHANGE_TIME = 0.25f;
    // The pan offset is turned by this many degrees about the vertical axis (the view's yaw).
    static constexpr float PAN_ROTATION = -35.0f;

    engine::Camera* m_camera = nullptr;
    engine::Camera* effectCamera = nullptr;
    engine::Vec2 downPoint{};
    float moveMul = 7.5f;
    engine::Vec3 lastPos{};
    engine::Vec3 targetPos{};
    engine::Vec3 velocity{};
    float smoothTime = 0.2f;
    engine::Ray m_ray{};
    float rayLength = 50.0f;
    unsigned rayMask = 0;
    engine::RaycastHit rayHit{};
    bool inDrag = false;
    engine::Vec3 cameraDir{};
    engine::TweenHandle tweener;
    engine::WeakRef<engine::GameObject> targetTr;
    engine::Touch lastTouch1{};
    engine::Touch lastTouch2{};
    // The size and the ground point under the fingers' midpoint when the pinch reference
    // was taken: the size follows the ratio of the fingers' distances, and the ground point
    // stays under the midpoint (a wheel turn zooms about the cursor).
    float pinchStartSize = 0.0f;
    engine::Vec3 pinchGround{};

    // Binds the cameras, forms the ray mask and the look offset, and listens to pointer input.
    void Init();
    // Registers the pointer handlers on the bus.
    void InitMsg();
    // Removes the pointer handlers.
    void ClearMsg();
    // Same as ClearMsg.
    void Clear() { ClearMsg(); }

    // A pointer went down: a new gesture starts from the current target.
    void OnCtrlDown(Payload& payload);
    // The pointer moved: pan by its offset from the gesture's start.
    void OnCtrlDrag(Payload& payload);
    // The pointer went up: a tap unless the gesture dragged or pinched.
    void OnCtrlUp(Payload& payload);
    // Acts on a tap at a screen point (pixels, bottom-left origin) through the ray cast.
    void TapAt(engine::Vec2 screenPoint);
    // One frame of the two-finger pinch zoom.
    void ScaleViewMobile();
    // The ground point (y = 0) seen at a screen point now.
    engine::Vec3 GroundAt(engine::Vec2 screenPoint) const;
    // What a tap at a screen point acts on: the actor (worker, truck, forklift, helicopter,
    // world button) whose tap area holds the point, nearest first, else the building the
    // tap ray meets first; nullptr for none.
    engine::GameObject* PickTapTarget(engine::Vec2 screenPoint) const;
    // The shown, interactable button of a scene label (a world canvas) under the point, or nullptr.
    static engine::Button* WorldButtonAt(engine::Vec2 screenPoint);
    // Smallest side of an actor's tap area on screen, pixels.
    static constexpr float MIN_TAP_PIXELS = 44.0f;
    // One zoom step: out (`add`) or in by CAMERA_ORTHSIZE_SPEED, clamped, over CAMERA_CHANGE_TIME.
    void ChangeOrthSize(bool add);
    // Follows `_target` (none stops following) and tweens the size to `cameraSize`.
    void LookAtTarget(engine::GameObject* _target, float cameraSize) override;
    // Glides in one second to look at `pos`, then calls `action`.
    void SetCameraLookPos(engine::Vec3 pos, std::function<void()> action = {}) override;
    // Glides back to the start view (the whole chain) at the widest zoom.
    void GlideHome() override;
    // Where the camera stood when it was set up: the start view.
    engine::Vec3 homePos{};
    // The followed object (targetTr) and the game camera (m_camera), for CameraFocus.
    const engine::GameObject* FollowedTarget() const override { return targetTr.Get(); }
    const engine::Camera* ViewCamera() const override { return m_camera; }

    // Critically damped smoothing of one vector toward a target (the per-frame follow).
    static engine::Vec3 SmoothDamp(engine::Vec3 current, engine::Vec3 target, engine::Vec3& velocity, float smoothTime,
                                   float deltaTime);

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void TweenSize(float end);
    engine::TweenHandle m_sizeTween;
    bool m_listening = false;
};

}  // namespace winery
