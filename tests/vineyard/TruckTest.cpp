#include <gtest/gtest.h>

#include <algorithm>

#include "core/LocalSave.h"
#include "engine/path/SplinePath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/time/Time.h"
#include "vineyard/GrapeMgr.h"
#include "vineyard/TruckSpline.h"
#include "vineyard/TruckWorld.h"
#include "vineyard/WorkerView.h"
#include "winery/OfficeGroup.h"

namespace winery {
namespace {

class TruckTest : public test::TruckWorld {
protected:
    // Records CanLoadGrape as it is sent.
    void CountLoadCalls() {
        Send::RegisterMsg(SendType::CanLoadGrape,
                          BroadcastCallBack(this, "CountLoad", [this](Payload&) { ++loadCalls; }));
    }
    // Puts `truck` `dis` along the path of `state`, moving it round the cycle to that state
    // without the winery hearing of it.
    void Place(TruckView* truck, TruckState state, float dis) {
        Send::UnregisterMsg(SendType::CanUnloadGrape,
                            BroadcastCallBack(unloader, &test::UnloaderDouble::CanUnloadGrape));
        for (int i = 0; i < 7 && truck->State() != state; ++i) truck->NextState();
        unloader->Listen();
        ASSERT_EQ(truck->State(), state);
        float progress = 0;
        const PointData point = Ctrl()->GetTruckPoint(state, dis, progress);
        truck->SetSpawn(point, dis, progress);
    }
    int loadCalls = 0;
};

TEST_F(TruckTest, TrucksStartQueuedBackFromTheEndOfTheLoadingPath) {
    StartWithOfficeLevel("TruckCount", 3);
    ASSERT_EQ(Ctrl()->viewList.size(), 3u);
    ASSERT_FLOAT_EQ(LoadingLength(), 5.0f);
    // A truck's length (1.3) and as much road again between centres: the third starts
    // before the path and waits for its distance to count up.
    const float expected[] = {5.0f, 2.4f, -0.2f};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(Truck(i)->curDis, expected[i], 1e-4f) << i;
        EXPECT_EQ(Truck(i)->State(), TruckState::InGrape) << i;
    }
    // The trucks stand where the road says, one behind the other.
    EXPECT_NEAR(Truck(0)->transform().Position().x, -4.5f, 1e-3f);
    EXPECT_NEAR(Truck(1)->transform().Position().x, -7.1f, 1e-3f);
    CountLoadCalls();
    Step();
    EXPECT_EQ(Truck(0)->State(), TruckState::WaitLoading);
    // The second keeps its distance behind the first at once and, past a quarter of the
    // path, is loadable where it stands; the third, held at the entrance, just waits.
    EXPECT_EQ(Truck(1)->State(), TruckState::WaitLoading);
    EXPECT_NEAR(Truck(1)->curDis, 2.4f, 1e-4f);
    EXPECT_EQ(Truck(2)->State(), TruckState::InGrape);
    EXPECT_NEAR(Truck(2)->curDis, -0.2f, 1e-4f);
    EXPECT_EQ(loadCalls, 2);
    EXPECT_EQ(Ctrl()->waitList, (std::vector<TruckView*>{Truck(0), Truck(1)}));
}

TEST_F(TruckTest, MoreTrucksThanFitStartBeforeThePathAndWaitForTheirDistanceToCountUp) {
    StartWithOfficeLevel("TruckCount", 10);
    TruckView* last = Truck(9);
    EXPECT_NEAR(last->curDis, 5.0f - 9 * TruckCtrl::KEEP_GAP, 1e-4f);
    EXPECT_NEAR(last->transform().Position().x, -9.5f, 1e-3f);
}

// A truck blocked by another close ahead is loaded where it stands once it is a quarter of
// the way in; closer to the entrance it just waits.
TEST_F(TruckTest, BlockedTruckBecomesLoadableOnlyFromAQuarterOfTheLoadingPath) {
    struct Case {
        float behind;
        TruckState expected;
    } const cases[] = {{1.5f, TruckState::WaitLoading}, {1.0f, TruckState::InGrape}};
    for (const Case& c : cases) {
        StartWithOfficeLevel("TruckCount", 2);
        float progress = 0;
        Ctrl()->SetPathPoint(Ctrl()->GetSpline(TruckPathType::Loading), c.behind + 0.4f, progress);
        Truck(0)->SetSpawn(Ctrl()->curPoint, c.behind + 0.4f, progress);
        Ctrl()->SetPathPoint(Ctrl()->GetSpline(TruckPathType::Loading), c.behind, progress);
        Truck(1)->SetSpawn(Ctrl()->curPoint, c.behind, progress);
        ASSERT_TRUE(Truck(1)->CheckRay());
        ASSERT_FALSE(Truck(0)->CheckRay());
        Step();
        EXPECT_EQ(Truck(1)->State(), c.expected) << c.behind;
        EXPECT_FLOAT_EQ(Truck(1)->curDis, c.behind) << "a blocked truck does not move";
        EXPECT_EQ(Truck(0)->State(), TruckState::InGrape);
        EXPECT_GT(Truck(0)->curDis, c.behind + 0.4f);
    }
}

// A truck's look-ahead ray is spared when no other truck's box comes within its length:
// that holds only while the ray's layer carries trucks' boxes alone, each within its truck's
// reach of the truck's position, however the truck is turned.
TEST_F(TruckTest, TheRaysLayerHoldsOnlyTrucksBoxesEachWithinItsTrucksReach) {
    StartWithOfficeLevel("TruckCount", 3);
    const unsigned mask = Truck(0)->rayMask;
    int boxes = 0;
    for (const engine::Collider* c : engine::Collider::All()) {
        const int layer = c->gameObject()->Layer();
        if (layer < 0 || layer >= 32 || (mask & (1u << layer)) == 0) continue;
        const TruckView* truck = c->gameObject()->GetComponentInParent<TruckView>();
        ASSERT_NE(truck, nullptr) << c->gameObject()->Name() << " is on the trucks' ray layer";
        const auto* box = dynamic_cast<const engine::BoxCollider*>(c);
        ASSERT_NE(box, nullptr);
        ++boxes;
        for (const float yaw : {0.0f, 37.0f, 90.0f, 211.0f}) {
            const_cast<TruckView*>(truck)->transform().SetEulerAngles({0, yaw, 0});
            for (int corner = 0; corner < 8; ++corner) {
                const engine::Vec3 local = box->center + engine::Vec3{((corner & 1) ? 0.5f : -0.5f) * box->size.x,
                                                                      ((corner & 2) ? 0.5f : -0.5f) * box->size.y,
                                                                      ((corner & 4) ? 0.5f : -0.5f) * box->size.z};
                EXPECT_LE(engine::Distance(box->transform().TransformPoint(local), truck->transform().Position()),
                          truck->BoxReach() + 1e-4f);
            }
        }
    }
    EXPECT_EQ(boxes, 3);
}

TEST_F(TruckTest, WorkerLoadsTruckWhichDrivesToTheWineryWaitsToBeUnloadedAndComesBack) {
    TruckView* truck = Truck(0);
    unloader->autoUnload = false;
    ASSERT_TRUE(StepUntil([&] { return truck->State() == TruckState::Loading; }, 120)) << "no worker came";
    // The worker runs to the truck's box and tips its basket in.
    ASSERT_TRUE(StepUntil([&] { return truck->State() != TruckState::Loading; }, 60));
    // Loaded at the end of the loading path, it passes straight on to the transport path.
    EXPECT_EQ(truck->State(), TruckState::Transport);
    const int load = truck->CurGrapeCount();
    EXPECT_GT(load, 0);
    EXPECT_EQ(LocalSave::GetInt("0_0_CurTruckGrape", -1), load);
    EXPECT_TRUE(Ctrl()->waitList.empty());
    ASSERT_TRUE(StepUntil([&] { return truck->State() == TruckState::Unloading; }, 120));
    ASSERT_EQ(unloader->arrived, std::vector<TruckView*>{truck});
    EXPECT_EQ(unloader->loads.at(0), load);
    EXPECT_NEAR(engine::Distance(truck->transform().Position(), {2.5f, 0, -4.5f}), 0.0f, 1e-3f);
    // Nobody unloads it: it stays.
    Step(300);
    EXPECT_EQ(truck->State(), TruckState::Unloading);
    EXPECT_EQ(truck->CurGrapeCount(), load);
    unloader->autoUnload = true;
    unloader->unloadTime = 0;
    Step();
    EXPECT_EQ(truck->State(), TruckState::ToGrape);
    EXPECT_EQ(truck->CurGrapeCount(), 0);
    ASSERT_TRUE(StepUntil([&] { return truck->State() == TruckState::InGrape; }, 120));
    EXPECT_NEAR(truck->transform().Position().x, -9.5f, 0.05f);
    EXPECT_NEAR(truck->transform().Position().z, -14.0f, 0.05f);
    // Round again: the next loading ends with another worker's basket.
    EXPECT_TRUE(StepUntil(
        [&] { return truck->State() == TruckState::WaitLoading || truck->State() == TruckState::Loading; }, 60));
}

// Every full basket that waits goes into the truck, first come first served, up to its
// room; the truck leaves once the last of them is tipped in and does not wait for baskets
// still being picked. Three workers of 4 grapes each: a truck of 11 leaves full with one
// grape left in the last basket; a truck of 30 leaves with the 12 and no more.
TEST_F(TruckTest, ATruckTakesEveryFullBasketThatWaitsAndLeavesWithoutWaitingForPickers) {
    struct Case {
        int capacityLevel;
        int load;  // grapes on board when the truck leaves
        int left;  // grapes left in the baskets
    };
    for (const Case c : {Case{1, 11, 1}, Case{20, 12, 0}}) {
        engine::Storage::Current().DeleteAll();
        LocalSave::SetInt("0_TruckData_TruckCapacity", c.capacityLevel);
        Restart();
        TruckView* truck = Truck(0);
        unloader->autoUnload = false;
        ASSERT_TRUE(StepUntil([&] { return truck->State() == TruckState::Loading; }, 120)) << c.capacityLevel;
        ASSERT_TRUE(StepUntil([&] { return truck->State() == TruckState::Transport; }, 60)) << c.capacityLevel;
        EXPECT_EQ(truck->CurGrapeCount(), c.load) << c.capacityLevel;
        int baskets = 0, loads = 0;
        for (const auto& w : GrapeMgr::Instance()->GetGrapeField(0)->workersList) {
            baskets += w->CurWorkerGrapeCount();
            loads += w->loadCount;
            EXPECT_NE(w->State(), WorkerState::Loading) << c.capacityLevel;
        }
        EXPECT_EQ(loads, 3) << c.capacityLevel << ": every waiting basket went in";
        EXPECT_EQ(baskets, c.left) << c.capacityLevel;
        EXPECT_EQ(truck->Loaders(), 0);
        EXPECT_EQ(truck->RoomLeft(), truck->MaxCount() - c.load);
    }
}

// A full basket goes to a truck already being loaded while it has room (so that truck fills
// and leaves), else to the nearest waiting truck.
TEST_F(TruckTest, WorkerGetsATruckBeingLoadedWithRoomElseTheNearestWaitingOne) {
    StartWithOfficeLevel("TruckCount", 2);
    Step(120);
    ASSERT_EQ(Truck(0)->State(), TruckState::WaitLoading);
    ASSERT_EQ(Truck(1)->State(), TruckState::WaitLoading);
    const engine::Vec3 nearSecond = Truck(1)->transform().Position() + engine::Vec3{-0.1f, 0, 0.5f};
    const engine::Vec3 nearFirst = Truck(0)->transform().Position() + engine::Vec3{0.1f, 0, 0.5f};
    EXPECT_EQ(Ctrl()->GetCanLoadTruck(nearSecond), Truck(1));
    EXPECT_EQ(Truck(1)->State(), TruckState::Loading);
    EXPECT_EQ(Truck(1)->AddLoader(4), 4);
    EXPECT_EQ(Truck(1)->RoomLeft(), 7);
    // Nearer the other truck, but this one is being loaded and has room.
    EXPECT_EQ(Ctrl()->GetCanLoadTruck(nearFirst), Truck(1));
    EXPECT_EQ(Truck(1)->AddLoader(10), 7) << "only the room left is promised";
    EXPECT_EQ(Truck(1)->RoomLeft(), 0);
    EXPECT_EQ(Ctrl()->GetCanLoadTruck(nearSecond), Truck(0));
    EXPECT_EQ(Truck(0)->AddLoader(11), 11);
    EXPECT_EQ(Ctrl()->GetCanLoadTruck(nearSecond), nullptr);
}

TEST_F(TruckTest, TruckTakesWhatFitsAndHandsBackTheRest) {
    struct Case {
        int holding, basket, load, back;
    } const cases[] = {{8, 4, 11, 1}, {0, 4, 4, 0}, {11, 2, 11, 2}};
    TruckView* truck = Truck(0);
    ASSERT_EQ(truck->MaxCount(), 11);
    for (const Case& c : cases) {
        truck->truckInfo->SetCurTruckGrapeCount(c.holding);
        int back = -1;
        truck->AddGrape(c.basket, back);
        EXPECT_EQ(truck->CurGrapeCount(), c.load) << c.holding << "+" << c.basket;
        EXPECT_EQ(back, c.back) << c.holding << "+" << c.basket;
        EXPECT_EQ(LocalSave::GetInt("0_0_CurTruckGrape", -1), c.load);
    }
}

TEST_F(TruckTest, PileShowsTheLoadShare) {
    TruckView* truck = Truck(0);
    ASSERT_NE(truck->grapeTr, nullptr);
    truck->ClearGrape();
    EXPECT_FALSE(truck->grapeTr->ActiveSelf());
    int back = 0;
    truck->AddGrape(11, back);
    EXPECT_TRUE(truck->grapeTr->ActiveSelf());
    EXPECT_FLOAT_EQ(truck->grapeTr->transform().LocalPosition().y, 0.4f);
    truck->ClearGrape();
    truck->SetGrapeAnim(11, 1.0f);
    EXPECT_TRUE(truck->grapeTr->ActiveSelf());
    Step(70);
    EXPECT_NEAR(truck->grapeTr->transform().LocalPosition().y, 0.4f, 1e-4f);
}

// Every bought capacity level reaches the trucks on the road at once, up to the last level.
TEST_F(TruckTest, CapacityUpgradesReachEveryTruck) {
    StartWithOfficeLevel("TruckCount", 2);
    OfficeData* capacity = Office()->GetData(OfficeDataType::TruckCapacity);
    ASSERT_EQ(Truck(0)->MaxCount(), 11);
    int back = 0;
    Truck(0)->AddGrape(11, back);
    ASSERT_FLOAT_EQ(Truck(0)->grapeTr->transform().LocalPosition().y, 0.4f);
    capacity->LvUp(true);
    EXPECT_EQ(Truck(0)->MaxCount(), 12);
    EXPECT_EQ(Truck(1)->MaxCount(), 12);
    EXPECT_NEAR(Truck(0)->grapeTr->transform().LocalPosition().y, 0.4f * 11 / 12, 1e-5f) << "the pile is shown anew";
    Office()->GetData(OfficeDataType::TruckCount)->LvUp(true);
    ASSERT_EQ(Ctrl()->viewList.size(), 3u) << "an office upgrade adds the view of a new truck";
    EXPECT_EQ(Truck(2)->MaxCount(), 12);
    // A truck added during play gets no place: it starts at the entrance on its first move.
    EXPECT_FLOAT_EQ(Truck(2)->curDis, 0.0f);
    while (capacity->Lv() < 30) capacity->LvUp(true);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Truck(i)->MaxCount(), 40) << i;
    Truck(1)->AddGrape(45, back);
    EXPECT_EQ(back, 5);
    Restart();
    EXPECT_EQ(Truck(0)->MaxCount(), 40);
}

