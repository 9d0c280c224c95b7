/*
 * Checks the machine's upgradeable stats in a running winery: value and cost per level, saving,
 * the tutorial's free upgrade, and how a level-up reaches the stations. MachineLv decides how many
 * stations the machine has and StationCapacity how many barrels each one holds, so the tests read
 * results from stationList as well as from the stat. Paying goes through the shared gold balance,
 * and listeners on the bus show what was already in place when the upgrade was announced.
 */
#include "model/MachineData.h"

#include <gtest/gtest.h>

#include "core/LocalSave.h"
#include "model/StatLevelCases.h"
#include "progression/TutorialMgr.h"
#include "refdata/D2TableMgr.h"
#include "sdk/Analytics.h"
#include "winery/WineryWorld.h"

namespace winery {
namespace {

class MachineDataTest : public test::WineryWorld {};

TEST_F(MachineDataTest, ValuesAndCostsPerLevel) {
    // StationCapacity is the level plus 10 (25 gives 35), ForkliftCapacity the level plus 5 (4
    // gives 9), MachineLv the level itself, and ProductSpeed the level times 0.05f. Costs are the
    // level 1 cost times the level, so MachineLv at 3 costs 10000 * 3 = 30000.
    const std::vector<test::StatLevelCase<MachineDataType>> cases = {
        {MachineDataType::MachineLv, 1, 1, 10000},
        {MachineDataType::ProductSpeed, 1, static_cast<double>(0.05f), 100},
        {MachineDataType::ForkliftCount, 1, 1, 1000},
        {MachineDataType::ForkliftSpeed, 1, static_cast<double>(0.05f), 100},
        {MachineDataType::StationCapacity, 1, 11, 100},
        {MachineDataType::ForkliftCapacity, 1, 6, 500},
        {MachineDataType::MachineLv, 3, 3, 30000},
        {MachineDataType::ProductSpeed, 7, static_cast<double>(7.0f * 0.05f), 700},
        {MachineDataType::StationCapacity, 25, 35, 2500},
        {MachineDataType::ForkliftCapacity, 4, 9, 2000},
    };
    test::ExpectStatLevels(cases, [&](MachineDataType type) { return Machine()->GetData(type); }, "0_MachineData_{0}");
}

TEST_F(MachineDataTest, AFreshMachineHasOneStationOfElevenBarrels) {
    ASSERT_EQ(Machine()->stationList.size(), 1u);
    EXPECT_EQ(Station(0)->maxCount, 11);
    EXPECT_EQ(Station(0)->CurWineCount(), 0);
    EXPECT_EQ(Machine()->CurGrapeCount(), 0.0f);
    EXPECT_EQ(Machine()->GetData(MachineDataType::ForkliftCount)->GetValue(), 1);
    EXPECT_EQ(Machine()->GetData(MachineDataType::ForkliftCapacity)->GetValue(), 6);
}

TEST_F(MachineDataTest, StationCapacityLevelUpPaysSavesAndRefreshesTheStationsBeforeAnnouncing) {
    // Two stations, so the check below can tell a refresh of the whole list from a refresh of the
    // first station only.
    SetMachineLevel(2);
    // Pays the level 1 cost of 100 and leaves 50, too little for the next cost of 200.
    CurrencyMgr::Instance().SetGold(150);
    MachineData* capacity = Machine()->GetData(MachineDataType::StationCapacity);
    std::vector<int> capacitiesSeen;
    test::BusRecorder bus({SendType::MachineUpgrade});
    // The capacities are read while the message is being delivered. Seeing 12 twice means both
    // stations were refreshed before the announcement; a later refresh would record 11.
    Send::RegisterMsg(SendType::MachineUpgrade, BroadcastCallBack(this, "Seen", [&](Payload&) {
                          for (const auto& st : Machine()->stationList) capacitiesSeen.push_back(st->maxCount);
                      }));
    ASSERT_TRUE(capacity->CanUpgrade());
    capacity->LvUp(false);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 50);
    EXPECT_EQ(capacity->Lv(), 2);
    EXPECT_EQ(LocalSave::GetInt("0_MachineData_StationCapacity", 0), 2);
    EXPECT_EQ(capacity->GetValue(), 12);
    EXPECT_EQ(capacity->GetCost(), 200);
    EXPECT_FALSE(capacity->CanUpgrade());
    EXPECT_EQ(capacitiesSeen, (std::vector<int>{12, 12}));
    ASSERT_EQ(bus.sent.size(), 1u);
    EXPECT_TRUE(bus.sent[0].second.empty());
    EXPECT_NE(sdk::Analytics::Events().back().dump().find("StationCapacity:2-25"), std::string::npos)
        << sdk::Analytics::Events().back().dump();

