// The game camera's controller: pans the view by dragging, zooms by pinching, turns taps
// into upgrade windows, tap boosts, the flying reward and world-space button clicks, and
// lets the tutorial and the winery follow an object or glide to a point. Lives on the game
// camera object (made with the game scene), set up once by the start-up logic; pointer
// input arrives as the bus messages CtrlDown / CtrlDrag / CtrlUp.
//
// Decisions:
// - A drag keeps the ground point under the finger under it: the camera moves by the
//   difference of the ground points seen at the gesture's start point and at the finger,
//   at once (no easing), so the world follows the finger one to one at every zoom, screen
//   size and axis. A quick flick glides on with the finger's last speed and slows to a
//   stop; a touch catches it.
// - The estate (vineyard, road, office, helicopter pad, press house, forklift yard, train)
//   is a fixed list of boxes. The start view fits it whole to the screen's shape, below the
//   HUD's top rows: portrait looks along the chain (yaw 35 degrees), landscape turns the
//   view a quarter (yaw -55 degrees) so the chain runs across the wide screen, from the
//   vineyard on the left to the train on the right, still seen from the buildings' fronts.
//   The widest zoom is that fitted size; the view is re-framed whenever the screen changes
//   shape.
// - Pans are limited so that the part of the screen below the HUD stays over the estate
//   (plus a small margin); where the view is wider than the estate along an axis it stays
//   centred on it. Zoomed out all the way, the start view cannot be pushed off the estate.
#pragma once

#include <functional>
#include <utility>
#include <vector>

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
    // Zoomed all the way out, the view holds the whole estate (the start view, whose size
    // depends on the screen's shape and never exceeds this); all the way in, about one building.
    static constexpr float CAMERA_MAX_ORTHSIZE = 24.0f;
    static constexpr float CAMERA_MIN_ORTHSIZE = 2.0f;
    static constexpr float CAMERA_ORTHSIZE_SPEED = 0.5f;
    static constexpr float CAMERA_CHANGE_TIME = 0.25f;
    // The view's yaw in portrait and in landscape, degrees.
    static constexpr float PORTRAIT_YAW = 35.0f;
    static constexpr float LANDSCAPE_YAW = -55.0f;
    // Kept clear of the estate by the start view: the HUD's top rows (cash and income) and
    // a strip at the bottom, in canvas units.
    static constexpr float HUD_TOP_CLEAR = 290.0f;
    static constexpr float BOTTOM_CLEAR = 30.0f;
    // World units of grass around the estate in the start view and at the pan limits.
    static constexpr float FRAME_MARGIN = 0.5f;
    // A flick: the finger's speed over its last FLICK_WINDOW seconds, at least
    // FLICK_MIN_SPEED start-view heights a second, glides on and decays with FLICK_DECAY.
    static constexpr float FLICK_WINDOW = 0.1f;
    static constexpr float FLICK_MIN_SPEED = 0.15f;
    static constexpr float FLICK_DECAY = 0.3f;

    // One box of the estate in world units (the start view holds all eight corners).
    struct EstateBox {
        engine::Vec3 min;
        engine::Vec3 max;
    };
    static const std::vector<EstateBox>& EstateBoxes();

    engine::Camera* m_camera = nullptr;
    engine::Camera* effectCamera = nullptr;
    engine::Vec2 downPoint{};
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
    // The glide of a flick, world units a second (zero when none runs).
    engine::Vec3 flickVelocity{};

    // Binds the cameras, forms the ray mask, frames the estate and listens to pointer input.
    void Init();
    // Registers the pointer handlers on the bus.
    void InitMsg();
    // Removes the pointer handlers.
    void ClearMsg();
    // Same as ClearMsg.
    void Clear() { ClearMsg(); }

    // A pointer went down: a new gesture starts where the camera is (a flick stops).
    void OnCtrlDown(Payload& payload);
    // The pointer moved: the ground point under the gesture's start follows the finger.
    void OnCtrlDrag(Payload& payload);
    // The pointer went up: a tap unless the gesture dragged or pinched; a quick drag flicks.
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
    // The screen rect (pixels, lowest corner first) `camera` sees a collider's box in: its
    // eight corners projected (a collider that is not a box counts as a half-unit cube).
    static std::pair<engine::Vec2, engine::Vec2> ScreenBoxOf(const engine::Camera& camera,
                                                             const engine::Collider& collider);
    // The shown, interactable button of a scene label (a world canvas) under the point, or nullptr.
    static engine::Button* WorldButtonAt(engine::Vec2 screenPoint);
    // Smallest side of an actor's tap area on screen, in the page's points (CSS pixels,
    // engine::Screen::PixelRatio() device pixels each).
    static constexpr float MIN_TAP_POINTS = 44.0f;
    // That smallest side in screen pixels now.
    static float MinTapPixels();
    // The answer to a tap on a truck, worker or forklift, from the frame of the tap on: it
    // pops to TAP_POP_SCALE of its size and settles back over TAP_POP_TIME, and its speed
    // trail bursts.
    static constexpr float TAP_POP_SCALE = 1.3f;
    static constexpr float TAP_POP_TIME = 0.3f;
    static constexpr int TAP_BURST = 12;
    void ShowTapAnswer(engine::GameObject* actor);
    // One zoom step: out (`add`) or in by CAMERA_ORTHSIZE_SPEED, clamped, over CAMERA_CHANGE_TIME.
    void ChangeOrthSize(bool add);
    // Follows `_target` (none stops following) and tweens the size to `cameraSize`.
    void LookAtTarget(engine::GameObject* _target, float cameraSize) override;
    // Glides in one second to look at `pos`, then calls `action`.
    void SetCameraLookPos(engine::Vec3 pos, std::function<void()> action = {}) override;
    // Glides back to the start view (the whole estate) at the widest zoom.
    void GlideHome() override;
    // Turns the view for the screen's shape and fits the estate to it: sets the widest zoom
    // and the start view, and puts the camera there (unless it follows an object).
    void FrameEstate();
    // The widest zoom for this screen: the start view's size.
    float MaxOrthSize() const { return m_fitSize; }
    // The nearest camera position to `pos` that the pan allows at the current size.
    engine::Vec3 ClampPan(engine::Vec3 pos) const;
    // The screen rect (pixels) the start view fits the estate into: below the HUD's top rows.
    engine::Vec2 FreeRows() const;
    // Where the camera stood in the start view.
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
    struct Pop {
        engine::WeakRef<engine::GameObject> go;
        engine::Vec3 base;
        engine::TweenHandle tween;
    };
    std::vector<Pop> m_pops;
    struct PanSample {
        double time;
        engine::Vec3 pos;
    };
    void TweenSize(float end);
    // The estate's extent along the view's ground axes (right, up) for the current yaw.
    void MeasureEstate();
    engine::Vec3 GroundRight() const;
    engine::Vec3 GroundUp() const;
    engine::TweenHandle m_sizeTween;
    bool m_listening = false;
    float m_fitSize = CAMERA_MAX_ORTHSIZE;
    int m_framedWidth = 0;
    int m_framedHeight = 0;
    float m_uMin = 0, m_uMax = 0, m_vMin = 0, m_vMax = 0;
    std::vector<PanSample> m_samples;
};

}  // namespace winery
