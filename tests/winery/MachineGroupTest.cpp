#include "winery/MachineGroup.h"

#include <gtest/gtest.h>

#include <string>

#include "core/LocalSave.h"
#include "engine/storage/KeyValueStore.h"
#include "progression/TutorialMgr.h"
#include "winery/RewardQueries.h"
#include "winery/WineryWorld.h"

namespace winery {
namespace {

class MachineGroupTest : public test::WineryWorld {};

// Frames of 1/60 s. A delivery the press works off in time starts a countdown that stops
// again; a stock that stays too high breaks the machine after the full countdown, the repair
// takes its time, and a grace after the repair keeps the machine from breaking again at once.
TEST_F(MachineGroupTest, AnOverflowThePressCatchesUpWithIsForgivenAndARepairBringsAGrace) {
    test::BusRecorder bus({SendType::DestoryTime, SendType::DestoryMachine, SendType::FixTime, SendType::FixMachine});
    Machine()->AddGrape(11);
    Step();
    ASSERT_EQ(bus.Of(SendType::DestoryTime).size(), 1u);
    EXPECT_FLOAT_EQ(bus.Of(SendType::DestoryTime)[0][0].As<float>(), 1.0f / 60.0f);
    EXPECT_EQ(bus.Of(SendType::DestoryTime)[0][1].As<float>(), 60.0f);
    // Three barrels take one and a half grapes: below 10 after about 8.6 s, the countdown is off.
    Advance(9);
    EXPECT_LT(Machine()->CurGrapeCount(), 10.0f);
    EXPECT_EQ(Machine()->destoryTime, 0.0f);
    const std::size_t countdowns = bus.Of(SendType::DestoryTime).size();
    Advance(120);
    EXPECT_FALSE(Machine()->isDestory);
    EXPECT_TRUE(bus.Of(SendType::DestoryMachine).empty());
    EXPECT_EQ(bus.Of(SendType::DestoryTime).size(), countdowns);

    // The station is full by now, so a big delivery stays in the stock: the machine breaks
    // after 60 s and repairs itself after 30 s more.
    ASSERT_EQ(Station(0)->CurWineCount(), Station(0)->maxCount);
    Machine()->AddGrape(20);
    Advance(59.9);
    EXPECT_FALSE(Machine()->isDestory);
    Advance(0.2);
    EXPECT_TRUE(Machine()->isDestory);
    EXPECT_EQ(bus.Of(SendType::DestoryMachine).size(), 1u);
    Advance(29.8);
    EXPECT_TRUE(Machine()->isDestory);
    ASSERT_FALSE(bus.Of(SendType::FixTime).empty());
    EXPECT_EQ(bus.Of(SendType::FixTime).back()[1].As<float>(), 30.0f);
    Advance(0.3);
    EXPECT_FALSE(Machine()->isDestory);
    EXPECT_EQ(bus.Of(SendType::FixMachine).size(), 1u);

    // Still overfull, but no countdown for the five minutes of grace; then it starts again.
    const std::size_t afterRepair = bus.Of(SendType::DestoryTime).size();
    Advance(299);
    EXPECT_EQ(bus.Of(SendType::DestoryTime).size(), afterRepair);
    EXPECT_FALSE(Machine()->isDestory);
    Advance(62);
    EXPECT_TRUE(Machine()->isDestory);
    EXPECT_EQ(bus.Of(SendType::DestoryMachine).size(), 2u);
}

// A breakdown costs time, not grapes: the broken machine stands still with its stock, takes
// deliveries, and the repair (the video at once, or the countdown) sets it working again.
TEST_F(MachineGroupTest, ABrokenMachineKeepsItsGrapesMakesNothingAndWorksAgainWhenRepaired) {
    struct Case {
        const char* repair;
        double waitBeforeRepair;  // seconds broken before the repair
    };
    for (const Case c : {Case{"video", 10}, Case{"countdown", 30}}) {
        engine::Storage::Current().DeleteAll();
        Restart();
        // More than the station takes: the stock stays above the limit for the whole countdown.
        Machine()->AddGrape(20);
        Advance(60.5);
        ASSERT_TRUE(Machine()->isDestory) << c.repair;
        const float stock = Machine()->CurGrapeCount();
        EXPECT_GT(stock, 0.0f) << c.repair << ": the breakdown threw the grapes away";
        EXPECT_FLOAT_EQ(LocalSave::GetFloat("0_CurGrapeCount", -1), stock) << c.repair;
        // A forklift takes the barrels: a working machine would fill the station again.
        const int barrels = Station(0)->CurWineCount();
        Station(0)->ReduceWine(barrels);
        Machine()->AddGrape(3);  // a truck delivers while the machine is broken
        Advance(c.waitBeforeRepair - 1);
        EXPECT_TRUE(Machine()->isDestory) << c.repair;
        EXPECT_EQ(Station(0)->CurWineCount(), 0) << c.repair << ": a broken machine made barrels";
        EXPECT_FLOAT_EQ(Machine()->CurGrapeCount(), stock + 3) << c.repair;

        if (std::string(c.repair) == "video") Machine()->FixMachine();
        Advance(c.repair == std::string("video") ? 0.05 : 1.1);
        EXPECT_FALSE(Machine()->isDestory) << c.repair;
        Advance(3.5);
        EXPECT_GE(Station(0)->CurWineCount(), 1) << c.repair << ": the repaired machine does not work";
        EXPECT_LT(Machine()->CurGrapeCount(), stock + 3) << c.repair;
    }
}

TEST_F(MachineGroupTest, FromLevelTwoTheMachineNeverBreaksAndTheUpgradeEndsABreakdownSilently) {
    test::BusRecorder bus({SendType::DestoryTime, SendType::FixMachine, SendType::MachineUpgrade});
    Machine()->DestoryMachine();
    SetMachineLevel(2);
    EXPECT_FALSE(Machine()->isDestory);
    EXPECT_EQ(Machine()->destoryTime, 0.0f);
    EXPECT_TRUE(bus.Of(SendType::FixMachine).empty());
    EXPECT_EQ(bus.Of(SendType::MachineUpgrade).size(), 1u);
    ASSERT_EQ(Machine()->stationList.size(), 2u);

    Machine()->AddGrape(40);
    Advance(200);
    EXPECT_TRUE(bus.Of(SendType::DestoryTime).empty());
    EXPECT_FALSE(Machine()->isDestory);
    EXPECT_EQ(Station(0)->CurWineCount() + Station(1)->CurWineCount(), 22);
}

TEST_F(MachineGroupTest, EachCycleFillsEveryStationWithRoomAtHalfAGrapeEachWhileGrapesLast) {
    SetMachineLevel(3);
    ASSERT_EQ(Machine()->stationList.size(), 3u);
    Station(1)->SetCurWineCount(11);
    test::BusRecorder bus({SendType::ProductProgress, SendType::ProductWine});
    Machine()->AddGrape(1.5f);

    // 3 s of work at speed 1.05: the first barrels come after 2.857 s.
    Advance(2.8);
    EXPECT_TRUE(bus.Of(SendType::ProductWine).empty());
    ASSERT_FALSE(bus.Of(SendType::ProductProgress).empty());
    EXPECT_EQ(bus.Of(SendType::ProductProgress)[0][0].As<int>(), 0);
    EXPECT_NEAR(bus.Of(SendType::ProductProgress)[0][1].As<float>(), 1.05f / 60.0f / 3.0f, 1e-6);
    Advance(0.1);
    const auto wine = bus.Of(SendType::ProductWine);
    ASSERT_EQ(wine.size(), 2u);
    for (std::size_t i = 0; i < wine.size(); ++i) {
        ASSERT_EQ(wine[i].size(), 3u);
        EXPECT_EQ(wine[i][0].As<int>(), 0);
        EXPECT_EQ(wine[i][1].As<int>(), i == 0 ? 0 : 2);
        // Both barrels carry the moment the cycle ended: inside the frame that saw it end.
        EXPECT_GE(wine[i][2].As<float>(), 0.0f);
        EXPECT_LT(wine[i][2].As<float>(), 1.0f / 60.0f);
    }
    EXPECT_EQ(Station(0)->CurWineCount(), 1);
    EXPECT_EQ(Station(1)->CurWineCount(), 11);
    EXPECT_EQ(Station(2)->CurWineCount(), 1);
    EXPECT_FLOAT_EQ(Machine()->CurGrapeCount(), 0.5f);

    // The last half grape makes one barrel, not one per station: the stock never goes below zero.
    bus.sent.clear();
    Advance(3);
    ASSERT_EQ(bus.Of(SendType::ProductWine).size(), 1u);
    EXPECT_EQ(bus.Of(SendType::ProductWine)[0][1].As<int>(), 0);
    EXPECT_FLOAT_EQ(Machine()->CurGrapeCount(), 0.0f);
    EXPECT_FLOAT_EQ(LocalSave::GetFloat("0_CurGrapeCount", -1), 0.0f);
    bus.sent.clear();
    Advance(10);
    EXPECT_TRUE(bus.sent.empty()) << "an empty machine does not work";
    EXPECT_EQ(Station(0)->CurWineCount() + Station(2)->CurWineCount(), 3);
}

TEST_F(MachineGroupTest, WithEveryStationFullTheCycleRunsOverAndTheBarrelWaitsForRoom) {
    SetMachineLevel(2);
    Station(0)->SetCurWineCount(11);
    Station(1)->SetCurWineCount(11);
    test::BusRecorder bus({SendType::ProductProgress, SendType::ProductWine});
    Machine()->AddGrape(5);
    Advance(5);
    EXPECT_TRUE(bus.Of(SendType::ProductWine).empty());
    EXPECT_GT(bus.Of(SendType::ProductProgress).back()[1].As<float>(), 1.0f);
    EXPECT_FLOAT_EQ(Machine()->CurGrapeCount(), 5.0f);

    Station(1)->ReduceWine(3);
    Step();
    // A barrel that waited for room is made now, at the end of the frame that freed it.
    EXPECT_EQ(bus.Of(SendType::ProductWine), (std::vector<Payload>{{0, 1, 0.0f}}));
    EXPECT_EQ(Station(1)->CurWineCount(), 9);
    EXPECT_EQ(Machine()->curTime, 0.0f);
}

TEST_F(MachineGroupTest, AddWineAndReduceWineKeepTheCountsInRange) {
    SetMachineLevel(2);
    Station(0)->SetCurWineCount(11);
    int id = -1;
    EXPECT_TRUE(Machine()->AddWine(id));
    EXPECT_EQ(id, 1);
    Station(1)->SetCurWineCount(11);
    EXPECT_FALSE(Machine()->AddWine(id));
    EXPECT_EQ(id, 0);
    EXPECT_FLOAT_EQ(Machine()->CurGrapeCount(), -0.5f);
    Station(0)->ReduceWine(20);
    EXPECT_EQ(Station(0)->CurWineCount(), 0);
    EXPECT_EQ(Machine()->GetStation(2), nullptr);
    EXPECT_EQ(MachineMgr::Instance().GetMachineGroup(1), nullptr);
}

TEST_F(MachineGroupTest, SalesPayThePricePerBarrelAndDoubleWhileDoubleRevenueRuns) {
    CurrencyMgr::Instance().SetGold(100);
    test::BusRecorder bus({SendType::GoldChange});
    double gain = -1;
    Machine()->Gain(3, gain);
    EXPECT_EQ(gain, 30);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 130);
    EXPECT_EQ(bus.Of(SendType::GoldChange).size(), 1u);