TEST_F(TruckTest, RestartKeepsLoadsButStartsEveryTruckAgainOnTheLoadingPath) {
    StartWithOfficeLevel("TruckCount", 2);
    int back = 0;
    Truck(0)->AddGrape(7, back);
    Truck(1)->AddGrape(3, back);
    Truck(0)->NextState();
    Truck(0)->NextState();
    Truck(0)->NextState();
    ASSERT_EQ(Truck(0)->State(), TruckState::OutGrape);
    Step(200);
    Restart();
    EXPECT_EQ(Truck(0)->CurGrapeCount(), 7);
    EXPECT_EQ(Truck(1)->CurGrapeCount(), 3);
    EXPECT_EQ(Truck(0)->State(), TruckState::InGrape);
    EXPECT_NEAR(Truck(0)->curDis, 5.0f, 1e-4f);
    EXPECT_NEAR(Truck(1)->curDis, 2.4f, 1e-4f);
    EXPECT_TRUE(Truck(0)->grapeTr->ActiveSelf());
}

TEST_F(TruckTest, TapDoublesSpeedForASecondRestartedByEveryTapAndDoesNotStackWithTheBoost) {
    TruckView* truck = Truck(0);
    const float base = 0.5f * 1.05f;
    EXPECT_FLOAT_EQ(truck->speed, base);
    truck->ClickSpeedUp();
    EXPECT_FLOAT_EQ(truck->speed, 2 * base);
    EXPECT_TRUE(truck->trails->ActiveSelf());
    Advance(0.5);
    truck->ClickSpeedUp();
    Advance(0.9);
    EXPECT_FLOAT_EQ(truck->speed, 2 * base) << "the second tap restarted the second";
    Advance(0.2);
    EXPECT_FLOAT_EQ(truck->speed, base);
    EXPECT_FALSE(truck->trails->ActiveSelf());

    Office()->ADUpUse(ADUpType::TruckUp, true);
    EXPECT_FLOAT_EQ(truck->speed, 2 * base);
    truck->ClickSpeedUp();
    EXPECT_FLOAT_EQ(truck->speed, 2 * base);
    Advance(1.2);
    EXPECT_FLOAT_EQ(truck->speed, 2 * base) << "the truck boost still runs";
    EXPECT_TRUE(truck->trails->ActiveSelf());
    Office()->ADUpUse(ADUpType::TruckUp, false);
    EXPECT_FLOAT_EQ(truck->speed, base);
}

