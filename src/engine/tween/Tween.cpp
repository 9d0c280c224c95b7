/*
 * Moves values towards a goal over time. Each Tweens factory gives Start a function that takes any
 * start value it needs at the first step and returns the function that writes the value from then
 * on. The service's lists own the states; handles refer to them weakly and do nothing once a state
 * is gone. Update advances the running list, drops tweens that were killed or whose target died,
 * then writes end values and runs completion steps. Tweens started meanwhile wait in a second list
 * until the pass ends. The lists have no lock.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/App.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/widgets/OpacityGroup.h"

namespace engine {

namespace detail {
struct TweenState {
    const Object* target = nullptr;
    // The scene object a component target sits on, so killing an object's tweens finds it.
    const Object* holder = nullptr;
    std::shared_ptr<const Object::Liveness> life;  // null: not bound to a scene object
    float duration = 0;
    float delay = 0;
    double elapsed = 0;
    double waited = 0;
    Ease ease = Ease::OutQuad;
    bool unscaled = false;
    bool active = true;
    // Takes the start values and returns the step that writes the value at an eased fraction.
    std::function<std::function<void(float)>()> begin;
    // Empty until the first step after the delay, when begin fills it.
    std::function<void(float)> apply;
    std::function<void()> onComplete;

    // A tween without a target has no life token and so never counts as gone.
    bool TargetGone() const { return life && !life->alive; }
};
}  // namespace detail

namespace {

using detail::TweenState;

struct Service {
    std::vector<std::shared_ptr<TweenState>> running;
    std::vector<std::shared_ptr<TweenState>> added;  // made during an update
    bool updating = false;
};
Service& S() {
    static Service s;
    return s;
}

const bool g_registered = [] {
    App::RegisterSystem(FramePhase::Tweens, "tweens", [] { Tweens::Update(); });
    return true;
}();

TweenHandle Start(const Object* target, float duration, std::function<std::function<void(float)>()> begin,
                  const Object* holder = nullptr);

// Writes the end value and runs the completion step (the tween has already left the list).
void Finish(TweenState& s) {
    // A tween completed before its first step, for instance during its delay, has no writer yet;
    // taking the start values now lets the end value still be written.
    if (!s.apply && s.begin) s.apply = s.begin();
    if (s.apply) s.apply(1.0f);
    // Cleared before the completion step, so a Kill from inside that step returns early instead of
    // completing twice. The step is moved to a local first, so it stays alive while it runs even
    // if it sets a new one.
    s.active = false;
    if (auto done = std::move(s.onComplete)) done();
}

}  // namespace

float Evaluate(Ease ease, float t) {
    t = Clamp01(t);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InOutQuad:
            // Two parabolas that meet at one half: 0.25 gives 0.125 and 0.75 gives 0.875.
            return t < 0.5f ? 2 * t * t : 1 - (-2 * t + 2) * (-2 * t + 2) / 2;
        case Ease::OutQuad:
        default:
            return 1 - (1 - t) * (1 - t);
    }
}

bool TweenHandle::IsActive() const {
    const auto s = m_state.lock();
    return s && s->active && !s->TargetGone();
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (auto s = m_state.lock()) s->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::SetUnscaled(bool unscaled) {
    if (auto s = m_state.lock()) s->unscaled = unscaled;
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (auto s = m_state.lock()) s->delay = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> done) {
    if (auto s = m_state.lock()) s->onComplete = std::move(done);
    return *this;
}

void TweenHandle::Kill(bool complete) {
    const auto s = m_state.lock();
    if (!s || !s->active) return;
    s->active = false;  // the service drops it at its next pass
    // The end value and completion step run inside this call, not at the next pass. A dead target
    // gets neither, since the writer would touch it.
    if (complete && !s->TargetGone()) {
        s->active = true;
        Finish(*s);
    }
}

float TweenHandle::Duration() const {
    const auto s = m_state.lock();
    return s ? s->duration : 0.0f;
}

float TweenHandle::Elapsed() const {
    const auto s = m_state.lock();
    return s ? static_cast<float>(s->elapsed) : 0.0f;
}

namespace {
// A zero or non-finite duration makes a tween that ends at its first step after the delay. While a
// pass runs, its completion steps included, the new tween goes to the second list, so the list
// being walked does not grow and the tween first advances in the next pass.
TweenHandle Start(const Object* target, float duration, std::function<std::function<void(float)>()> begin,
                  const Object* holder) {
    auto s = std::make_shared<TweenState>();
    s->target = target;
    s->holder = holder;
    if (target) s->life = target->LifeToken();
    s->duration = std::isfinite(duration) ? std::max(0.0f, duration) : 0.0f;
    s->begin = std::move(begin);
    (S().updating ? S().added : S().running).push_back(s);
    return TweenHandle(s);
}
}  // namespace

TweenHandle Tweens::Move(Transform& target, Vec3 to, float duration) {
    Transform* t = &target;
    // The functions capture a bare pointer; the game object's life token is what Update and Kill
    // check before they call them.
    return Start(t->gameObject(), duration, [t, to]() -> std::function<void(float)> {
        const Vec3 from = t->Position();
        return [t, from, to](float k) { t->SetPosition(Lerp(from, to, k)); };
    });
}

TweenHandle Tweens::LocalMove(Transform& target, Vec3 to, float duration) {
    Transform* t = &target;
    return Start(t->gameObject(), duration, [t, to]() -> std::function<void(float)> {
        const Vec3 from = t->LocalPosition();
        return [t, from, to](float k) { t->SetLocalPosition(Lerp(from, to, k)); };
    });
}

TweenHandle Tweens::Rotate(Transform& target, Vec3 to, float duration) {
    Transform* t = &target;
    const Quat goal = Quat::Euler(to);
    return Start(t->gameObject(), duration, [t, goal]() -> std::function<void(float)> {
        const Quat from = t->Rotation();
        // The exact goal is written at the end, so no rounding from Slerp remains.
        return [t, from, goal](float k) { t->SetRotation(k >= 1.0f ? goal : Slerp(from, goal, k)); };
    });
}

TweenHandle Tweens::LocalRotate(Transform& target, Vec3 to, float duration) {
    Transform* t = &target;
    const Quat goal = Quat::Euler(to);
    return Start(t->gameObject(), duration, [t, goal]() -> std::function<void(float)> {
        const Quat from = t->LocalRotation();
        return [t, from, goal](float k) { t->SetLocalRotation(k >= 1.0f ? goal : Slerp(from, goal, k)); };
    });
}

TweenHandle Tweens::Scale(Transform& target, Vec3 to, float duration) {
    Transform* t = &target;
    return Start(t->gameObject(), duration, [t, to]() -> std::function<void(float)> {
        const Vec3 from = t->LocalScale();
        return [t, from, to](float k) { t->SetLocalScale(Lerp(from, to, k)); };
    });
}

TweenHandle Tweens::Fade(OpacityGroup& target, float to, float duration) {
    OpacityGroup* g = &target;
    // The group itself is the target, so the tween follows that component's life; its game object
    // is passed as holder so that KillAll finds the tween through either.
    return Start(
        g, duration,
        [g, to]() -> std::function<void(float)> {
            const float from = g->alpha;
            return [g, from, to](float k) { g->alpha = Lerp(from, to, k); };
        },
        g->gameObject());
}

TweenHandle Tweens::Float(float from, float to, float duration, std::function<void(float)> setter,
                          const Object* owner) {
    // Shared, so copies of the functions below call one setter and keep its captured state in
    // common.
    auto set = std::make_shared<std::function<void(float)>>(std::move(setter));
    // Without an owner no life check stops the tween and KillAll cannot find it; the handle is the
    // way to end it early.
    return Start(owner, duration, [from, to, set]() -> std::function<void(float)> {
        return [from, to, set](float k) {
            if (*set) (*set)(Lerp(from, to, k));
        };
    });
}

TweenHandle Tweens::Path(Transform& target, std::vector<Vec3> points, float duration, bool local) {
    Transform* t = &target;
    return Start(t->gameObject(), duration, [t, points = std::move(points), local]() -> std::function<void(float)> {
        std::vector<Vec3> curve = points;
        const Vec3 here = local ? t->LocalPosition() : t->Position();
        // The path begins where the target is when the first step runs. At P, points A, B become
        // P, A, B; with no points the curve is P alone, so back() is valid.
        if (curve.empty() || !(curve.front() == here)) curve.insert(curve.begin(), here);
        return [t, curve = std::move(curve), local](float k) {
            const Vec3 p = k >= 1.0f ? curve.back() : CatmullRomPoint(curve, k);
            if (local)
                t->SetLocalPosition(p);
            else
                t->SetPosition(p);
        };
    });
}

int Tweens::KillAll(const Object* target, bool complete) {
    // Null has to be refused here: most tweens have a null holder, and all of those would match.
    if (!target) return 0;
    int n = 0;
    // Copy: completion steps may start or kill tweens.
    for (auto list : {S().running, S().added})
        for (const auto& s : list)
            if (s->active && (s->target == target || s->holder == target)) {
                TweenHandle(s).Kill(complete);
                ++n;
            }
    return n;
}

int Tweens::ActiveCount() {
    int n = 0;
    for (const auto* list : {&S().running, &S().added})
        for (const auto& s : *list)
            if (s->active && !s->TargetGone()) ++n;
    return n;
}

void Tweens::Update() {
    Service& svc = S();
    svc.updating = true;
    const float scaled = Time::DeltaTime();
    const float unscaled = Time::UnscaledDeltaTime();
    std::vector<std::shared_ptr<TweenState>> finished;
    for (std::size_t i = 0; i < svc.running.size(); ++i) {
        // This copy keeps the state alive through its own step, whatever that step does to the
        // list.
        const std::shared_ptr<TweenState> s = svc.running[i];
        if (!s->active || s->TargetGone()) {
            s->active = false;
            continue;
        }
        double dt = s->unscaled ? unscaled : scaled;
        if (s->waited < s->delay) {
            s->waited += dt;
            if (s->waited < s->delay) continue;
            // Only the time past the delay counts as progress. With a delay of 0.3 and frames of
            // 0.25, the first frame waits and the second carries 0.2 into elapsed.
            dt = s->waited - s->delay;
        }
        if (!s->apply) s->apply = s->begin();
        s->elapsed += dt;
        // A whisker below the duration counts as done, so 60 steps of 1/60 s make one second.
        if (s->elapsed + 1e-6 >= s->duration) {
            s->elapsed = s->duration;
            finished.push_back(s);
            continue;
        }
        // Duration is above zero here, since a zero one took the branch above. At 1 s of 2 s,
        // OutQuad passes 0.75 to the writer.
        s->apply(Evaluate(s->ease, static_cast<float>(s->elapsed / s->duration)));
    }
    std::erase_if(svc.running, [](const std::shared_ptr<TweenState>& s) { return !s->active || s->TargetGone(); });
    // Finished tweens are still active, so the sweep above keeps them and they are taken out one
    // by one.
    for (const auto& s : finished) std::erase(svc.running, s);
    // Completion steps run after the pass, in the order the tweens ended; each may start,
    // kill or finish other tweens, and a killed one does not complete.
    for (const auto& s : finished)
        if (s->active && !s->TargetGone()) Finish(*s);
    svc.updating = false;
    for (auto& s : svc.added) svc.running.push_back(std::move(s));
    svc.added.clear();
}

void Tweens::Reset() {
    // Drops the tweens without writing end values or running completion steps.
    S() = Service{};
}

// The curve passes through each point, and every section gets an equal share of t whatever its
// length. With four points, t = 0.5 gives x = 1.5: halfway through the section from point 1 to
// point 2.
Vec3 CatmullRomPoint(const std::vector<Vec3>& points, float t) {
    const std::size_t n = points.size();
    if (n == 0) return {};
    if (n == 1) return points[0];
    const int sections = static_cast<int>(n) - 1;
    const float x = Clamp01(t) * static_cast<float>(sections);
    // At t = 1 the floor would name a section past the last; the clamp keeps the last one with u =
    // 1, which yields the final point.
    const int i = std::min(static_cast<int>(std::floor(x)), sections - 1);
    const float u = x - static_cast<float>(i);
    const Vec3 b = points[static_cast<std::size_t>(i)];
    const Vec3 c = points[static_cast<std::size_t>(i + 1)];
    // An end section lacks an outer neighbour, so one is mirrored through the end point. With just
    // two points the square and cube terms cancel and the curve is a straight line.
    const Vec3 a = i > 0 ? points[static_cast<std::size_t>(i - 1)] : b + (b - c);
    const Vec3 d = i + 2 < static_cast<int>(n) ? points[static_cast<std::size_t>(i + 2)] : c + (c - b);
    return (b * 2.0f + (c - a) * u + (a * 2.0f - b * 5.0f + c * 4.0f - d) * (u * u) +
            (b * 3.0f - a - c * 3.0f + d) * (u * u * u)) *
           0.5f;
}

}  // namespace engine
