/*
 * Walks an agent in a straight line over the ground and keeps its simulated position in step with
 * the scene transform. SetDestination only records the goal; Advance does the walking, called from
 * Update or by the owner. It takes over any outside move, measures the ground distance, turns,
 * steps, and reports the time used. Reaching the stopping distance clears the path, while reaching
 * only the caller's wider radius keeps it for a later call.
 */
#include "engine/nav/NavAgent.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflector.h"
#include "engine/time/Time.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(NavAgent);

namespace {

bool IsFinite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

Vec3 Ground(Vec3 v) {
    return {v.x, 0.0f, v.z};
}

// Shortest signed turn from `from` to `to`, degrees in (-180, 180].
float DeltaAngle(float from, float to) {
    // From 350 to 10 the difference is -340, which becomes a turn of +20.
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

}  // namespace

void NavAgent::Reflect(Reflector& r) {
    r.Field("speed", speed);
    r.Field("angularSpeed", angularSpeed);
    r.Field("acceleration", acceleration);
    r.Field("stoppingDistance", stoppingDistance);
    r.Field("isStopped", isStopped);
}

void NavAgent::Awake() {
    SyncFromTransform();
}

void NavAgent::SyncFromTransform() const {
    if (!gameObject()) return;
    const Vec3 actual = transform().Position();
    // Compared with the last value written, so a difference means that something else moved the
    // object.
    if (!m_synced || !(actual == m_written)) {
        m_position = actual;
        m_written = actual;
        m_synced = true;
    }
}

void NavAgent::WritePosition(Vec3 p) {
    m_position = p;
    transform().SetPosition(p);
    // Read back because the transform may report a slightly rounded position, which would
    // otherwise look like an outside move.
    m_written = transform().Position();
    m_synced = true;
}

bool NavAgent::SetDestination(Vec3 target) {
    // A refused target leaves the present path as it was.
    if (!IsFinite(target)) return false;
    m_destination = target;
    m_hasDestination = true;
    m_hasPath = true;
    return true;
}

Vec3 NavAgent::Destination() const {
    const Vec3 here = NextPosition();
    if (!m_hasDestination) return here;
    return {m_destination.x, here.y, m_destination.z};
}

bool NavAgent::Warp(Vec3 position) {
    if (!IsFinite(position) || !gameObject()) return false;
    WritePosition(position);
    m_destination = position;
    m_hasDestination = false;
    m_hasPath = false;
    m_currentSpeed = 0.0f;
    m_velocity = {};
    return true;
}

void NavAgent::ResetPath() {
    // m_hasDestination stays set, so Destination still reports the last goal; Warp clears it too.
    m_hasPath = false;
    m_currentSpeed = 0.0f;
    m_velocity = {};
}

Vec3 NavAgent::NextPosition() const {
    SyncFromTransform();
    return m_position;
}

float NavAgent::RemainingDistance() const {
    if (!m_hasPath) return 0.0f;
    return Ground(Destination() - NextPosition()).Length();
}

void NavAgent::SetOwnerMoves(bool owner) {
    m_ownerMoves = owner;
    if (owner)
        SleepUpdates();
    else
        WakeUpdates();
}

void NavAgent::Update() {
    if (!m_ownerMoves) Advance(Time::DeltaTime());
}

float NavAgent::Advance(float seconds, float arriveWithin) {
    SyncFromTransform();
    m_velocity = {};
    // Written this way round so that NaN also becomes 0.
    if (!(seconds > 0.0f)) seconds = 0.0f;
    const float stopAt = std::max(0.0f, stoppingDistance);
    // The caller's radius can widen the agent's own stopping distance but not shrink it.
    const float within = std::max(stopAt, arriveWithin);
    const Vec3 goal = Destination();
    const Vec3 toGoal = Ground(goal - m_position);
    const float distance = toGoal.Length();
    if (!m_hasPath || isStopped) {
        m_currentSpeed = 0.0f;
        return distance <= within ? 0.0f : seconds;
    }
    if (distance <= stopAt) {
        // Exactly there (or inside the arrival radius): the path is done.
        if (stopAt == 0.0f) WritePosition(goal);
        m_hasPath = false;
        m_currentSpeed = 0.0f;
        return 0.0f;
    }
    if (distance <= within) return 0.0f;
    const float top = std::max(0.0f, speed);
    m_currentSpeed = acceleration > 0.0f ? std::min(top, m_currentSpeed + acceleration * seconds) : top;
    const float step = m_currentSpeed * seconds;
    // Also keeps a zero speed from reaching the division further down.
    if (step <= 0.0f) return seconds;
    const Vec3 direction = toGoal / distance;
    // Turning does not hold back the walk: the step follows the goal direction even while the
    // object still faces elsewhere.
    TurnTowards(direction, seconds);
    const float reach = distance - within;
    if (step < reach) {
        m_velocity = direction * m_currentSpeed;
        WritePosition(m_position + direction * step);
        return seconds;
    }
    // At speed 2 for 1 second, with distance 1.5 and within 0.5, reach is 1 and used is 0.5, so
    // the owner has half a second left to spend.
    const float used = reach / m_currentSpeed;
    m_velocity = direction * m_currentSpeed;
    if (within > stopAt) {
        // Near enough for the caller; the path goes on to the destination.
        WritePosition(m_position + direction * reach);
        return used;
    }
    // Arrival: with no arrival radius land on the destination itself, not a float short of
    // it, so callers comparing the two see them equal.
    WritePosition(stopAt == 0.0f ? goal : m_position + direction * reach);
    m_hasPath = false;
    m_currentSpeed = 0.0f;
    return used;
}

void NavAgent::TurnTowards(Vec3 direction, float dt) {
    if (angularSpeed <= 0.0f) return;
    // Exact comparison is meant: any change of rotation or direction has to run the full check
    // again.
    if (m_faced && direction == m_facedWay && transform().Rotation() == m_facedRotation) return;
    m_faced = false;
    const Vec3 forward = Ground(transform().Forward());
    const float want = std::atan2(direction.x, direction.z) * RAD2DEG;
    // Facing straight up or down has no heading; turn from the wanted one at once.
    const float have = forward.SqrLength() > 1e-12f ? std::atan2(forward.x, forward.z) * RAD2DEG : want;
    const float delta = DeltaAngle(have, want);
    if (std::fabs(delta) < 1e-4f) {
        m_faced = true;
        m_facedWay = direction;
        m_facedRotation = transform().Rotation();
        return;
    }
    // At 360 degrees per second and a 1/60 second frame this allows 6 degrees.
    const float maxTurn = angularSpeed * dt;
    const float turned = have + std::clamp(delta, -maxTurn, maxTurn);
    // Builds the rotation from the heading alone, so any pitch or roll is dropped.
    transform().SetRotation(Quat::AngleAxis(turned, Vec3::Up()));
}

}  // namespace engine