// Where one leg of the road runs straight into the next (out of the vineyard onto the road to
// the winery, back from the exit onto the loading path), the part of a frame's drive past the
// leg's end is kept: over one second a truck covers the same road at any frame rate.
TEST_F(TruckTest, ALegRunningIntoTheNextLosesNoDriveAtAnyFrameRate) {
    struct Case {
        const char* what;
        int nextStates;  // from the start state to the leg's own state
        TruckPathType path;
    };
    for (const Case c : {Case{"out onto the road", 3, TruckPathType::Loading},
                         Case{"back onto the loading path", 6, TruckPathType::Exit}}) {
        for (const int fps : {60, 20, 10, 7}) {
            Restart();
            TruckView* truck = Truck(0);
            for (int i = 0; i < c.nextStates; ++i) truck->NextState();
            truck->curDis = Ctrl()->GetSpline(c.path)->totalLength - 0.055f * truck->speed;
            const float road = Ctrl()->RoadDistance(truck);
            Step(fps, 1.0f / static_cast<float>(fps));
            float covered = Ctrl()->RoadDistance(truck) - road;
            if (covered < 0)
                for (TruckPathType p : {TruckPathType::Loading, TruckPathType::Transport, TruckPathType::Exit})
                    covered += Ctrl()->GetSpline(p)->totalLength;
            EXPECT_NEAR(covered, truck->speed, 1e-3f) << c.what << " at " << fps << " fps";
        }
    }
}