    // Neither the balance nor the maximum is checked here: that is the caller's job.
    MachineData* level = Machine()->GetData(MachineDataType::MachineLv);
    // From level 2 the two calls cost 20000 and 30000, taking the balance from 50 to -49950 and
    // the level to its maximum of 4.
    level->LvUp(false);
    level->LvUp(false);
    EXPECT_EQ(level->Lv(), 4);
    EXPECT_TRUE(level->IsMax());
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 50 - 20000 - 30000);
    EXPECT_EQ(Machine()->stationList.size(), 4u);
}

TEST_F(MachineDataTest, OnlyStationCapacityIsFreeDuringTheMachineStepAndOnlyOnce) {
    MachineData* capacity = Machine()->GetData(MachineDataType::StationCapacity);
    EXPECT_FALSE(capacity->IsTutorial());
    TutorialMgr::baseTutorialState = BaseTutorialState::UpgradeMachine;
    EXPECT_TRUE(capacity->IsTutorial());
    EXPECT_FALSE(Machine()->GetData(MachineDataType::MachineLv)->IsTutorial());
    // The level-up alone ends the offer; the tutorial step is still UpgradeMachine here.
    capacity->LvUp(true);
    EXPECT_FALSE(capacity->IsTutorial());
    capacity->SetLv(1);
    TutorialMgr::baseTutorialState = BaseTutorialState::UpgradeOffice;
    EXPECT_FALSE(capacity->IsTutorial());
}

TEST_F(MachineDataTest, TheFirstRowOfATypeWinsAndStoredLevelsAreReadBack) {
    engine::Scene::ResetActive();
    ResetAllStatics();
    // Must be stored before Boot, which builds the machine and reads its levels.
    LocalSave::SetInt("0_MachineData_MachineLv", 2);
    D2TableMgr::LoadByTable(
        RefMachine::cacheMap,
        D2TableMgr::LoadTableByText("machine",
                                    "d\nIndex\tMachineDataType\tBaseCost\tDefaultLv\tMaxLv\tIconStr\tDesc\n"
                                    "1\tStationCapacity\t1\t1\t9\ta\ta\n"
                                    "2\tStationCapacity\t1\t1\t3\tb\tb\n"
                                    "3\tMachineLv\t1\t1\t0\tc\tc\n",
                                    2, 3));
    // Only the machine table is replaced; the office keeps its usual rows. Boot(false) leaves the
    // rows loaded here in place, which the MaxLv of 9 below depends on.
    RefDataMgr::LoadGeneric(RefOffice::cacheMap);
    Boot(false);
    ASSERT_EQ(Machine()->dataDic.size(), 2u);
    EXPECT_EQ(Machine()->GetData(MachineDataType::StationCapacity)->ref->MaxLv, 9);
    EXPECT_EQ(Machine()->GetData(MachineDataType::ProductSpeed), nullptr);
    // The stored level 2 is above this row's MaxLv of 0. It counts as the maximum but is not cut
    // down, so the machine still gets two stations.
    EXPECT_TRUE(Machine()->GetData(MachineDataType::MachineLv)->IsMax());
    EXPECT_EQ(Machine()->stationList.size(), 2u);
    EXPECT_EQ(Station(1)->maxCount, 11);
    // Without a speed stat the machine still works at speed 1.
    Machine()->AddGrape(1);
    Advance(3.05);
    EXPECT_EQ(Station(0)->CurWineCount(), 1);
}

}  // namespace
}  // namespace winery
