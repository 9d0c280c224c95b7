/*
 * Checks the office's upgradeable stats in a running winery: wine price and the number, speed and
 * capacity of trucks. Tests change a stat through LvUp or SetLv and look for the result in the
 * office's infoList, the selling price, the gold balance and the saved level. The last test
 * rebuilds the world from a table without truck stats to show that selling depends on the price
 * stat alone.
 */
#include "model/OfficeData.h"

#include <gtest/gtest.h>

#include "core/LocalSave.h"
#include "model/StatLevelCases.h"
#include "progression/TutorialMgr.h"
#include "refdata/D2TableMgr.h"
#include "sdk/Analytics.h"
#include "winery/WineryWorld.h"

namespace winery {
namespace {

class OfficeDataTest : public test::WineryWorld {};

TEST_F(OfficeDataTest, ValuesAndCostsPerLevel) {
    // WinePrice is the level plus 9 (7 gives 16), TruckCapacity the level plus 10 (30 gives 40)
    // and TruckSpeed the level times 0.05f. Costs are the level 1 cost times the level: WinePrice
    // at 7 costs 50 * 7 = 350.
    const std::vector<test::StatLevelCase<OfficeDataType>> cases = {
        {OfficeDataType::WinePrice, 1, 10, 50},
        {OfficeDataType::TruckCount, 1, 1, 1000},
        {OfficeDataType::TruckSpeed, 1, static_cast<double>(0.05f), 100},
        {OfficeDataType::TruckCapacity, 1, 11, 500},
        {OfficeDataType::WinePrice, 7, 16, 350},
        {OfficeDataType::TruckSpeed, 3, static_cast<double>(3.0f * 0.05f), 300},
        {OfficeDataType::TruckCapacity, 30, 40, 15000},
    };
    // These levels are saved under a TruckData prefix, not one named after the class; changing it
    // would orphan stored levels.
    test::ExpectStatLevels(cases, [&](OfficeDataType type) { return Office()->GetData(type); }, "0_TruckData_{0}");
}

TEST_F(OfficeDataTest, AFreshOfficeSellsAtTenWithOneTruckOfElevenGrapes) {
    EXPECT_EQ(Office()->WinePrice(), 10);
    ASSERT_EQ(Office()->infoList.size(), 1u);
    EXPECT_EQ(Office()->infoList[0]->maxCount, 11);
    EXPECT_EQ(Office()->infoList[0]->CurTruckGrapeCount(), 0);
}

TEST_F(OfficeDataTest, LevelUpPaysRefreshesTheOfficeThenAnnouncesATruckUpgrade) {
    CurrencyMgr::Instance().SetGold(1200);
    OfficeData* count = Office()->GetData(OfficeDataType::TruckCount);
    std::vector<std::size_t> trucksSeen;
    // Counts the trucks during delivery of the message, so a 2 proves that the new truck was added
    // before the announcement.
    Send::RegisterMsg(SendType::TruckUpgrade, BroadcastCallBack(this, "Seen", [&](Payload& p) {
                          EXPECT_TRUE(p.empty());
                          trucksSeen.push_back(Office()->infoList.size());
                      }));
    count->LvUp(false);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 200);
    EXPECT_EQ(LocalSave::GetInt("0_TruckData_TruckCount", 0), 2);
    EXPECT_EQ(count->GetCost(), 2000);
    EXPECT_EQ(trucksSeen, std::vector<std::size_t>{2});
    // The reported event carries the stat's name, the level just reached and the highest level.
    EXPECT_NE(sdk::Analytics::Events().back().dump().find("TruckCount:2-3"), std::string::npos);
}

TEST_F(OfficeDataTest, OnlyWinePriceIsFreeDuringTheOfficeStepAndOnlyOnce) {
    OfficeData* price = Office()->GetData(OfficeDataType::WinePrice);
    TutorialMgr::baseTutorialState = BaseTutorialState::UpgradeOffice;
    EXPECT_TRUE(price->IsTutorial());
    EXPECT_FALSE(Office()->GetData(OfficeDataType::TruckCount)->IsTutorial());
    price->LvUp(true);
    EXPECT_FALSE(price->IsTutorial());
    TutorialMgr::baseTutorialState = BaseTutorialState::UpgradeMachine;
    // Puts the stat back to level 1, where it was free before, to show that the wrong step is
    // enough to refuse it.
    price->SetLv(1);
    EXPECT_FALSE(price->IsTutorial());
}

TEST_F(OfficeDataTest, TheFirstRowOfATypeWins) {
    engine::Scene::ResetActive();
    ResetAllStatics();
    D2TableMgr::LoadByTable(
        RefOffice::cacheMap,
        D2TableMgr::LoadTableByText("office",
                                    "d\nIndex\tOfficeDataType\tBaseCost\tDefaultLv\tMaxLv\tIconStr\tDesc\n"
                                    "1\tWinePrice\t1\t1\t4\ta\ta\n"
                                    "2\tWinePrice\t1\t1\t8\tb\tb\n",
                                    2, 3));
    // The machine's usual rows are needed too, since the sale at the end goes through
    // Machine()->Gain.
    RefDataMgr::LoadGeneric(RefMachine::cacheMap);
    Boot(false);
    // Both rows name WinePrice, so one stat remains and it keeps the first row's MaxLv of 4.
    ASSERT_EQ(Office()->dataDic.size(), 1u);
    EXPECT_EQ(Office()->GetData(OfficeDataType::WinePrice)->ref->MaxLv, 4);
    // No truck stats: no trucks, and sales still use the price.
    EXPECT_TRUE(Office()->infoList.empty());
    double gain = 0;
    // At level 1 the price is 1 + 9 = 10, so selling 2 gives 20.
    Machine()->Gain(2, gain);
    EXPECT_EQ(gain, 20);
}

}  // namespace
}  // namespace winery