TEST_F(TruckTest, TapBoostDrivesTwiceAsFar) {
    TruckView* truck = Truck(0);
    truck->NextState();
    truck->NextState();
    truck->NextState();  // OutGrape at the end of the loading path
    Step();              // on to the transport path
    ASSERT_EQ(truck->State(), TruckState::Transport);
    const float start = truck->curDis;
    Step(30);
    const float plain = truck->curDis - start;
    truck->ClickSpeedUp();
    const float boosted0 = truck->curDis;
    Step(30);
    EXPECT_NEAR(truck->curDis - boosted0, 2 * plain, 1e-3f);
}

// Only the truck just ahead on the road holds a truck back; the loop wraps from the end of
// the exit path to the start of the loading path, and of two side by side the first goes.
TEST_F(TruckTest, TrucksQueueOnlyBehindTheTruckAheadOnTheRoad) {
    StartWithOfficeLevel("TruckCount", 2);
    const float exitLength = Ctrl()->GetSpline(TruckPathType::Exit)->totalLength;
    const float transportLength = Ctrl()->GetSpline(TruckPathType::Transport)->totalLength;
    struct Case {
        TruckState stateA;
        float disA;
        TruckState stateB;
        float disB;
        bool aBehindB, bBehindA;
    } const cases[] = {
        {TruckState::InGrape, 2.0f, TruckState::InGrape, 2.6f, true, false},
        {TruckState::Transport, 5.6f, TruckState::ToGrape, 11.4f, false, false},  // passing on the two lanes
        {TruckState::ToGrape, exitLength - 0.3f, TruckState::InGrape, 0.2f, true, false},
        {TruckState::Transport, transportLength - 0.4f, TruckState::Unloading, 0.0f, true, false},
        {TruckState::InGrape, 1.0f, TruckState::InGrape, 1.0f, false, true},
    };
    for (const Case& c : cases) {
        Restart();
        Place(Truck(0), c.stateA, c.disA);
        Place(Truck(1), c.stateB, c.disB);
        EXPECT_EQ(Ctrl()->IsQueuedBehind(Truck(0), Truck(1)), c.aBehindB) << c.disA << " / " << c.disB;
        EXPECT_EQ(Ctrl()->IsQueuedBehind(Truck(1), Truck(0)), c.bBehindA) << c.disA << " / " << c.disB;
    }
}

