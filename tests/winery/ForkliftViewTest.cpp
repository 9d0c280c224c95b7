#include "winery/ForkliftView.h"

#include <gtest/gtest.h>

#include "core/LocalSave.h"
#include "engine/nav/NavAgent.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/widgets/Graphic.h"
#include "model/CurrencyMgr.h"
#include "winery/MachineGroup.h"
#include "winery/OfficeGroup.h"
#include "winery/RewardQueries.h"
#include "winery/StationInfo.h"
#include "winery/WineryViewsWorld.h"

namespace winery {
namespace {

class ForkliftViewTest : public test::WineryViewsWorld {
protected:
    // `count` barrels that have arrived at station 0 (model and view).
    void FillStation(int count) {
        Station(0)->SetCurWineCount(count);
        StationViewAt(0)->curCount = count;
        StationViewAt(0)->Refresh();
    }
    ForkliftView* Forklift(int i) { return view->forkliftList.at(static_cast<std::size_t>(i)); }
    bool WaitFor(ForkliftView* f, ForkliftState s, double seconds = 60) {
        return StepUntil([&] { return f->State() == s; }, seconds);
    }
    static engine::Vec3 Flat(engine::Vec3 v) { return {v.x, 0, v.z}; }
};

// The whole trip: fetch, reserve a carriage, 5 s of unloading, the sale, and straight on to
// the barrels that are left.
TEST_F(ForkliftViewTest, AForkliftCarriesBarrelsToAFreeCarriageAndSellsThem) {
    struct Case {
        bool doubleRevenue;
        double expectedGain;
        const char* shown;
    };
    for (const Case c : {Case{false, 60, "60"}, Case{true, 120, "120"}}) {
        SCOPED_TRACE(c.doubleRevenue);
        RewardQueries::SetDoubleRevenueQuery([c] { return c.doubleRevenue; });
        ForkliftView* f = Forklift(0);
        ASSERT_TRUE(WaitFor(f, ForkliftState::Idle));
        FillStation(10);
        ASSERT_TRUE(WaitFor(f, ForkliftState::ToStation, 2.1));
        EXPECT_TRUE(StationViewAt(0)->inUse);
        ASSERT_TRUE(WaitFor(f, ForkliftState::Loading));
        const engine::Vec3 loadingAt = Flat(f->transform().Position());
        const engine::Vec3 station = Flat(StationViewAt(0)->go->transform().Position());
        EXPECT_LT(engine::Distance(loadingAt, station + engine::Vec3{0, 0, -0.75f}), 1e-3f);

        // Loading lasts 5 s whatever the speed stat.
        EXPECT_FALSE(StepUntil([&] { return f->State() != ForkliftState::Loading; }, 4.95));
        ASSERT_TRUE(WaitFor(f, ForkliftState::ToTrain, 0.1));
        EXPECT_EQ(f->capacity, 6);
        EXPECT_EQ(f->curCount, 6);
        EXPECT_EQ(StationViewAt(0)->curCount, 4);
        EXPECT_EQ(Station(0)->CurWineCount(), 4);
        EXPECT_FALSE(StationViewAt(0)->inUse);
        ASSERT_EQ(f->carriageView, train->carriageList[0].get());
        EXPECT_TRUE(train->carriageList[0]->inUse);
        EXPECT_TRUE(f->boxList[5]->ActiveSelf());
        EXPECT_FALSE(f->boxList[6]->ActiveSelf());

        const double cash = CurrencyMgr::Instance().Gold();
        ASSERT_TRUE(WaitFor(f, ForkliftState::Unloading));
        const engine::Vec3 carriage = Flat(train->carriageList[0]->go->transform().Position());
        EXPECT_LT(engine::Distance(Flat(f->transform().Position()), carriage + f->trainStop), 1e-3f);
        EXPECT_FALSE(StepUntil([&] { return f->State() != ForkliftState::Unloading; }, 4.95));
        EXPECT_EQ(CurrencyMgr::Instance().Gold(), cash);
        ASSERT_TRUE(StepUntil([&] { return f->State() != ForkliftState::Unloading; }, 0.1));
        EXPECT_EQ(CurrencyMgr::Instance().Gold(), cash + c.expectedGain);
        EXPECT_FALSE(train->carriageList[0]->inUse);
        EXPECT_EQ(f->curCount, 0);
        EXPECT_TRUE(f->gainTr->ActiveSelf());
        EXPECT_EQ(f->txtGain->GetText(), c.shown);
        // The four left are fetched at once, without a trip back to the parking place.
        EXPECT_EQ(f->State(), ForkliftState::ToStation);
        Advance(1.1);
        EXPECT_FALSE(f->gainTr->ActiveSelf());
        // Take the rest away and let the forklift go home for the next case.
        ASSERT_TRUE(WaitFor(f, ForkliftState::ToSpawn, 90));
        EXPECT_EQ(Station(0)->CurWineCount(), 0);
    }
}

// The game closed while a forklift carries barrels keeps them: on the fork after the
// restart, driven to the train and sold before anything else is fetched. At every moment the
// barrels in the station, on the fork and sold add up to those made.
TEST_F(ForkliftViewTest, BarrelsOnAForkliftSurviveAGameClosedOnTheWay) {
    constexpr int MADE = 10;
    const double price = Office()->WinePrice();
    int carrying = 0;
    for (double at = 0; at <= 40; at += 2.5) {
        SCOPED_TRACE(at);
        engine::Storage::Current().DeleteAll();
        RestartViews();
        const double cash0 = CurrencyMgr::Instance().Gold();
        FillStation(MADE);
        Advance(at);
        carrying += Forklift(0)->curCount > 0;
        RestartViews();
        ForkliftView* f = Forklift(0);
        const auto sold = [&] { return static_cast<int>((CurrencyMgr::Instance().Gold() - cash0) / price); };
        EXPECT_EQ(Station(0)->CurWineCount() + f->curCount + sold(), MADE);
        if (f->curCount == 0) continue;
        // The load goes to the train first, and is sold there.
        const int load = f->curCount, before = sold();
        ASSERT_TRUE(WaitFor(f, ForkliftState::ToTrain, 2.1));
        EXPECT_EQ(f->targetStation, nullptr);
        ASSERT_TRUE(WaitFor(f, ForkliftState::Unloading));
        ASSERT_TRUE(StepUntil([&] { return f->State() != ForkliftState::Unloading; }, 5.1));
        EXPECT_EQ(sold(), before + load);
        EXPECT_EQ(LocalSave::GetInt("0_0_CurForkliftWine", -1), 0);
    }
    EXPECT_GT(carrying, 0) << "no moment fell while the forklift carried barrels";
}

TEST_F(ForkliftViewTest, WithEveryCarriageReservedTheForkliftUnloadsAtTheTrainAndStillSells) {
    for (auto& c : train->carriageList) c->Use(true);
    ForkliftView* f = Forklift(0);
    FillStation(2);
    ASSERT_TRUE(WaitFor(f, ForkliftState::ToTrain));
    EXPECT_EQ(f->carriageView, nullptr);
    const double cash = CurrencyMgr::Instance().Gold();
    ASSERT_TRUE(WaitFor(f, ForkliftState::Unloading));
    EXPECT_LT(engine::Distance(Flat(f->transform().Position()), Flat(train->trainDefaultPos) + f->trainStop), 1e-3f);
    ASSERT_TRUE(WaitFor(f, ForkliftState::ToSpawn, 5.1));
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), cash + 20);
    for (auto& c : train->carriageList) EXPECT_TRUE(c->inUse);  // nobody else's reservation is undone
}

