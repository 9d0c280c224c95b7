#include "engine/fx/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Random.h"
#include "engine/platform/App.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflector.h"
#include "engine/time/Time.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(ParticleSystem);

namespace {
// Every effect that exists, in creation order.
std::vector<ParticleSystem*>& Registry() {
    static auto* all = new std::vector<ParticleSystem*>();
    return *all;
}
}  // namespace

ParticleSystem::ParticleSystem() {
    Registry().push_back(this);
}

ParticleSystem::~ParticleSystem() {
    auto& all = Registry();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

std::vector<const ParticleSystem*> ParticleSystem::AllActive() {
    std::vector<const ParticleSystem*> out;
    for (const ParticleSystem* p : Registry())
        if (p->gameObject() && !p->DestroyQueued() && p->IsActiveAndEnabled()) out.push_back(p);
    return out;
}

namespace {

// A frame longer than this many cycles emits only the last ones (a stall must not flood).
constexpr int MAX_CYCLES_PER_STEP = 16;

Vec3 RandomDirection() {
    const float z = Random::Range(-1.0f, 1.0f);
    const float phi = Random::Range(0.0f, 2.0f * PI);
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(phi), r * std::sin(phi), z};
}

}  // namespace

void ParticleSystem::Reflect(Reflector& r) {
    r.Field("duration", duration);
    r.Field("loop", loop);
    r.Field("playOnAwake", playOnAwake);
    r.Field("startLifetime", startLifetime);
    r.Field("startSpeed", startSpeed);
    r.Field("startSize", startSize);
    r.Field("startColor", startColor);
    r.Field("emissionRate", emissionRate);
    r.Field("burstCount", burstCount);
    r.Field("shapeRadius", shapeRadius);
    r.Field("gravity", gravity);
    r.Field("maxParticles", maxParticles);
}

template <class F>
void ParticleSystem::ForEach(bool withChildren, F&& f) {
    if (!withChildren || !gameObject()) {
        f(*this);
        return;
    }
    for (ParticleSystem* ps : gameObject()->GetComponentsInChildren<ParticleSystem>(true)) f(*ps);
}

void ParticleSystem::Play(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& ps) {
        if (ps.m_playing && ps.m_emitting) return;
        ps.WakeUpdates();
        ps.m_playing = true;
        ps.m_emitting = true;
        ps.m_cycleTime = 0;
        ps.m_emitCarry = 0;
        ps.m_burstDue = true;
    });
}

void ParticleSystem::Stop(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& ps) {
        ps.m_playing = false;
        ps.m_emitting = false;
        ps.m_burstDue = false;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& ps) { ps.m_particles.clear(); });
}

void ParticleSystem::Emit(int count) {
    if (!gameObject()) return;
    const int room = std::max(0, maxParticles) - static_cast<int>(m_particles.size());
    count = std::min(count, room);
    if (count <= 0) return;
    WakeUpdates();  // the next step clears them again while nothing is drawn
    const Vec3 origin = transform().Position();
    const float lifetime = std::isfinite(startLifetime) ? std::max(0.0f, startLifetime) : 0.0f;
    for (int i = 0; i < count; ++i) {
        Particle p;
        const Vec3 dir = RandomDirection();
        p.position = origin;
        if (shapeRadius > 0.0f) p.position += RandomDirection() * (shapeRadius * std::cbrt(Random::Value()));
        p.velocity = dir * startSpeed;
        p.lifetime = lifetime;
        p.size = startSize;
        p.color = startColor;
        m_particles.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (!(dt > 0.0f) || !std::isfinite(dt)) return;
    for (Particle& p : m_particles) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(m_particles, [](const Particle& p) { return p.age >= p.lifetime; });

    if (m_playing && m_emitting) {
        if (m_burstDue) {
            m_burstDue = false;
            Emit(burstCount);
        }
        float remaining = dt;
        if (!(duration > 0.0f)) {
            // A cycle of no length emits only its burst.
            if (!loop) m_emitting = false;
            remaining = 0;
        }
        const float rate = std::isfinite(emissionRate) ? std::max(0.0f, emissionRate) : 0.0f;
        int cycles = 0;
        while (remaining > 0.0f) {
            const float left = std::max(0.0f, duration - m_cycleTime);
            const bool endsCycle = remaining >= left;
            const float span = endsCycle ? left : remaining;
            m_emitCarry += rate * span;
            const float whole = std::floor(m_emitCarry);
            m_emitCarry -= whole;
            Emit(static_cast<int>(std::min(whole, static_cast<float>(maxParticles))));
            if (!endsCycle) {
                m_cycleTime += span;
                break;
            }
            m_cycleTime = duration;
            remaining -= left;
            if (!loop) {
                m_emitting = false;
                break;
            }
            m_cycleTime = 0;
            if (++cycles >= MAX_CYCLES_PER_STEP) remaining = std::fmod(remaining, duration);
            Emit(burstCount);
        }
    }
    // A finished one-shot effect stops playing once its last particle is gone.
    if (m_playing && !m_emitting && m_particles.empty()) m_playing = false;
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
    Stop(false);
    Clear(false);
}

void ParticleSystem::Update() {
    if (App::Drawing()) {
        Simulate(Time::DeltaTime());
        return;
    }
    // Nothing is drawn: no particle is made or moved (and no random number drawn for one);
    // the effect keeps only its time, so a one-shot effect still ends after its cycle.
    // Drawing again, a playing effect emits from where its cycle stands.
    m_particles.clear();
    m_burstDue = false;
    if (!m_playing || !m_emitting) {
        m_playing = false;
        // Idle, every further step would do nothing, drawn or not: out of the walk until it
        // is played or emits.
        SleepUpdates();
        return;
    }
    const float dt = Time::DeltaTime();
    if (!(dt > 0.0f) || !std::isfinite(dt)) return;
    if (duration > 0.0f) {
        m_cycleTime += dt;
        if (m_cycleTime < duration) return;
        if (loop) {
            m_cycleTime = std::fmod(m_cycleTime, duration);
            return;
        }
        m_cycleTime = duration;
    } else if (loop) {
        return;  // a looping effect of no length plays on
    }
    m_emitting = false;
    m_playing = false;
}

}  // namespace engine
