// Cost of one battle frame of the machine model: machine group 0 at level 3 (three
// stations) producing steadily, with a listener on its progress and barrel messages as the
// machine controller has. Stations are emptied by a forklift stand-in when they fill up.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/Send.h"
#include "core/StaticReset.h"
#include "model/CurrencyMgr.h"
#include "engine/resources/Resources.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/time/Time.h"
#include "refdata/RefDataMgr.h"
#include "refdata/RefMachine.h"
#include "refdata/RefOffice.h"
#include "winery/MachineMgr.h"
#include "winery/OfficeMgr.h"

namespace {

struct Controller {
    float progress = 0;
    int barrels = 0;
    void OnProgress(winery::Payload& p) { progress = p.at(1).As<float>(); }
    void OnWine(winery::Payload& p) { barrels += p.at(0).As<int>() + 1; }
};

void BM_MachineFrameThreeStations(benchmark::State& state) {
    using namespace winery;
    ResetAllStatics();
    engine::Storage::Install(std::make_unique<engine::MemoryStore>());
    engine::Resources::SetRoot(WINERY_RESOURCES_DIR);
    RefDataMgr::LoadGeneric(RefOffice::cacheMap);
    RefDataMgr::LoadGeneric(RefMachine::cacheMap);
    CurrencyMgr::Instance().Init();
    OfficeMgr::Instance()->Init();
    MachineMgr::Instance().Init();
    MachineGroup* group = MachineMgr::Instance().GetMachineGroup(0);
    MachineData* level = group->GetData(MachineDataType::MachineLv);
    while (level->Lv() < 3) level->LvUp(true);
    Controller ctrl;
    Send::RegisterMsg(SendType::ProductProgress, BroadcastCallBack(&ctrl, &Controller::OnProgress));
    Send::RegisterMsg(SendType::ProductWine, BroadcastCallBack(&ctrl, &Controller::OnWine));
    group->AddGrape(1000);

    for (auto _ : state) {
        engine::Time::BeginFrame(1.0f / 60.0f);
        MachineMgr::Instance().m_Update();
        StationInfo* first = group->GetStation(0);
        if (!first->CanAddWine()) {
            for (const auto& st : group->stationList) st->ReduceWine(st->CurWineCount());
            group->AddGrape(16.5f);
        }
    }
    benchmark::DoNotOptimize(ctrl.barrels);
    state.counters["barrels"] = ctrl.barrels;
    ResetAllStatics();
}
BENCHMARK(BM_MachineFrameThreeStations);

}  // namespace

BENCHMARK_MAIN();