    bool doubled = true;
    RewardQueries::SetDoubleRevenueQuery([&] { return doubled; });
    Machine()->Gain(3, gain);
    EXPECT_EQ(gain, 60);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 190);
    doubled = false;
    Office()->GetData(OfficeDataType::WinePrice)->LvUp(true);
    Machine()->Gain(1, gain);
    EXPECT_EQ(gain, 11);

    // A count below zero sells nothing instead of taking cash away.
    Machine()->Gain(-4, gain);
    EXPECT_EQ(gain, 0);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 201);
}

TEST_F(MachineGroupTest, CapacityIsOneBarrelPerStationPerUnboostedCycle) {
    EXPECT_NEAR(Machine()->CapacityIncome(), 3.5, 1e-6);
    Send::SendMsg(SendType::ADUpUse, {ADUpType::MachineUp, true});
    EXPECT_NEAR(Machine()->CapacityIncome(), 3.5, 1e-6);
    SetMachineLevel(3);
    EXPECT_NEAR(Machine()->CapacityIncome(), 10.5, 1e-6);
}

// The income figure rewards pay from is what sales paid, not what the press could make: none
// before a fresh game's first sale, the plain price under double revenue, the last five
// minutes of play, and the same figure right after a restart.
TEST_F(MachineGroupTest, TheIncomeFigureIsWhatSalesPaidAndARestartKeepsIt) {
    EXPECT_EQ(MachineMgr::Instance().GetSecondIncome(), 0.0);
    double gain = 0;
    Advance(100);
    Machine()->Gain(10, gain);  // 100 cash after 100 s of play
    EXPECT_NEAR(MachineMgr::Instance().GetSecondIncome(), 1.0, 0.01);
    // Six barrels every 12 s for ten minutes: 5 cash a second, doubled sales included.
    RewardQueries::SetDoubleRevenueQuery([] { return true; });
    for (int i = 0; i < 50; ++i) {
        Advance(12);
        Machine()->Gain(6, gain);
    }
    EXPECT_EQ(gain, 120);
    EXPECT_NEAR(MachineMgr::Instance().GetSecondIncome(), 5.0, 0.25);
    RewardQueries::SetDoubleRevenueQuery({});
    const double before = MachineMgr::Instance().GetSecondIncome();
    Restart();
    EXPECT_NEAR(MachineMgr::Instance().GetSecondIncome(), before, 1e-9);
    // A minute without sales weighs in a fifth of the window.
    Advance(60);
    EXPECT_NEAR(MachineMgr::Instance().GetSecondIncome(), before * 0.8, 0.05);
    Advance(300);
    EXPECT_EQ(MachineMgr::Instance().GetSecondIncome(), 0.0);

    // A saved figure that is not a sound pair of numbers counts as none.
    for (const char* bad : {"abc", "5", "-5 300", "5 -1", "nan 300", "5 x"}) {
        LocalSave::SetString("0_SecondIncome", bad);
        Restart();
        EXPECT_EQ(MachineMgr::Instance().GetSecondIncome(), 0.0) << bad;
    }
    LocalSave::SetString("0_SecondIncome", "12.5 120");
    Restart();
    EXPECT_DOUBLE_EQ(MachineMgr::Instance().GetSecondIncome(), 12.5);
}