// A truck closing up on one that stands stops a truck's gap behind it, not somewhere inside
// the gap by however far its last frame took it: its queue stands alike at any frame rate.
// Sent on mid-frame (by its loaders or the crane), a truck drives from that moment.
TEST_F(TruckTest, AQueueStandsAndATruckSentOnDrivesAlikeAtAnyFrameRate) {
    const float transportLength = Ctrl()->GetSpline(TruckPathType::Transport)->totalLength;
    for (const int fps : {60, 20, 10, 7}) {
        StartWithOfficeLevel("TruckCount", 2);
        const float dt = 1.0f / static_cast<float>(fps);
        Place(Truck(0), TruckState::Unloading, 0.0f);
        Place(Truck(1), TruckState::Transport, transportLength - 6.0f);
        for (int i = 0; i < 30 * fps; ++i) Step(1, dt);
        EXPECT_NEAR(Ctrl()->RoadDistance(Truck(0)) - Ctrl()->RoadDistance(Truck(1)), TruckCtrl::KEEP_GAP, 1e-3f)
            << fps << " fps";

        // The crane sends the first on 0.6 of a frame before the frame's end.
        TruckView* sent = Truck(0);
        const float ago = 0.6f * dt;
        sent->DriveOn(ago);
        ASSERT_EQ(sent->State(), TruckState::ToGrape);
        Step(3, dt);
        EXPECT_NEAR(sent->curDis, (ago + 3 * dt) * sent->speed, 1e-4f) << fps << " fps";
    }
}

