// Cost of one frame of the vineyard through the app loop: the real field with its three
// default workers, and a large field of 400 vines with 100 workers. Every minute of play
// the world is rebuilt (untimed), so the frames measured are those of vines ripening and
// workers picking and walking, not only of full baskets waiting for trucks.
#include <benchmark/benchmark.h>

#include "core/LocalSave.h"
#include "core/ObjectPool.h"
#include "core/StaticReset.h"
#include "core/StringFormat.h"
#include "engine/math/Random.h"
#include "engine/platform/App.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "refdata/RefDataMgr.h"
#include "refdata/RefGrape.h"
#include "vineyard/GrapeMgr.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;
// One minute of play at 60 frames per second, 3600 frames.
constexpr int FRAMES_PER_WORLD = 60 * 60;

using engine::GameObject;

// Puts the whole program into the same starting state for each world: old objects and statics go
// first, then time, clock, storage and random seed are set to fixed values, so that rebuilt worlds
// start alike. The in-memory store also keeps the benchmark away from any real save. The grape
// table and the pool are made ready last, before a boot function builds its field.
void Fresh() {
    engine::Scene::ResetActive();
    winery::ResetAllStatics();
    engine::Time::Reset();
    engine::Clock::Install(std::make_unique<engine::ManualClock>(1772366400.0));
    engine::Storage::Install(std::make_unique<engine::MemoryStore>());
    engine::Resources::SetRoot(WINERY_RESOURCES_DIR);
    engine::Random::Seed(1);
    winery::RefDataMgr::LoadGeneric(winery::RefGrape::cacheMap);
    winery::ObjectPool::Instance().Init();
}

void BootDefault() {
    Fresh();
    winery::GrapeMgr::Instance()->Init();
    // The first tick is run here, outside the timed part, so start-up work done in the first frame
    // isn't counted.
    engine::App::Tick(FRAME);
}

GameObject* Part(const std::string& name, GameObject* parent, engine::Vec3 pos, engine::PrimitiveShape shape) {
    GameObject* go = GameObject::Create(name, &parent->transform());
    go->transform().SetLocalPosition(pos);
    go->transform().SetLocalScale({0.2f, 0.2f, 0.2f});
    go->AddComponent<engine::MeshRenderer>()->shape = shape;
    return go;
}

// 20 rows of 20 vines, each with 5 leaves and 5 bunches, and 100 queue slots; 100 workers.
void BootLarge() {
    Fresh();
    // This has to come after Fresh, which installs a new, empty store, and before the GrapeField
    // below is created.
    winery::LocalSave::SetInt("0_GrapeData_WorkerCount", 98);
    GameObject* root = GameObject::Create("Grape");
    GameObject* groups = GameObject::Create("Group", &root->transform());
    for (int r = 0; r < 20; ++r) {
        GameObject* row = GameObject::Create(winery::Format("Group_{0}", r), &groups->transform());
        row->transform().SetLocalPosition({0, 0, static_cast<float>(r)});
        for (int v = 0; v < 20; ++v) {
            GameObject* vine = GameObject::Create(winery::Format("Grape_Brach_{0}", v), &row->transform());
            vine->transform().SetLocalPosition({static_cast<float>(v), 0, 0});
            for (int k = 0; k < 5; ++k) {
                // Leaf k and bunch k share the same x offset, from 0 to 0.4 along the vine, with
                // the leaf 0.2 above the bunch. Ten parts on each of 400 vines make 4000
                // renderers.
                Part(winery::Format("Grape_page_{0}", k), vine, {0.1f * k, 0.7f, 0}, engine::PrimitiveShape::Sphere);
                Part(winery::Format("Grape {0}", k), vine, {0.1f * k, 0.5f, 0}, engine::PrimitiveShape::Sphere);
            }
        }
    }
    GameObject* points = GameObject::Create("WorkerPoints", &root->transform());
    for (int i = 0; i < 100; ++i) {
        GameObject* p = GameObject::Create(winery::Format("Point_{0}", i), &points->transform());
        // Integer division lays the slots out in five lines of 20 on the negative z side of the
        // first vine row: slot 45 lands at x = 5, z = -3.
        p->transform().SetLocalPosition({static_cast<float>(i % 20), 0, -1.0f - static_cast<float>(i / 20)});
    }
    auto* mgr = winery::GrapeMgr::Instance();
    // The field is added directly to the manager instead of through Init as in BootDefault, and
    // only once the whole hierarchy under root is in place. The list owns it, and as index 0 it is
    // the one RunFrames looks up.
    mgr->fieldList.push_back(std::make_unique<winery::GrapeField>(root, 0));
    mgr->InitMsg();
    engine::App::Tick(FRAME);
}

// Runs timed ticks on the world that boot makes. boot is called again for each rebuild, so it must
// start from a clean state by itself, which both boot functions do through Fresh.
void RunFrames(benchmark::State& state, void (*boot)()) {
    boot();
    int frame = 0;
    for (auto _ : state) {
        // The rebuild happens with the timer paused, and the tick below then runs on the new
        // world. The first world therefore gets 3599 timed ticks, and each later full one 3600.
        if (++frame == FRAMES_PER_WORLD) {
            state.PauseTiming();
            boot();
            frame = 0;
            state.ResumeTiming();
        }
        engine::App::Tick(FRAME);
    }
    // The worker count is read before the resets below, which tear down the scene and the
    // managers' state. It shows whether the intended number of workers was really in the field.
    const winery::GrapeField* field = winery::GrapeMgr::Instance()->GetGrapeField(0);
    state.counters["workers"] = field ? static_cast<double>(field->workersList.size()) : 0;
    engine::Scene::ResetActive();
    winery::ResetAllStatics();
}

void BM_VineyardFrameDefault(benchmark::State& state) {
    RunFrames(state, BootDefault);
}
BENCHMARK(BM_VineyardFrameDefault)->Unit(benchmark::kMicrosecond);

void BM_VineyardFrame100Workers(benchmark::State& state) {
    RunFrames(state, BootLarge);
}
BENCHMARK(BM_VineyardFrame100Workers)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
