/*
 * Checks that free levels bought with LvUp(true) on the office stats show up at once in the
 * group's truck list, and that the local save brings loads and capacities back. Two of the tests
 * restart on the same store: what they read afterwards comes from the rebuilt group.
 */
#include "winery/OfficeGroup.h"

#include <gtest/gtest.h>

#include "core/LocalSave.h"
#include "progression/TutorialMgr.h"
#include "winery/WineryWorld.h"

namespace winery {
namespace {

class OfficeGroupTest : public test::WineryWorld {};

TEST_F(OfficeGroupTest, MoreTrucksAreAddedAfterTheOldOnesWhichKeepTheirRecords) {
    ASSERT_EQ(Office()->infoList.size(), 1u);
    TruckInfo* first = Office()->infoList[0].get();
    first->AddGrape(7);
    OfficeData* count = Office()->GetData(OfficeDataType::TruckCount);
    count->LvUp(true);
    count->LvUp(true);
    ASSERT_EQ(Office()->infoList.size(), 3u);
    EXPECT_EQ(Office()->infoList[0].get(), first);
    // The load of 7 and the unchanged address together show that the list grew without replacing
    // its first truck.
    EXPECT_EQ(first->CurTruckGrapeCount(), 7);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Office()->infoList[static_cast<std::size_t>(i)]->truckID, i);
    EXPECT_EQ(LocalSave::GetInt("0_TruckData_TruckCount", 0), 3);
    EXPECT_EQ(OfficeMgr::Instance()->GetOfficeGroup(1), nullptr);
}

// Speed and capacity levels reach the trucks already on the road as well as the new ones.
TEST_F(OfficeGroupTest, TruckSpeedAndCapacityFollowTheirStats) {
    TruckInfo* first = Office()->infoList[0].get();
    // The starting level already counts: 0.5 × 1.05 = 0.525. The next gives 0.5 × 1.1 = 0.55, so
    // steps of 5% add up and do not compound.
    EXPECT_FLOAT_EQ(first->speed, 0.5f * 1.05f);
    Office()->GetData(OfficeDataType::TruckSpeed)->LvUp(true);
    EXPECT_FLOAT_EQ(first->speed, 0.5f * 1.1f);
    EXPECT_EQ(first->maxCount, 11);
    Office()->GetData(OfficeDataType::TruckCapacity)->LvUp(true);
    EXPECT_EQ(first->maxCount, 12);
    Office()->GetData(OfficeDataType::TruckCount)->LvUp(true);
    EXPECT_EQ(Office()->infoList[1]->maxCount, 12);
    Restart();
    EXPECT_EQ(Office()->infoList[0]->maxCount, 12);
}

TEST_F(OfficeGroupTest, TruckLoadsSurviveARestartExceptDuringTheTutorial) {
    Office()->infoList[0]->AddGrape(9);
    EXPECT_EQ(LocalSave::GetInt("0_0_CurTruckGrape", 0), 9);
    TutorialMgr::CurTutorial = TutorialType::BaseTutorial;
    // Empties the truck in memory while the store keeps the 9 written before the tutorial, so the
    // restart brings back 9 and not 0.
    Office()->infoList[0]->ClearGrape();
    EXPECT_EQ(Office()->infoList[0]->CurTruckGrapeCount(), 0);
    Restart();
    EXPECT_EQ(Office()->infoList[0]->CurTruckGrapeCount(), 9);
}

}  // namespace
}  // namespace winery
