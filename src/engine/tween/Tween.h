// The tweening service: moves, rotations, scales, fades, float values and path moves over
// a duration with an easing curve, advanced by the app loop's Tweens phase. Windows,
// workers, trucks, coins and the camera start tweens; the handle lets them kill one or
// chain a completion step.
//
// Decisions:
// - A tween takes its start value when it first advances (the Tweens phase of the frame
//   it was made in), so values set earlier in that frame are its start. A tween made
//   during the Tweens phase (for example in a completion step) first advances the frame
//   after.
// - Each frame a tween advances by the frame delta (scaled by the time scale) or, when
//   set unscaled, by the unscaled delta. When its time reaches the duration it is placed
//   exactly on the end value, leaves the service, and then its completion step runs.
// - Kill() stops a tween where it is and skips the completion step; Kill(true) places it
//   on the end value and runs the completion step.
// - A tween bound to a scene object or component ends silently (no value written, no
//   completion step) once that target is destroyed.
// - Default easing is out-quad; rotations turn the short way (quaternion slerp to the
//   target angles); paths are uniform Catmull-Rom curves through every point, the ends
//   mirrored, travelled at a uniform parameter.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class Object;
class Transform;
class OpacityGroup;

enum class Ease { OutQuad = 0, Linear, InOutQuad };

// The eased fraction for `t` in [0, 1].
float Evaluate(Ease ease, float t);

namespace detail {
struct TweenState;
}

// Names one started tween; empty when default-made or once the tween has ended.
class TweenHandle {
public:
    TweenHandle() = default;
    // Running (started and neither completed nor killed).
    bool IsActive() const;
    explicit operator bool() const { return IsActive(); }
    // Sets the easing curve.
    TweenHandle& SetEase(Ease ease);
    // Runs on unscaled time (window animations) instead of the scaled frame time.
    TweenHandle& SetUnscaled(bool unscaled = true);
    // Waits `seconds` before the tween starts moving.
    TweenHandle& SetDelay(float seconds);
    // Sets the completion step (replacing an earlier one).
    TweenHandle& OnComplete(std::function<void()> done);
    // Stops the tween; with `complete` it first jumps to the end and runs the completion step.
    void Kill(bool complete = false);
    float Duration() const;
    // Seconds advanced so far (without the delay).
    float Elapsed() const;

    // Made by the service for a tween it runs.
    explicit TweenHandle(const std::shared_ptr<detail::TweenState>& s) : m_state(s) {}

private:
    std::weak_ptr<detail::TweenState> m_state;
};

class Tweens {
public:
    // World position to `to`.
    static TweenHandle Move(Transform& target, Vec3 to, float duration);
    // Local position to `to`.
    static TweenHandle LocalMove(Transform& target, Vec3 to, float duration);
    // World rotation to the Euler angles `to` (degrees).
    static TweenHandle Rotate(Transform& target, Vec3 to, float duration);
    // Local rotation to the Euler angles `to` (degrees).
    static TweenHandle LocalRotate(Transform& target, Vec3 to, float duration);
    // Local scale to `to`.
    static TweenHandle Scale(Transform& target, Vec3 to, float duration);
    static TweenHandle Scale(Transform& target, float to, float duration) {
        return Scale(target, Vec3{to, to, to}, duration);
    }
    // Opacity of a group to `to`.
    static TweenHandle Fade(OpacityGroup& target, float to, float duration);
    // A float from `from` to `to`, written through `setter` each frame (camera size, counters).
    // With an `owner`, the tween ends silently once the owner is destroyed.
    static TweenHandle Float(float from, float to, float duration, std::function<void(float)> setter,
                             const Object* owner = nullptr);
    // Position (world, or local with `local`) along a smooth curve through `points`; the
    // curve starts at the target's current position when `points` does not begin there.
    static TweenHandle Path(Transform& target, std::vector<Vec3> points, float duration, bool local = false);

    // Kills every tween bound to `target` (for a scene object, also the fades of its groups).
    static int KillAll(const Object* target, bool complete = false);
    // Tweens currently running.
    static int ActiveCount();
    // Advances every tween by one frame; called by the app loop's Tweens phase.
    static void Update();
    // Drops every tween without completing it (fresh world in tests).
    static void Reset();
};

// The point at `t` in [0, 1] of a uniform Catmull-Rom curve through `points`, ends mirrored.
Vec3 CatmullRomPoint(const std::vector<Vec3>& points, float t);

}  // namespace engine
