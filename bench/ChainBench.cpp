// Cost of one frame of the transport chain through the app loop: the real vineyard with its
// workers, the truck road with 10 trucks driving, queueing (each truck casts its look-ahead
// ray every frame) and being loaded, and a stand-in winery that unloads each arriving truck
// after two seconds. Every minute of play the world is rebuilt (untimed).
#include <benchmark/benchmark.h>

#include "core/LocalSave.h"
#include "core/ObjectPool.h"
#include "core/Payload.h"
#include "core/Send.h"
#include "core/StaticReset.h"
#include "model/CurrencyMgr.h"
#include "engine/math/Random.h"
#include "engine/platform/App.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "refdata/RefDataMgr.h"
#include "refdata/RefGrape.h"
#include "refdata/RefOffice.h"
#include "vineyard/BattleMgr.h"
#include "vineyard/GrapeMgr.h"
#include "vineyard/TruckCtrl.h"
#include "vineyard/TruckView.h"
#include "winery/OfficeMgr.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;
constexpr int FRAMES_PER_WORLD = 60 * 60;

// Unloads the trucks that report at the winery, one at a time, two seconds each.
class Unloader : public engine::Component {
public:
    void CanUnloadGrape(winery::Payload& p) { m_queue.push_back(p.at(0).As<winery::TruckView*>()); }

protected:
    void Update() override {
        if (m_queue.empty()) return;
        m_time += engine::Time::DeltaTime();
        if (m_time < 2) return;
        m_time = 0;
        winery::TruckView* t = m_queue.front();
        m_queue.erase(m_queue.begin());
        t->ClearGrape();
        t->NextState();
    }

private:
    std::vector<winery::TruckView*> m_queue;
    float m_time = 0;
};

void Boot() {
    engine::Scene::ResetActive();
    winery::ResetAllStatics();
    engine::Time::Reset();
    engine::Clock::Install(std::make_unique<engine::ManualClock>(1772366400.0));
    engine::Storage::Install(std::make_unique<engine::MemoryStore>());
    engine::Resources::SetRoot(WINERY_RESOURCES_DIR);
    engine::Random::Seed(1);
    winery::LocalSave::SetInt("0_TruckData_TruckCount", 10);
    winery::LocalSave::SetInt("0_GrapeData_WorkerCount", 8);
    winery::RefDataMgr::LoadGeneric(winery::RefGrape::cacheMap);
    winery::RefDataMgr::LoadGeneric(winery::RefOffice::cacheMap);
    winery::ObjectPool::Instance().Init();
    winery::CurrencyMgr::Instance().Init();
    winery::GrapeMgr::Instance()->Init();
    winery::OfficeMgr::Instance()->Init();
    auto* unloader = engine::GameObject::Create("Unloader")->AddComponent<Unloader>();
    winery::Send::RegisterMsg(winery::SendType::CanUnloadGrape,
                              winery::BroadcastCallBack(unloader, &Unloader::CanUnloadGrape));
    winery::BattleMgr::Instance().Init();
    winery::BattleMgr::Instance().StartBattle();
    engine::App::Tick(FRAME);
}

void BM_ChainFrame10Trucks(benchmark::State& state) {
    Boot();
    int frame = 0;
    for (auto _ : state) {
        if (++frame == FRAMES_PER_WORLD) {
            state.PauseTiming();
            Boot();
            frame = 0;
            state.ResumeTiming();
        }
        engine::App::Tick(FRAME);
    }
    const winery::TruckCtrl* ctrl = winery::TruckCtrl::Existing();
    state.counters["trucks"] = ctrl ? static_cast<double>(ctrl->viewList.size()) : 0;
    engine::Scene::ResetActive();
    winery::ResetAllStatics();
}
BENCHMARK(BM_ChainFrame10Trucks)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
