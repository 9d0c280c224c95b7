/*
 * Checks the vineyard's upgradeable stats in a running world: the value and cost each level gives,
 * how levels are saved and reloaded, and what a level-up sets off. Each test takes a stat from the
 * field with GetData, moves it with SetLv or LvUp, and reads the effect from the workers,
 * LocalSave, the gold balance or the bus. The tutorial step is a static that tests set directly,
 * and the table test clears all statics before it loads rows of its own.
 */
#include "model/GrapeData.h"

#include <gtest/gtest.h>

#include "core/LocalSave.h"
#include "core/Send.h"
#include "model/CurrencyMgr.h"
#include "model/StatLevelCases.h"
#include "progression/TutorialMgr.h"
#include "refdata/D2TableMgr.h"
#include "sdk/Analytics.h"
#include "vineyard/VineyardWorld.h"

namespace winery {
namespace {

class GrapeDataTest : public test::VineyardWorld {};

TEST_F(GrapeDataTest, FreshStoreValuesAndCostsPerLevel) {
    // Values grow by a fixed step per level: WorkerCount is the level plus 2 (4 gives 6),
    // WorkerCapacity the level plus 3 (30 gives 33) and WorkerSpeed the level times 0.05f. The
    // cost is the level 1 cost times the level, so WorkerCapacity at 30 costs 500 * 30 = 15000.
    const std::vector<test::StatLevelCase<GrapeDataType>> cases = {
        {GrapeDataType::WorkerCount, 1, 3, 1000},
        {GrapeDataType::WorkerSpeed, 1, static_cast<double>(0.05f), 100},
        {GrapeDataType::WorkerCapacity, 1, 4, 500},
        {GrapeDataType::WorkerCount, 4, 6, 4000},
        {GrapeDataType::WorkerSpeed, 7, static_cast<double>(7.0f * 0.05f), 700},
        {GrapeDataType::WorkerCapacity, 30, 33, 15000},
    };
    // The cases run in order on the same stats, so the level 1 rows must come first: they see the
    // levels as loaded, before later rows move them.
    test::ExpectStatLevels(cases, [&](GrapeDataType type) { return Field()->GetData(type); }, "0_GrapeData_{0}");
    // The speed is formed in single precision, not as the exact 0.05.
    Field()->GetData(GrapeDataType::WorkerSpeed)->SetLv(1);
    EXPECT_NE(Field()->GetData(GrapeDataType::WorkerSpeed)->GetValue(), 0.05);
}

TEST_F(GrapeDataTest, StoredLevelsAreReadBackAndMaxIsTheRowsMaxLv) {
    LocalSave::SetInt("0_GrapeData_WorkerCount", 5);
    LocalSave::SetInt("0_GrapeData_WorkerCapacity", 2);
    Restart(0);
    // Level 5 gives 5 + 2 workers, and level 2 gives a basket of 2 + 3 grapes.
    EXPECT_EQ(Field()->workersList.size(), 7u);
    EXPECT_EQ(Worker(0)->maxGrapeCount, 5);
    GrapeData* count = Field()->GetData(GrapeDataType::WorkerCount);
    EXPECT_TRUE(count->IsMax());  // MaxLv 5
    EXPECT_FALSE(Field()->GetData(GrapeDataType::WorkerCapacity)->IsMax());
    EXPECT_EQ(count->GetCost(), 5000);
}

TEST_F(GrapeDataTest, TheFirstRowOfATypeWins) {
    // The fixture has already built a field from the usual table, so the scene and statics go
    // first; the field below then comes from these three rows alone.
    engine::Scene::ResetActive();
    ResetAllStatics();
    D2TableMgr::LoadByTable(
        RefGrape::cacheMap,
        D2TableMgr::LoadTableByText("grape",
                                    "d\nIndex\tGrapeDataType\tBaseCost\tDefaultLv\tMaxLv\tIconStr\tDesc\n"
                                    "1\tWorkerSpeed\t1\t1\t9\ta\ta\n"
                                    "2\tWorkerSpeed\t1\t1\t3\tb\tb\n"
                                    "3\tWorkerCount\t1\t1\t0\tc\tc\n",
                                    2, 3));
    ObjectPool::Instance().Init();
    GrapeMgr::Instance()->Init();
    GrapeField* field = Field();
    // Three rows but two types: the second WorkerSpeed row is dropped, so MaxLv stays 9 instead of
    // becoming 3.
    ASSERT_EQ(field->dataDic.size(), 2u);
    EXPECT_EQ(field->GetData(GrapeDataType::WorkerSpeed)->ref->MaxLv, 9);
    EXPECT_EQ(field->GetData(GrapeDataType::WorkerCapacity), nullptr);
    // MaxLv 0: at its maximum from the start.
    EXPECT_TRUE(field->GetData(GrapeDataType::WorkerCount)->IsMax());
    // Without a capacity stat the baskets hold nothing, and nobody goes picking.
    EXPECT_EQ(Worker(0)->maxGrapeCount, 0);
    Advance(5);
    EXPECT_EQ(CountVines(GrapeState::Harvesting), 0);
}

TEST_F(GrapeDataTest, LevelUpPaysSavesRefreshesTheFieldThenAnnouncesAndReports) {
    // Enough for the level 1 cost of 1000; the 500 left is below the next cost of 2000, so
    // CanUpgrade turns false afterwards.
    CurrencyMgr::Instance().SetGold(1500);
    GrapeData* count = Field()->GetData(GrapeDataType::WorkerCount);
    std::vector<std::string> order;
    // Each handler writes down the state at the moment its message arrives. That exposes the
    // order: gold changes while the level is still 1, and the upgrade is announced once the level
    // is 2 and the field has 2 + 2 workers.
    struct Listener {
        GrapeField* field = nullptr;
        GrapeData* stat = nullptr;
        std::vector<std::string>* order = nullptr;
        void OnGold(Payload&) { order->push_back(Format("GoldChange lv={0}", stat->Lv())); }
        void OnUpgrade(Payload& p) {
            order->push_back(
                Format("GrapeUpgrade lv={0} workers={1} payload={2}", stat->Lv(), field->workersList.size(), p.size()));
        }
    } listener{Field(), count, &order};
    Send::RegisterMsg(SendType::GoldChange, BroadcastCallBack(&listener, &Listener::OnGold));
    Send::RegisterMsg(SendType::GrapeUpgrade, BroadcastCallBack(&listener, &Listener::OnUpgrade));
    ASSERT_TRUE(count->CanUpgrade());
    count->LvUp(false);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 500);
    EXPECT_EQ(count->Lv(), 2);
    EXPECT_EQ(LocalSave::GetInt("0_GrapeData_WorkerCount", 0), 2);
    EXPECT_EQ(count->GetCost(), 2000);
    EXPECT_FALSE(count->CanUpgrade());
    EXPECT_EQ(order, (std::vector<std::string>{"GoldChange lv=1", "GrapeUpgrade lv=2 workers=4 payload=0"}));
    ASSERT_FALSE(sdk::Analytics::Events().empty());
    EXPECT_NE(sdk::Analytics::Events().back().dump().find("WorkerCount:2-5"), std::string::npos)
        << sdk::Analytics::Events().back().dump();