// The way to the winery and the way back never meet: away from the two places where one
// path runs into the next (the unloading spot, the start of the loading path), every point
// of the way back keeps a lane's width from the way out and from the loading path.
TEST_F(TruckTest, TheWayBackNeverMeetsTheWayOut) {
    const TruckSpline* loading = Ctrl()->GetSpline(TruckPathType::Loading);
    const TruckSpline* transport = Ctrl()->GetSpline(TruckPathType::Transport);
    const TruckSpline* exit = Ctrl()->GetSpline(TruckPathType::Exit);
    ASSERT_TRUE(loading && transport && exit);
    constexpr float STEP = 0.05f, JUNCTION = 1.5f, LANE = 0.9f;
    struct Case {
        const char* name;
        const TruckSpline* out;
        float outFrom, outTo;  // the stretch of the outward path compared
    } const cases[] = {
        {"transport", transport, JUNCTION, transport->totalLength - JUNCTION},
        {"loading", loading, JUNCTION, loading->totalLength},
    };
    for (const Case& c : cases) {
        float closest = 1e9f, at = 0;
        for (float d = JUNCTION; d <= exit->totalLength - JUNCTION; d += STEP) {
            const engine::Vec3 back = exit->spline->GetPositionAtDistance(d);
            for (float e = c.outFrom; e <= c.outTo; e += STEP) {
                const float gap = engine::Distance(back, c.out->spline->GetPositionAtDistance(e));
                if (gap < closest) {
                    closest = gap;
                    at = d;
                }
            }
        }
        EXPECT_GE(closest, LANE) << "the way back comes within " << closest << " of the " << c.name << " path, " << at
                                 << " along it";
    }
}

