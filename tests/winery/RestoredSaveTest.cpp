// A game restarted from a fully upgraded save must rebuild the same production chain that
// buying every level in play built: as many workers, trucks, stations and forklifts, with
// the same capacities and speeds, and the same machine.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/Session.h"
#include "app/StateReport.h"
#include "core/LocalSave.h"
#include "engine/nav/NavAgent.h"
#include "support/WorldTest.h"
#include "vineyard/GrapeField.h"
#include "vineyard/GrapeMgr.h"
#include "vineyard/WorkerView.h"
#include "winery/ForkliftView.h"
#include "winery/MachineCtrl.h"
#include "winery/MachineGroup.h"
#include "winery/MachineGroupView.h"
#include "winery/MachineMgr.h"
#include "winery/OfficeGroup.h"
#include "winery/OfficeMgr.h"

namespace winery {
namespace {

using nlohmann::json;

class RestoredSaveTest : public test::WorldTest {
protected:
    // Boots past the loading screen with the tutorial already finished.
    void Boot() {
        LocalSave::SetInt("TutorialID", 2);
        app::BuildGameScene();
        Advance(5.0);
    }

    // Raises every stat of the three owners to its maximum as a free upgrade does in play,
    // and returns each stat's save key with the level it reached.
    static std::vector<std::pair<std::string, int>> BuyEverything() {
        std::vector<std::pair<std::string, int>> levels;
        const auto buy = [&levels](auto& dataDic) {
            for (auto& [type, data] : dataDic) {
                (void)type;
                while (!data->IsMax()) data->LvUp(true);
                levels.emplace_back(data->key, data->Lv());
            }
        };
        buy(GrapeMgr::Existing()->GetGrapeField(0)->dataDic);
        buy(MachineMgr::Instance().GetMachineGroup(0)->dataDic);
        buy(OfficeMgr::Existing()->GetOfficeGroup(0)->dataDic);
        return levels;
    }

    // What the chain is made of: counts, capacities and speeds of every actor and station.
    static json Chain() {
        const json state = app::BuildStateReport();
        json chain;
        chain["machineLevel"] = state["machine"]["level"];
        chain["winePrice"] = state["office"]["winePrice"];
        for (const auto& w : GrapeMgr::Existing()->GetGrapeField(0)->workersList)
            chain["workers"].push_back({w->maxGrapeCount, w->runSpeed, w->baseSpeed});
        for (const json& t : state["trucks"]) chain["trucks"].push_back({t["capacity"], t["speed"]});
        for (const json& s : state["stations"]) chain["stations"].push_back(s["capacity"]);
        for (const ForkliftView* f : MachineCtrl::Existing()->viewList.front()->forkliftList)
            chain["forklifts"].push_back({f->capacity, f->m_agent ? f->m_agent->speed : 0.0f});
        return chain;
    }
};

TEST_F(RestoredSaveTest, MaxedSaveRebuildsWhatLiveUpgradesBuilt) {
    Boot();
    const std::vector<std::pair<std::string, int>> levels = BuyEverything();
    Advance(1.0);
    const json live = Chain();
    ASSERT_EQ(live["workers"].size(), 7u);
    ASSERT_EQ(live["trucks"].size(), 3u);
    ASSERT_EQ(live["forklifts"].size(), 3u);

    TearDown();
    SetUp();
    for (const auto& [key, lv] : levels) LocalSave::SetInt(key, lv);
    Boot();
    EXPECT_EQ(Chain(), live);
}

}  // namespace
}  // namespace winery