    // Free, and past the maximum: neither is refused here.
    GrapeData* speed = Field()->GetData(GrapeDataType::WorkerSpeed);
    speed->LvUp(true);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 500);
    // Level 2 adds 2 * 0.05 to a base speed of 1.
    EXPECT_FLOAT_EQ(Worker(0)->speedProfit, 1.1f);
    count->SetLv(5);
    // Brings the cost up to level 5's 5000 before paying, so the balance ends at 500 - 5000 =
    // -4500.
    count->CountCost();
    count->LvUp(false);
    EXPECT_EQ(count->Lv(), 6);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), -4500);
}

TEST_F(GrapeDataTest, OnlyTheWorkerSpeedIsFreeDuringItsTutorialStepAndOnlyOnce) {
    GrapeData* speed = Field()->GetData(GrapeDataType::WorkerSpeed);
    GrapeData* count = Field()->GetData(GrapeDataType::WorkerCount);
    EXPECT_FALSE(speed->IsTutorial());
    TutorialMgr::baseTutorialState = BaseTutorialState::UpgradeGrape;
    EXPECT_TRUE(speed->IsTutorial());
    EXPECT_FALSE(count->IsTutorial());
    // Leaving level 1 ends the free offer although the tutorial step has not changed.
    speed->LvUp(true);
    EXPECT_FALSE(speed->IsTutorial());
    TutorialMgr::baseTutorialState = BaseTutorialState::UpgradeMachine;
    // Back at the level where the offer stood, the stat is still not free, because the step is now
    // a different one.
    speed->SetLv(1);
    EXPECT_FALSE(speed->IsTutorial());
}

}  // namespace
}  // namespace winery
