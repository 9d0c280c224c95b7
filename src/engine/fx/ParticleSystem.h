// Particle effect: emits simple particles (position, velocity, age, size, colour) from its
// object and ages them with the scaled frame delta; the renderer draws the live ones as
// camera-facing quads. The game plays and stops effects (picking, cash, splashes, upgrades)
// and tunes their start lifetime. Random start directions come from engine::Random, so a
// seeded run makes the same particles.
//
// Play, Stop and Clear act on the effect and, by default, every effect below it, as one
// effect made of parts. Stop ends emission and lets the live particles die out. Particles
// live in world space: a moving emitter leaves them behind.
//
// While nothing is drawn no particle is made or moved; an idle effect then leaves the
// update walk (most effects in the game wait idle for their moment) and Play or Emit puts
// it back.
#pragma once

#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace engine {

struct Particle {
    Vec3 position{};
    Vec3 velocity{};
    float age = 0;       // seconds since emission
    float lifetime = 1;  // seconds it lives in all
    float size = 0.1f;   // world edge length of its quad
    Color color{};
    // 0 when born, 1 when it dies (for fading).
    float Progress() const { return lifetime > 0 ? age / lifetime : 1.0f; }
};

class ParticleSystem : public Component {
public:
    float duration = 1.0f;       // seconds of one emission cycle
    bool loop = true;            // cycles repeat until stopped
    bool playOnAwake = false;    // plays whenever the object becomes active
    float startLifetime = 1.0f;  // seconds each new particle lives
    float startSpeed = 1.0f;     // units per second, in a random direction
    float startSize = 0.1f;
    Color startColor{1, 1, 1, 1};
    float emissionRate = 10.0f;  // particles per second while emitting
    int burstCount = 0;          // particles emitted at once when each cycle begins
    float shapeRadius = 0.0f;    // particles start in a ball of this radius around the object
    float gravity = 0.0f;        // downward acceleration, units per second squared
    int maxParticles = 1000;

    ParticleSystem();
    ~ParticleSystem() override;

    void Reflect(Reflector& r) override;

    // Every enabled effect on an active object, in creation order (effects keep a list of
    // themselves, so drawing a frame searches no scene).
    static std::vector<const ParticleSystem*> AllActive();

    // Starts emitting from the beginning of a cycle (no effect on one already playing).
    void Play(bool withChildren = true);
    // Ends emission; live particles finish their lives.
    void Stop(bool withChildren = true);
    // Removes every live particle.
    void Clear(bool withChildren = true);
    // Emits `count` particles at once, playing or not.
    void Emit(int count);
    // Played and not stopped; a non-looping effect also ends once its cycle is over and
    // its last particle has died.
    bool IsPlaying() const { return m_playing; }
    bool IsEmitting() const { return m_playing && m_emitting; }
    const std::vector<Particle>& Particles() const { return m_particles; }
    int ParticleCount() const { return static_cast<int>(m_particles.size()); }

    // Advances the effect by `dt` seconds (what Update does with the frame delta).
    void Simulate(float dt);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    template <class F>
    void ForEach(bool withChildren, F&& f);

    std::vector<Particle> m_particles;
    bool m_playing = false;
    bool m_emitting = false;
    float m_cycleTime = 0;    // seconds into the current cycle
    float m_emitCarry = 0;    // fractional particles owed by the rate
    bool m_burstDue = false;  // the current cycle's burst has not been emitted
};

}  // namespace engine