TEST_F(MachineGroupTest, TheMachineBoostHalvesTheCycle) {
    Send::SendMsg(SendType::ADUpUse, {ADUpType::MachineUp, true});
    test::BusRecorder bus({SendType::ProductWine});
    Machine()->AddGrape(1);
    Advance(1.4);
    EXPECT_TRUE(bus.sent.empty());
    Advance(0.05);
    EXPECT_EQ(bus.sent.size(), 1u);
}

// Which flags each boost switch sets, and which upgrade message it sends.
TEST_F(MachineGroupTest, BoostSwitchesReachOnlyTheirOwnModels) {
    struct Case {
        ADUpType type;
        bool machine, forklift, truck;
        std::size_t machineUpgrades, truckUpgrades;
    };
    const std::vector<Case> cases = {
        {ADUpType::MachineUp, true, false, false, 1, 0},
        {ADUpType::ForkliftUp, false, true, false, 1, 0},
        {ADUpType::TruckUp, false, false, true, 0, 1},
    };
    for (const Case& c : cases) {
        Restart();
        test::BusRecorder bus({SendType::MachineUpgrade, SendType::TruckUpgrade});
        Send::SendMsg(SendType::ADUpUse, {c.type, true});
        EXPECT_EQ(Machine()->machineSpeedUp, c.machine) << EnumName(c.type);
        EXPECT_EQ(Machine()->forkliftSpeedUp, c.forklift) << EnumName(c.type);
        EXPECT_EQ(Office()->truckSpeedUp, c.truck) << EnumName(c.type);
        EXPECT_EQ(bus.Of(SendType::MachineUpgrade).size(), c.machineUpgrades) << EnumName(c.type);
        EXPECT_EQ(bus.Of(SendType::TruckUpgrade).size(), c.truckUpgrades) << EnumName(c.type);
        Send::SendMsg(SendType::ADUpUse, {c.type, false});
        EXPECT_FALSE(Machine()->machineSpeedUp || Machine()->forkliftSpeedUp || Office()->truckSpeedUp);
    }
    // A malformed switch is logged by both managers and changes nothing.
    Restart();
    Logs().Clear();
    Send::SendMsg(SendType::ADUpUse, {1, true});
    Send::SendMsg(SendType::ADUpUse, {ADUpType::MachineUp});
    EXPECT_FALSE(Machine()->machineSpeedUp);
    EXPECT_EQ(Logs().Texts(engine::LogLevel::Error).size(), 4u);
}