TEST_F(ForkliftViewTest, TwoForkliftsShareOneStationOneAtATimeAndTakeDifferentCarriages) {
    MachineData* count = Machine()->GetData(MachineDataType::ForkliftCount);
    count->LvUp(true);
    ASSERT_EQ(view->forkliftList.size(), 2u);
    // Parking places 1 unit apart along z, the first 1 unit before the point.
    const engine::Vec3 point = view->forkliftPoint->transform().Position();
    EXPECT_LT(engine::Distance(Forklift(0)->spawnPos, point + engine::Vec3{0, 0, -1}), 1e-4f);
    EXPECT_LT(engine::Distance(Forklift(1)->spawnPos, point), 1e-4f);

    FillStation(3);
    ASSERT_TRUE(StepUntil(
        [&] { return Forklift(0)->State() != ForkliftState::Idle || Forklift(1)->State() != ForkliftState::Idle; },
        2.1));
    Advance(4.5);  // the other one searched again and found the station reserved
    const int busy = (Forklift(0)->State() != ForkliftState::Idle) + (Forklift(1)->State() != ForkliftState::Idle);
    EXPECT_EQ(busy, 1);

    // A carriage is reserved from the end of loading to the end of unloading.
    TrainCarriageView* first = nullptr;
    train->GetTrainCarriagePos(first);
    first->Use(true);
    TrainCarriageView* next = nullptr;
    train->GetTrainCarriagePos(next);
    EXPECT_EQ(next, train->carriageList[1].get());
    first->Use(false);
    train->GetTrainCarriagePos(next);
    EXPECT_EQ(next, first);
}

