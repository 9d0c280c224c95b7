// Navigation agent: walks its scene object in a straight line over the ground plane to a
// destination, turning to face the way it goes. Workers and forklifts set a destination,
// stop and resume it, warp it, and compare its next position with the destination to see
// that they have arrived. It advances in its own Update with the scaled frame delta, unless
// its owner moves it: a worker or forklift whose state machine spends a frame's time state by
// state moves its agent itself with Advance, so that a walk that ends mid-frame hands the rest
// of the frame to what follows, and the chain keeps the same pace at any frame rate.
//
// The ground is the plane at the agent's own height: a destination is taken at the agent's
// y, so arrival checks are not thrown off by the height of whatever the caller aimed at.
// On arrival the position is set to the destination itself, so the two compare equal.
#pragma once

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class NavAgent : public Component {
public:
    float speed = 3.5f;             // top speed, units per second
    float angularSpeed = 360.0f;    // turning rate while moving, degrees per second; 0 never turns
    float acceleration = 0.0f;      // units per second squared; 0 or less reaches top speed at once
    float stoppingDistance = 0.0f;  // arrival radius around the destination; 0 goes all the way
    bool isStopped = false;         // holds the agent where it is, keeping its destination

    void Reflect(Reflector& r) override;

    // Heads for `target` (taken at the agent's height) from the next frame; true when accepted.
    bool SetDestination(Vec3 target);
    // The current (or last) destination at the agent's height; its position before any is set.
    Vec3 Destination() const;
    // Places the agent at `position` at once and forgets its destination; false for a
    // non-finite position.
    bool Warp(Vec3 position);
    // Forgets the destination; the agent stays where it is.
    void ResetPath();
    // Where the agent is (the simulated position, which its transform follows).
    Vec3 NextPosition() const;
    // Ground distance left to the destination; 0 when there is no path.
    float RemainingDistance() const;
    // A destination is set and not yet reached.
    bool HasPath() const { return m_hasPath; }
    // The owner moves the agent with Advance; its own Update leaves it alone (and it leaves
    // the update walk), or, set back, it moves itself again.
    void SetOwnerMoves(bool owner);
    bool OwnerMoves() const { return m_ownerMoves; }
    // Moves the agent on for at most `seconds` and returns the seconds it used: all of them,
    // or the moment it came within `arriveWithin` of its destination (or arrived) if that came
    // first, 0 when it already was. One stopped or with no path stands and uses them all, or
    // none when it is within reach. From within reach a later call with a smaller radius
    // (0: the destination itself) moves it on.
    float Advance(float seconds, float arriveWithin = 0.0f);
    // Current velocity over the ground (zero while stopped or arrived).
    Vec3 Velocity() const { return m_velocity; }

protected:
    void Awake() override;
    void Update() override;

private:
    // Takes over the transform's position when something else moved the object.
    void SyncFromTransform() const;
    void WritePosition(Vec3 p);
    void TurnTowards(Vec3 direction, float dt);

    mutable Vec3 m_position{};
    mutable Vec3 m_written{};  // last position written to the transform
    mutable bool m_synced = false;
    Vec3 m_destination{};
    bool m_hasDestination = false;
    bool m_hasPath = false;
    float m_currentSpeed = 0.0f;
    Vec3 m_velocity{};
    bool m_ownerMoves = false;
    // The way it last finished turning to, and the rotation it left: facing that way still
    // (the rotation untouched since), a turn has nothing to do, which spares its arc tangents.
    Vec3 m_facedWay{};
    Quat m_facedRotation{};
    bool m_faced = false;
};

}  // namespace engine
