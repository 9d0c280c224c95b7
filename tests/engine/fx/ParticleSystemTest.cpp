#include "engine/fx/ParticleSystem.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/math/Random.h"
#include "engine/platform/App.h"
#include "engine/scene/GameObject.h"
#include "support/WorldTest.h"

namespace engine {
namespace {

class ParticleSystemTest : public winery::test::WorldTest {
protected:
    ParticleSystem* Effect(const char* name = "Effect_Cash") {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition({1, 2, 3});
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->emissionRate = 0;
        return ps;
    }
};

TEST_F(ParticleSystemTest, BurstLivesItsStartLifetimeAndAOneShotEffectEnds) {
    ParticleSystem* ps = Effect();
    ps->loop = false;
    ps->duration = 0.5f;
    ps->burstCount = 12;
    ps->startLifetime = 1.0f;
    ps->startSpeed = 2.0f;
    ps->startSize = 0.3f;
    ps->startColor = {1, 0.8f, 0, 1};
    EXPECT_FALSE(ps->IsPlaying());
    ps->Play();
    EXPECT_TRUE(ps->IsPlaying());
    Step();
    ASSERT_EQ(ps->ParticleCount(), 12);
    for (const Particle& p : ps->Particles()) {
        EXPECT_EQ(p.size, 0.3f);
        EXPECT_EQ(p.color, (Color{1, 0.8f, 0, 1}));
        EXPECT_NEAR(p.velocity.Length(), 2.0f, 1e-4f);
        EXPECT_EQ(p.position, (Vec3{1, 2, 3}));  // born this frame at the emitter
    }
    Step(30);
    EXPECT_EQ(ps->ParticleCount(), 12);
    for (const Particle& p : ps->Particles()) {
        EXPECT_NEAR(p.age, 0.5f, 1e-4f);
        EXPECT_NEAR(Distance(p.position, {1, 2, 3}), 1.0f, 1e-3f);  // 0.5 s at speed 2
    }
    EXPECT_TRUE(ps->IsPlaying());
    Step(31);  // past one second of life
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsPlaying());
}

TEST_F(ParticleSystemTest, RateEmitsSteadilyAndStopLetsTheLiveOnesDieOut) {
    ParticleSystem* ps = Effect("psWater");
    ps->emissionRate = 20;
    ps->startLifetime = 10;
    ps->Play();
    Step(60);
    EXPECT_NEAR(ps->ParticleCount(), 20, 1);
    ps->Stop();
    EXPECT_FALSE(ps->IsPlaying());
    const int left = ps->ParticleCount();
    Step(60);
    EXPECT_EQ(ps->ParticleCount(), left);  // no more are made; the live ones carry on
    ps->Clear();
    EXPECT_EQ(ps->ParticleCount(), 0);

    // The start lifetime applies to particles made after it is set (the droplets' tuning).
    ps->startLifetime = 0.25f;
    ps->Play();
    Step(60);
    EXPECT_NEAR(ps->ParticleCount(), 5, 1);  // a quarter second's worth alive at a time
    for (const Particle& p : ps->Particles()) EXPECT_LT(p.age, 0.25f);
}

TEST_F(ParticleSystemTest, LoopingBurstRepeatsEachCycle) {
    ParticleSystem* ps = Effect("Effect_Idle");
    ps->duration = 0.5f;
    ps->burstCount = 3;
    ps->startLifetime = 5;
    ps->Play();
    Step(70);  // cycles begin at 0, 0.5 and 1.0
    EXPECT_EQ(ps->ParticleCount(), 9);
}

TEST_F(ParticleSystemTest, SeededRunsMakeTheSameParticles) {
    auto run = [this] {
        Random::Seed(42);
        ParticleSystem* ps = Effect();
        ps->burstCount = 5;
        ps->shapeRadius = 0.5f;
        ps->gravity = 9.8f;
        ps->Play();
        Step(10);
        std::vector<Vec3> out;
        for (const Particle& p : ps->Particles()) out.push_back(p.position);
        GameObject::Destroy(ps->gameObject());
        Step();
        return out;
    };
    const auto first = run();
    ASSERT_EQ(first.size(), 5u);
    EXPECT_EQ(run(), first);
    EXPECT_NE(first[0], first[1]);
}

TEST_F(ParticleSystemTest, PlayStopAndClearReachChildEffectsAndHidingClears) {
    ParticleSystem* parent = Effect("Droplets (1)");
    GameObject* child = GameObject::Create("drop", &parent->gameObject()->transform());
    auto* sub = child->AddComponent<ParticleSystem>();
    sub->emissionRate = 0;
    sub->burstCount = 2;
    parent->burstCount = 1;
    parent->Play();
    EXPECT_TRUE(sub->IsPlaying());
    Step();
    EXPECT_EQ(parent->ParticleCount() + sub->ParticleCount(), 3);
    parent->Stop();
    EXPECT_FALSE(sub->IsPlaying());
    parent->Clear();
    EXPECT_EQ(sub->ParticleCount(), 0);

    parent->Play(false);
    EXPECT_FALSE(sub->IsPlaying());

    // Hidden, an effect stops and forgets its particles; shown again it plays on its own
    // only when it plays on awake.
    Step();
    parent->gameObject()->SetActive(false);
    EXPECT_FALSE(parent->IsPlaying());
    EXPECT_EQ(parent->ParticleCount(), 0);
    parent->playOnAwake = true;
    parent->gameObject()->SetActive(true);
    EXPECT_TRUE(parent->IsPlaying());
    EXPECT_FALSE(sub->IsPlaying());
}

// While nothing is drawn an idle effect leaves the update walk; playing it, emitting from it
// or turning it on to play on awake must bring it back, or it would stand still forever.
TEST_F(ParticleSystemTest, AnIdleEffectOutOfTheWalkWhileNothingIsDrawnComesBackWhenUsed) {
    App::SetPictures(false);
    ParticleSystem* ps = Effect();
    ps->loop = false;
    ps->duration = 0.5f;
    ps->burstCount = 4;
    Step();
    EXPECT_TRUE(ps->UpdatesSleeping());

    ps->Play();
    Step(40);
    EXPECT_FALSE(ps->IsPlaying()) << "its cycle runs out though nothing is drawn";
    EXPECT_TRUE(ps->UpdatesSleeping());

    ps->Emit(3);
    Step();
    EXPECT_EQ(ps->ParticleCount(), 0) << "nothing drawn, nothing kept";

    ps->playOnAwake = true;
    ps->gameObject()->SetActive(false);
    ps->gameObject()->SetActive(true);
    Step(40);
    EXPECT_FALSE(ps->IsPlaying()) << "played on awake, its cycle runs out";

    // Drawn again, it plays as one that never left the walk.
    App::SetPictures(true);
    ps->Play();
    Step();
    EXPECT_EQ(ps->ParticleCount(), 4);
}

}  // namespace
}  // namespace engine