// Three trucks going round for five minutes: a truck on its way out and one on its way back
// never come closer than a truck's length (0.6; a truck is 0.33 wide), so their bodies never
// overlap: none drives through another, not even where they meet at the unloading spot.
TEST_F(TruckTest, TrucksGoingRoundNeverDriveThroughEachOther) {
    StartWithOfficeLevel("TruckCount", 3);
    LocalSave::SetInt("0_TruckData_TruckSpeed", 10);
    Restart();
    unloader->unloadTime = 1.0f;
    const auto outward = [](TruckState s) { return s == TruckState::OutGrape || s == TruckState::Transport; };
    float closest = 1e9f;
    int passes = 0;
    for (int frame = 0; frame < 5 * 60 * 60; ++frame) {
        Step();
        for (TruckView* a : Ctrl()->viewList)
            for (TruckView* b : Ctrl()->viewList) {
                if (!outward(a->State()) || b->State() != TruckState::ToGrape) continue;
                const float gap = engine::Distance(a->transform().Position(), b->transform().Position());
                closest = std::min(closest, gap);
                passes += gap < 1.5f;
            }
    }
    EXPECT_GT(passes, 0) << "the trucks never passed each other; the test saw nothing";
    EXPECT_GE(closest, 0.65f) << "a truck on its way out met one on its way back";
}

// Three fast trucks going round for five minutes from a restart: a truck following another
// on the same stretch of road (queueing at the vineyard and round the bends included) never
// comes closer than a truck's length (1.3) between its front and the other's back, that is
// 2.6 between centres.
TEST_F(TruckTest, TrucksFollowingEachOtherKeepATrucksLengthBetweenThem) {
    StartWithOfficeLevel("TruckCount", 3);
    LocalSave::SetInt("0_TruckData_TruckSpeed", 10);
    Restart();
    unloader->unloadTime = 1.0f;
    // The stretch of road a truck of a state stands on (the unloading spot is none).
    const auto stretch = [](TruckState s) {
        if (s == TruckState::Transport) return 1;
        if (s == TruckState::ToGrape) return 2;
        return s == TruckState::Unloading ? -1 : 0;
    };
    // Along the road (a truck and as much road again), and in space: where the way back
    // turns round on itself two trucks a long way apart on the road pass nearer, but never
    // closer than a truck's length (1.3) and a little.
    float closestOnRoad = 1e9f, closest = 1e9f;
    std::string where, whereOnRoad;
    int follows = 0;
    for (int frame = 0; frame < 5 * 60 * 60; ++frame) {
        Step();
        for (TruckView* a : Ctrl()->viewList)
            for (TruckView* b : Ctrl()->viewList) {
                // A truck still counting up to the loading path's start stands at its start.
                if (a == b || stretch(a->State()) < 0 || stretch(a->State()) != stretch(b->State()) || a->curDis <= 0 ||
                    b->curDis <= 0)
                    continue;
                const auto at = [&] {
                    return std::string(EnumName(a->State())) + " at " + std::to_string(a->curDis) + " and " +
                           std::string(EnumName(b->State())) + " at " + std::to_string(b->curDis);
                };
                const float gap = engine::Distance(a->transform().Position(), b->transform().Position());
                const float onRoad = std::abs(a->curDis - b->curDis);
                if (gap < closest) where = at(), closest = gap;
                if (onRoad < closestOnRoad) whereOnRoad = at(), closestOnRoad = onRoad;
                follows += gap < 4.0f;
            }
    }
    EXPECT_GT(follows, 0) << "no truck ever followed another; the test saw nothing";
    EXPECT_GE(closestOnRoad, 2.55f) << "two trucks on one stretch came within " << closestOnRoad
                                    << " of road: " << whereOnRoad;
    EXPECT_GE(closest, 1.4f) << "two trucks on one stretch came within " << closest << ": " << where;
}

}  // namespace
}  // namespace winery
