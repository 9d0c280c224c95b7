// Cost of one logic frame of the whole game, without drawing: the scene the game builds at
// start-up on a returning player's save, in battle with the chain running (workers, trucks,
// machine, forklifts, train, HUD). The default world is a fresh save; the stress world has
// 100 workers, 10 trucks and 10 forklifts from its stored stat levels (GameScene.h). Saves
// go to the real SQLite file; the "memory" variants swap in an empty memory store after the
// warm-up, which shows the save writes' share (the models hold their values, so play goes
// on alike). The world is built once per variant and keeps playing across Google
// Benchmark's runs; each run also reports its frames' 95th percentile. The ten-minute run
// plays a fresh world from its boot and reports its slowest frames.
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

// Ten minutes of headless play from the boot on the real SQLite file, every frame timed: the
// slowest frames are where the store's own work (its automatic checkpoints among them) lands
// inside a frame. One pass on a fresh world; its figures are in the counters.
void BM_TenMinutesHeadless_FileStore(benchmark::State& state) {
    constexpr long long FRAMES = 10 * 60 * 60;
    for (auto _ : state) {
        state.PauseTiming();
        world.reset();
        auto fresh = std::make_unique<bench::GameWorld>(bench::World::Default, 0.0);
        if (!fresh->Ok()) {
            state.SkipWithError(fresh->Error().c_str());
            return;
        }
        state.ResumeTiming();
        using Clock = std::chrono::steady_clock;
        std::vector<double> us;
        us.reserve(FRAMES);
        for (long long i = 0; i < FRAMES; ++i) {
            const auto t0 = Clock::now();
            engine::App::Tick(bench::GameWorld::FRAME);
            us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        }
        state.counters["frames"] = static_cast<double>(us.size());
        state.counters["max_us"] = *std::max_element(us.begin(), us.end());
        state.counters["p99_us"] = Percentile(us, 0.99);
        state.counters["p999_us"] = Percentile(us, 0.999);
        state.counters["median_us"] = Percentile(us, 0.5);
        state.counters["over_1ms"] =
            static_cast<double>(std::count_if(us.begin(), us.end(), [](double v) { return v > 1000; }));
        state.counters["over_3ms"] =
            static_cast<double>(std::count_if(us.begin(), us.end(), [](double v) { return v > 3000; }));
        bench::GameWorld::Report(state);
        state.PauseTiming();
        fresh.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TenMinutesHeadless_FileStore)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