TEST_F(MachineGroupTest, RestartKeepsGrapesAndBarrelsButNotWhatTheTutorialChanged) {
    SetMachineLevel(2);
    Machine()->AddGrape(4.5f);
    Station(0)->SetCurWineCount(7);
    Station(1)->SetCurWineCount(3);
    Machine()->curTime = 2;
    Machine()->DestoryMachine();
    Machine()->AddGrape(4.5f);
    Restart();
    ASSERT_EQ(Machine()->stationList.size(), 2u);
    // The breakdown kept the stock, so both deliveries are there.
    EXPECT_FLOAT_EQ(Machine()->CurGrapeCount(), 9.0f);
    EXPECT_EQ(Station(0)->CurWineCount(), 7);
    EXPECT_EQ(Station(1)->CurWineCount(), 3);
    // Timers and the broken state live in memory only.
    EXPECT_EQ(Machine()->curTime, 0.0f);
    EXPECT_FALSE(Machine()->isDestory);

    TutorialMgr::CurTutorial = TutorialType::BaseTutorial;
    TutorialMgr::baseTutorialState = BaseTutorialState::Product;
    Advance(10);
    EXPECT_GT(Station(0)->CurWineCount(), 7);
    Machine()->AddGrape(2);
    Station(1)->ReduceWine(3);
    // The upgrade steps stand the machine still.
    TutorialMgr::baseTutorialState = BaseTutorialState::UpgradeMachine;
    const float stock = Machine()->CurGrapeCount();
    Advance(5);
    EXPECT_EQ(Machine()->CurGrapeCount(), stock);

    Restart();
    EXPECT_FLOAT_EQ(Machine()->CurGrapeCount(), 9.0f);
    EXPECT_EQ(Station(0)->CurWineCount(), 7);
    EXPECT_EQ(Station(1)->CurWineCount(), 3);
}

// A press cycle that ends mid-frame starts the next at that moment, so the press makes its
// barrels at the same pace at any frame rate; a cycle that waited for room starts afresh.
TEST_F(MachineGroupTest, ThePressKeepsItsPaceAtAnyFrameRate) {
    double atSixty = 0;
    for (const int fps : {60, 20, 10, 7}) {
        TearDown();
        SetUp();
        Machine()->AddGrape(3);
        const float dt = 1.0f / static_cast<float>(fps);
        const double played = PlayUntil([&] { return Station(0)->CurWineCount() >= 6; }, dt, 60);
        ASSERT_EQ(Station(0)->CurWineCount(), 6) << fps << " fps";
        if (fps == 60) atSixty = played;
        EXPECT_NEAR(played, atSixty, dt + 1.0 / 60) << fps << " fps";
    }
}

}  // namespace
}  // namespace winery
