// Cost of one logic frame of the whole game, without drawing: the scene the game builds at
// start-up on a returning player's save, in battle with the chain running (workers, trucks,
// machine, forklifts, train, HUD). The default world is a fresh save; the stress world has
// 100 workers, 10 trucks and 10 forklifts from its stored stat levels (GameScene.h). Saves
// go to the real SQLite file; the "memory" variants swap in an empty memory store after the
// warm-up, which shows the save writes' share (the models hold their values, so play goes
// on alike). The world is built once per variant and keeps playing across Google
// Benchmark's runs; each run also reports its frames' 95th percentile.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "GameScene.h"
#include "engine/storage/KeyValueStore.h"

namespace {

constexpr double WARM_UP_SECONDS = 120;

struct Variant {
    bench::World world;
    bool memoryStore;
    bool operator==(const Variant&) const = default;
};

// The one world alive at a time (the game's managers are process-wide).
std::unique_ptr<bench::GameWorld> world;

bench::GameWorld* WorldFor(const Variant& v, std::string& error) {
    static Variant current{bench::World::Default, false};
    if (!world || !(current == v)) {
        world.reset();
        world = std::make_unique<bench::GameWorld>(v.world, WARM_UP_SECONDS);
        current = v;
        // Registered after the services the world has just brought up, so the world goes
        // at exit before they do.
        std::atexit([] { world.reset(); });
        if (world->Ok() && v.memoryStore) engine::Storage::Install(std::make_unique<engine::MemoryStore>());
    }
    if (!world->Ok()) {
        error = world->Error();
        return nullptr;
    }
    return world.get();
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const auto i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

void RunLogicFrames(benchmark::State& state, Variant v) {
    std::string error;
    if (!WorldFor(v, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    using Clock = std::chrono::steady_clock;
    std::vector<double> us;
    us.reserve(4096);
    for (auto _ : state) {
        const auto t0 = Clock::now();
        engine::App::Tick(bench::GameWorld::FRAME);
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    state.counters["p95_us"] = Percentile(us, 0.95);
    state.counters["max_us"] = us.empty() ? 0 : *std::max_element(us.begin(), us.end());
    bench::GameWorld::Report(state);
}

void BM_GameLogicFrame_Default(benchmark::State& state) {
    RunLogicFrames(state, {bench::World::Default, false});
}
BENCHMARK(BM_GameLogicFrame_Default)->Unit(benchmark::kMicrosecond);

void BM_GameLogicFrame_DefaultMemoryStore(benchmark::State& state) {
    RunLogicFrames(state, {bench::World::Default, true});
}
BENCHMARK(BM_GameLogicFrame_DefaultMemoryStore)->Unit(benchmark::kMicrosecond);

void BM_GameLogicFrame_Stress(benchmark::State& state) {
    RunLogicFrames(state, {bench::World::Stress, false});
}
BENCHMARK(BM_GameLogicFrame_Stress)->Unit(benchmark::kMicrosecond);

void BM_GameLogicFrame_StressMemoryStore(benchmark::State& state) {
    RunLogicFrames(state, {bench::World::Stress, true});
}
BENCHMARK(BM_GameLogicFrame_StressMemoryStore)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
