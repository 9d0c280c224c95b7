// Cost of one whole frame of the winery scene: machine group 0 at level 3 pressing steadily,
// its view with crane, juice, barrel items and three stations, the train, and 10 forklifts
// carrying barrels (unloading is sold as in play). Grapes are topped up when they run low.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/ObjectPool.h"
#include "core/StaticReset.h"
#include "core/Util.h"
#include "model/CurrencyMgr.h"
#include "engine/math/Random.h"
#include "engine/platform/App.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "refdata/RefDataMgr.h"
#include "refdata/RefMachine.h"
#include "refdata/RefOffice.h"
#include "winery/ForkliftView.h"
#include "winery/MachineCtrl.h"
#include "winery/MachineGroupView.h"
#include "winery/MachineMgr.h"
#include "winery/OfficeMgr.h"
#include "winery/TrainCtrl.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;

// Advances the machine model every frame, as the battle loop does.
class Driver : public engine::Component {
protected:
    void Update() override {
        winery::MachineGroup* g = winery::MachineMgr::Instance().GetMachineGroup(0);
        if (g->CurGrapeCount() < 2) g->AddGrape(8);
        winery::MachineMgr::Instance().m_Update();
    }
};

void BM_WineryFrameTenForklifts(benchmark::State& state) {
    using namespace winery;
    engine::Scene::ResetActive();
    ResetAllStatics();
    engine::Time::Reset();
    engine::Clock::Install(std::make_unique<engine::ManualClock>(1772366400.0));
    engine::Storage::Install(std::make_unique<engine::MemoryStore>());
    engine::Resources::SetRoot(WINERY_RESOURCES_DIR);
    engine::Random::Seed(1);
    RefDataMgr::LoadGeneric(RefOffice::cacheMap);
    RefDataMgr::LoadGeneric(RefMachine::cacheMap);
    ObjectPool::Instance().Init();
    CurrencyMgr::Instance().Init();
    OfficeMgr::Instance()->Init();
    MachineMgr::Instance().Init();
    MachineGroup* group = MachineMgr::Instance().GetMachineGroup(0);
    MachineData* level = group->GetData(MachineDataType::MachineLv);
    while (level->Lv() < 3) level->LvUp(true);
    TrainCtrl::Build();
    MachineCtrl::Instance()->Init();
    MachineGroupView* view = MachineCtrl::Instance()->GetMachineView(0);
    // Ten forklifts, parked as the view parks its own.
    while (view->forkliftList.size() < 10) {
        engine::GameObject* car = ObjectPool::Instance().Get("Forklift", "Car", false);
        auto* f = Util::AddMissingComponent<ForkliftView>(car);
        const int k = static_cast<int>(view->forkliftList.size());
        f->Init(view, k);
        f->SetSpawn(view->forkliftPoint->transform().Position() + engine::Vec3{0, 0, static_cast<float>(k - 1)});
        view->forkliftList.push_back(f);
    }
    engine::GameObject::Create("Driver")->AddComponent<Driver>();
    // Warm up until the barrels flow and the forklifts are on their rounds.
    for (int i = 0; i < 60 * 60; ++i) engine::App::Tick(FRAME);

    for (auto _ : state) engine::App::Tick(FRAME);

    state.counters["gold"] = CurrencyMgr::Instance().Gold();
    engine::Scene::ResetActive();
    ResetAllStatics();
}
BENCHMARK(BM_WineryFrameTenForklifts);

}  // namespace

BENCHMARK_MAIN();
