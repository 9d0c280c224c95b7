// Costs of object templates: parsing a 50-object template, instantiating it (every pool
// miss and every window creation), and a pool round trip of a recycled instance (the
// steady-play path for grape items, barrels and coins).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/ObjectPool.h"
#include "engine/resources/ObjectTemplate.h"
#include "engine/resources/Resources.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Reflector.h"
#include "engine/scene/Scene.h"

namespace {

// Stands in for a typical game component: a handful of fields of common kinds.
class BenchPart : public engine::Component {
public:
    int count = 0;
    float speed = 0;
    std::string label;
    engine::Vec3 offset{};
    engine::Color tint{};
    std::vector<engine::Vec3> points;
    void Reflect(engine::Reflector& r) override {
        r.Field("count", count);
        r.Field("speed", speed);
        r.Field("label", label);
        r.Field("offset", offset);
        r.Field("tint", tint);
        r.Field("points", points);
    }
};
class BenchMarker : public engine::Component {};
ENGINE_REGISTER_COMPONENT(BenchPart);
ENGINE_REGISTER_COMPONENT(BenchMarker);

// Root with 7 groups of 6 children: 50 objects, 58 components with fields, 8 markers.
std::string FiftyObjectTemplate() {
    const std::string part =
        R"({"type":"BenchPart","fields":{"count":3,"speed":1.5,"label":"lbl","offset":[1,2,3]}},{"type":"BenchMarker"})";
    std::string groups;
    for (int g = 0; g < 7; ++g) {
        std::string children;
        for (int c = 0; c < 6; ++c)
            children +=
                std::string(c ? "," : "") + R"({"name":"Item)" + std::to_string(c) +
                R"(","transform":{"position":[1,0,0],"rotation":[0,30,0]},"components":[{"type":"BenchPart"}]})";
        groups += std::string(g ? "," : "") + R"({"name":"Group)" + std::to_string(g) +
                  R"(","layer":"Ray","components":[)" + part + R"(],"children":[)" + children + "]}";
    }
    return R"({"version":1,"root":{"name":"Big","tag":"Bench","components":[)" + part + R"(],"children":[)" + groups +
           "]}}";
}

void BM_ParseTemplate50(benchmark::State& state) {
    const std::string text = FiftyObjectTemplate();
    for (auto _ : state) benchmark::DoNotOptimize(engine::ObjectTemplate::Parse(text, "bench"));
}
BENCHMARK(BM_ParseTemplate50);

void BM_InstantiateTemplate50(benchmark::State& state) {
    const auto t = engine::ObjectTemplate::Parse(FiftyObjectTemplate(), "bench");
    if (!t || t->ObjectCount() != 50) {
        state.SkipWithError("template did not parse to 50 objects");
        return;
    }
    engine::Scene::ResetActive();
    int alive = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(t->Instantiate());
        // Keep the scene from growing without bound; the reset is not what is measured.
        if (++alive == 200) {
            state.PauseTiming();
            engine::Scene::ResetActive();
            alive = 0;
            state.ResumeTiming();
        }
    }
    engine::Scene::ResetActive();
    state.SetItemsProcessed(state.iterations() * 50);
}
BENCHMARK(BM_InstantiateTemplate50);

void BM_PoolGetRecycle(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("winery-bench-tmpl-" + std::to_string(::getpid()));
    fs::create_directories(dir / "Prefab" / "Bench");
    std::ofstream(dir / "Prefab" / "Bench" / "Big.json") << FiftyObjectTemplate();
    engine::Resources::SetRoot(dir.string());
    engine::Scene::ResetActive();
    auto& pool = winery::ObjectPool::Instance();
    pool.Init();
    engine::GameObject* parent = engine::GameObject::Create("Parent");
    for (auto _ : state) {
        engine::GameObject* go = pool.Get("Bench", "Big", &parent->transform(), true);
        benchmark::DoNotOptimize(go);
        pool.Recycle(go, true);
    }
    pool.Clear();
    engine::Scene::ResetActive();
    fs::remove_all(dir);
}
BENCHMARK(BM_PoolGetRecycle);

}  // namespace

BENCHMARK_MAIN();