// A free forklift serves the fullest station with barrels and no forklift, and of equally
// full ones the one served longest ago; a station the machine level just added is served at
// once when it is the fullest.
TEST_F(ForkliftViewTest, AForkliftServesTheStationThatNeedsItMost) {
    SetMachineLevel(3);
    ASSERT_EQ(Machine()->stationList.size(), 3u);
    struct Case {
        const char* name;
        int counts[3];
        bool inUse[3];
        double served[3];
        int expected;  // -1: none
    };
    const Case cases[] = {
        {"the new third station is full", {2, 1, 30}, {false, false, false}, {0, 0, 0}, 2},
        {"the fullest is taken", {2, 9, 30}, {false, false, true}, {0, 0, 0}, 1},
        {"equally full: served longest ago", {5, 5, 0}, {false, false, false}, {20, 10, 0}, 1},
        {"equally full, never served: the first", {5, 5, 5}, {false, false, false}, {0, 0, 0}, 0},
        {"nothing waits", {0, 0, 4}, {false, false, true}, {0, 0, 0}, -1},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < 3; ++i) {
            StationView* s = StationViewAt(i);
            s->curCount = c.counts[i];
            s->inUse = c.inUse[i];
            s->lastServed = c.served[i];
        }
        StationView* chosen = view->FindForkliftTarget();
        EXPECT_EQ(chosen, c.expected < 0 ? nullptr : StationViewAt(c.expected)) << c.name;
    }
}

TEST_F(ForkliftViewTest, TapsKeepTheSpeedDoubledUntilASecondAfterTheLastTap) {
    ForkliftView* f = Forklift(0);
    auto* agent = f->gameObject()->GetComponent<engine::NavAgent>();
    const float base = agent->speed;
    EXPECT_FLOAT_EQ(base, 1.05f * 0.5f);
    for (int i = 0; i < 4; ++i) {
        f->ClickSpeedUp();
        Advance(0.5);
        EXPECT_FLOAT_EQ(agent->speed, 2 * base);
        EXPECT_TRUE(f->trails->ActiveSelf());
    }
    Advance(0.55);
    EXPECT_FLOAT_EQ(agent->speed, base);
    EXPECT_FALSE(f->trails->ActiveSelf());
    // The ad boost and a tap do not stack.
    Machine()->ADUpUse(ADUpType::ForkliftUp, true);
    f->ClickSpeedUp();
    EXPECT_FLOAT_EQ(agent->speed, 2 * base);
}

// A pause, a drive or a load that ends mid-frame hands the rest of the frame to what follows,
// so a round from the station to the sale takes the same play time at any frame rate.
TEST_F(ForkliftViewTest, AForkliftsRoundTakesTheSameTimeAtAnyFrameRate) {
    double atSixty = 0;
    for (const int fps : {60, 20, 10, 7}) {
        TearDown();
        SetUp();
        ForkliftView* f = Forklift(0);
        ASSERT_TRUE(WaitFor(f, ForkliftState::Idle));
        FillStation(10);
        const float dt = 1.0f / static_cast<float>(fps);
        const double before = CurrencyMgr::Instance().Gold();
        const double played = PlayUntil([&] { return CurrencyMgr::Instance().Gold() != before; }, dt, 60);
        ASSERT_GT(CurrencyMgr::Instance().Gold(), before) << fps << " fps";
        if (fps == 60) atSixty = played;
        EXPECT_NEAR(played, atSixty, dt + 1.0 / 60) << fps << " fps";
    }
}

}  // namespace
}  // namespace winery
