// Cost of one frame of the services the production chain moves with: 100 walking
// navigation agents, 10 spline followers riding a curved road and 10 animators playing
// clips with timed events, all advanced through their per-frame hooks.
#include <benchmark/benchmark.h>

#include "engine/anim/Animator.h"
#include "engine/nav/NavAgent.h"
#include "engine/path/SplinePath.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"

namespace {

using namespace engine;

void BuildChain() {
    for (int i = 0; i < 100; ++i) {
        GameObject* go = GameObject::Create("Worker");
        go->transform().SetPosition({static_cast<float>(i % 10), 0, static_cast<float>(i / 10)});
        auto* agent = go->AddComponent<NavAgent>();
        agent->speed = 0.25f;
        // Far enough that nobody arrives during the run, each on its own heading.
        agent->SetDestination({1e6f * static_cast<float>(i % 7 - 3), 0, 1e6f * static_cast<float>(i % 5 - 2) + 1.0f});
    }
    GameObject* road = GameObject::Create("TransportSpline");
    auto* path = road->AddComponent<SplinePath>();
    path->SetPoints({{0, 0, 0}, {4, 0, 1}, {6, 0, 5}, {3, 0, 9}, {-2, 0, 7}, {-3, 0, 2}}, true);
    for (int i = 0; i < 10; ++i) {
        GameObject* go = GameObject::Create("Truck", &road->transform());
        auto* follower = go->AddComponent<SplineFollower>();
        follower->distance = static_cast<float>(i) * 0.6f;
        follower->speed = 0.5f;
        follower->moving = true;
    }
    for (int i = 0; i < 10; ++i) {
        GameObject* go = GameObject::Create("crane");
        auto* anim = go->AddComponent<Animator>();
        anim->AddClip("Idle", 1.0f, true);
        anim->AddClip("Unload", 3.0f);
        anim->AddEvent("Unload", 0.25f, "Unload");
        anim->AddEvent("Unload", 0.5f, "SpawnGrape");
        anim->AddEvent("Unload", 2.0f, "StopSpawn");
        anim->AddEvent("Unload", 3.0f, "EndUnload");
        anim->AddEvent("Idle", 0.0f, "Tick");
        anim->SetDefaultClip("Idle");
        anim->AddTriggerRule("Unload", "Unload");
        anim->AddBoolRule("Walk", "Idle");
        // Unloads again as soon as one ends, so events keep firing.
        anim->SetEventHandler("EndUnload", [anim] { anim->SetTrigger("Unload"); });
        anim->SetEventHandler("Tick", [anim] { anim->SetTrigger("Unload"); });
    }
}

void BM_MotionFrame(benchmark::State& state) {
    Scene::ResetActive();
    Time::Reset();
    BuildChain();
    Scene& scene = Scene::Active();
    scene.RunStarts();
    for (auto _ : state) {
        Time::BeginFrame(1.0f / 60.0f);
        scene.RunStarts();
        scene.RunUpdates();
    }
    state.counters["components"] = static_cast<double>(scene.ComponentCount());
    Scene::ResetActive();
    Time::Reset();
}
BENCHMARK(BM_MotionFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
