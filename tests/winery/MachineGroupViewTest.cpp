#include "winery/MachineGroupView.h"

#include <gtest/gtest.h>

#include <tuple>

#include "model/CurrencyMgr.h"
#include "engine/anim/Animator.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Graphic.h"
#include "rewards/AdManager.h"
#include "sdk/AdService.h"
#include "sdk/Analytics.h"
#include "vineyard/TruckView.h"
#include "winery/MachineGroupUI.h"
#include "winery/MachineView.h"
#include "winery/OfficeGroup.h"
#include "winery/TruckInfo.h"
#include "winery/UnloadGrapeView.h"
#include "winery/WineBarrelView.h"
#include "winery/WineryViewsWorld.h"

namespace winery {
namespace {

class MachineGroupViewTest : public test::WineryViewsWorld {};

TEST_F(MachineGroupViewTest, TheViewIsBuiltFromTheMachineTemplateAtLevelOne) {
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->machineList.size(), 3u);
    ASSERT_EQ(view->stationList.size(), 3u);
    EXPECT_EQ(view->lineList.size(), 3u);
    EXPECT_EQ(view->curMachine, view->machineList[0].get());
    EXPECT_TRUE(view->stationList[0]->go->ActiveSelf());
    EXPECT_FALSE(view->stationList[1]->go->ActiveSelf());
    // Stations 2 and 3 do not exist in the model yet: no label, no barrels.
    EXPECT_EQ(view->stationList[1]->stationInfo, nullptr);
    EXPECT_EQ(view->stationList[0]->txtNum->GetText(), "0/11");
    EXPECT_EQ(view->forkliftList.size(), 1u);
    EXPECT_EQ(train->carriageList.size(), 3u);
    // A second Init does not build a second view.
    MachineCtrl::Instance()->Init();
    EXPECT_EQ(MachineCtrl::Instance()->viewList.size(), 1u);
}

// The crane's four events: the load leaves the truck at Unload, enters the machine when
// the first grape item arrives, and the truck is sent on at EndUnload.
// The game closed at any moment of an unloading keeps every grape: what the truck still
// holds, the grapes in the air (saved as the machine's grapes on their way in) and the
// stock, with each barrel made counting half a grape.
TEST_F(MachineGroupViewTest, AGameClosedDuringTheUnloadingLosesNoGrape) {
    constexpr int LOAD = 7;
    int flying = 0;
    for (double at = 0; at <= 5.0; at += 0.25) {
        SCOPED_TRACE(at);
        engine::Storage::Current().DeleteAll();
        RestartViews();
        test::StandInTruck* truck = ParkTruck(LOAD);
        Send::SendMsg(SendType::CanUnloadGrape, {static_cast<engine::Component*>(truck)});
        Advance(at);
        // A real truck saves its load on every change: what it holds now is in the store.
        const int onTruck = truck->grapes;
        flying += onTruck == 0 && Machine()->UnloadGrapeCount() > 0;
        RestartViews();
        float barrels = 0;
        for (const auto& st : Machine()->stationList) barrels += static_cast<float>(st->CurWineCount());
        EXPECT_EQ(Machine()->UnloadGrapeCount(), 0);  // landed in the stock at the start
        EXPECT_FLOAT_EQ(static_cast<float>(onTruck) + Machine()->CurGrapeCount() + 0.5f * barrels,
                        static_cast<float>(LOAD));
    }
    EXPECT_GT(flying, 0) << "no moment fell while the grapes were in the air";
}

TEST_F(MachineGroupViewTest, TheCraneTakesTheWholeLoadAndTheStockRisesWithTheFirstGrapeItem) {
    test::StandInTruck* truck = ParkTruck(7);
    Send::SendMsg(SendType::CanUnloadGrape, {static_cast<engine::Component*>(truck)});
    ASSERT_TRUE(StepUntil([&] { return truck->grapes == 0; }, 2));
    EXPECT_FALSE(truck->boxShown);
    EXPECT_EQ(Machine()->UnloadGrapeCount(), 7);
    EXPECT_EQ(Machine()->CurGrapeCount(), 0.0f);

    ASSERT_TRUE(StepUntil([&] { return !view->grapeList.empty(); }, 2));
    ASSERT_TRUE(StepUntil([&] { return view->curGrapeCount > 0; }, 3));
    EXPECT_EQ(Machine()->CurGrapeCount(), 7.0f);
    EXPECT_EQ(Machine()->UnloadGrapeCount(), 0);
    EXPECT_GE(view->grapeList.size(), 1u);

    ASSERT_TRUE(StepUntil([&] { return truck->nextStates > 0; }, 3));
    EXPECT_EQ(truck->nextStates, 1);
    EXPECT_TRUE(truck->boxShown);
    EXPECT_EQ(view->TargetTruck(), nullptr);
    EXPECT_FALSE(view->spawnGrape);
    // Every item spawned before StopSpawn lands; the stock never counts the load twice.
    Step(180);
    for (const auto& g : view->grapeList) EXPECT_TRUE(g->canUse);
    EXPECT_LE(Machine()->CurGrapeCount(), 7.0f);
}

// A second truck announced while the first load waits for its first grape item keeps both.
TEST_F(MachineGroupViewTest, ASecondUnloadBeforeTheFirstGrapeArrivesLosesNoGrapes) {
    test::StandInTruck* first = ParkTruck(4);
    test::StandInTruck* second = ParkTruck(3);
    Send::SendMsg(SendType::CanUnloadGrape, {static_cast<engine::Component*>(first)});
    ASSERT_TRUE(StepUntil([&] { return first->grapes == 0; }, 2));
    Send::SendMsg(SendType::CanUnloadGrape, {static_cast<engine::Component*>(second)});
    ASSERT_TRUE(StepUntil([&] { return second->grapes == 0; }, 2));
    ASSERT_TRUE(StepUntil([&] { return view->curGrapeCount > 0; }, 5));
    EXPECT_EQ(Machine()->CurGrapeCount(), 7.0f);
}

TEST_F(MachineGroupViewTest, JuiceLevelFollowsTheStock) {
    Machine()->SetCurGrapeCount(2.5f);
    view->ShowGrape(false);
    Step(30);
    EXPECT_FLOAT_EQ(view->waterProgress, 0.5f);
    EXPECT_NEAR(view->waterParent->transform().LocalPosition().y, 0.4125f, 1e-4f);
    EXPECT_TRUE(view->dropletParent->ActiveSelf());
    EXPECT_NEAR(view->psDroplets.at(0)->startLifetime, 0.4f * 0.55f, 1e-5f);

    Machine()->SetCurGrapeCount(0);
    view->ShowGrape(false);
    Step(30);
    EXPECT_FLOAT_EQ(view->waterProgress, 0.0f);
    EXPECT_FALSE(view->dropletParent->ActiveSelf());
    EXPECT_FALSE(view->grapeWater->transform().GetChild(0)->gameObject()->ActiveSelf());
}

// A barrel made for station 0 runs its line for 6 s (3 s boosted) and then shows there.
TEST_F(MachineGroupViewTest, BarrelsTravelTheirStationsLine) {
    struct Case {
        bool boosted;
        double seconds;
    };
    for (const Case c : {Case{false, 6.0}, Case{true, 3.0}}) {
        SCOPED_TRACE(c.boosted);
        Machine()->machineSpeedUp = c.boosted;
        StationView* s = StationViewAt(0);
        s->inUse = true;  // keep the forklift away
        const int before = s->curCount;
        view->ProductWine(0);
        WineBarrelView* barrel = view->wineList.back().get();
        EXPECT_EQ(barrel->trails->ActiveSelf(), c.boosted);
        const engine::Vec3 start = barrel->go->transform().Position();
        EXPECT_LT(engine::Distance(start, view->GetWinePos(0, 0)), 1e-4f);
        Advance(c.seconds / 2);
        const engine::Vec3 mid = barrel->go->transform().Position();
        EXPECT_LT(engine::Distance(mid, view->GetWinePos(0, 0.5f)), 0.05f);
        EXPECT_EQ(s->curCount, before);
        Advance(c.seconds / 2 + 0.05);
        EXPECT_TRUE(barrel->canUse);
        EXPECT_EQ(s->curCount, before + 1);
        EXPECT_TRUE(s->barrelList.at(static_cast<std::size_t>(before))->ActiveSelf());
    }
    EXPECT_EQ(view->wineList.size(), 1u);  // the item is reused
}

TEST_F(MachineGroupViewTest, BreakdownTipsCountDownAndTheRepairButtonAsksForAFixMachineVideo) {
    MachineGroupUI* ui = view->m_UI;
    ASSERT_NE(ui, nullptr);
    Machine()->AddGrape(11);
    Step();
    EXPECT_TRUE(ui->destoryTip->ActiveSelf());
    EXPECT_TRUE(ui->tipModel->ActiveSelf());
    EXPECT_EQ(ui->txtDestoryTime->GetText(), "00:00:59");
    // The press works the stock below the limit: the countdown and its tip go away.
    Advance(9);
    EXPECT_FALSE(ui->destoryTip->ActiveSelf());
    EXPECT_FALSE(ui->tipModel->ActiveSelf());

    // Far more than the station takes: the countdown runs out.
    Machine()->AddGrape(30);
    Step();
    EXPECT_TRUE(ui->destoryTip->ActiveSelf());
    Advance(60);
    ASSERT_TRUE(Machine()->isDestory);
    // The camera move: the overflow tip stays and no repair tip shows for a second.
    Advance(0.5);
    EXPECT_TRUE(ui->destoryTip->ActiveSelf());
    EXPECT_FALSE(ui->fixTip->ActiveSelf());
    Advance(0.6);
    EXPECT_FALSE(ui->destoryTip->ActiveSelf());
    EXPECT_TRUE(view->curMachine->badModel->ActiveSelf());
    EXPECT_FALSE(view->curMachine->baseModel->ActiveSelf());
    Step();
    EXPECT_TRUE(ui->fixTip->ActiveSelf());
    EXPECT_EQ(ui->txtFixTime->GetText(), "00:00:28");
    int shown = 0;
    for (const auto& e : sdk::Analytics::Events())
        if (e.value("id", "") == "ad_FixMachine_BtnDisplay") ++shown;
    EXPECT_EQ(shown, 1);

    sdk::AdService::Initialize(sdk::AdMode::Instant);
    AdManager::Instance().Init();
    for (auto& cb : ui->btnFix->onClick) cb();
    EXPECT_EQ(AdManager::Instance().lastAdType, ADType::FixMachine);
    Step(3);
    EXPECT_FALSE(Machine()->isDestory);
    EXPECT_FALSE(ui->fixTip->ActiveSelf());
    EXPECT_TRUE(view->curMachine->baseModel->ActiveSelf());
}

TEST_F(MachineGroupViewTest, AGrantedRepairVideoFixesTheMachineOnce) {
    test::BusRecorder bus({SendType::FixMachine});
    Machine()->DestoryMachine();
    Advance(1.2);
    view->m_UI->SuccessAD();
    EXPECT_FALSE(Machine()->isDestory);
    EXPECT_FALSE(view->curMachine->badModel->ActiveSelf());
    EXPECT_FALSE(view->m_UI->fixTip->ActiveSelf());
    view->m_UI->SuccessAD();  // a late second reward
    EXPECT_EQ(bus.Of(SendType::FixMachine).size(), 1u);
}

TEST_F(MachineGroupViewTest, RemainingTimeShowsHoursMinutesAndSeconds) {
    struct Case {
        float elapsed, total;
        const char* text;
    };
    for (const Case c :
         {Case{0.3f, 60, "00:00:59"}, Case{0, 120, "00:02:00"}, Case{0, 90061, "25:01:01"}, Case{70, 60, "00:00:00"}})
        EXPECT_EQ(MachineGroupUI::RemainText(c.elapsed, c.total), c.text) << c.total;
}

// A truck of the road arriving at the winery: the crane empties it into the machine and
// sends it on its way back.
TEST_F(MachineGroupViewTest, ARoadTruckIsUnloadedAndSentBack) {
    MachineGroupView::truckOps = MachineGroupView::TruckViewOps();
    engine::GameObject* go = ObjectPool::Instance().Get("Truck", "Truck", false);
    ASSERT_NE(go, nullptr);
    auto* truck = go->GetComponent<TruckView>();
    ASSERT_NE(truck, nullptr);
    TruckInfo* info = Office()->infoList.at(0).get();
    truck->SetData(info);
    info->SetCurTruckGrapeCount(9);
    while (truck->State() != TruckState::Transport) truck->NextState();
    truck->NextState();  // arrives: CanUnloadGrape
    ASSERT_EQ(truck->State(), TruckState::Unloading);
    EXPECT_EQ(view->TargetTruck(), truck);
    ASSERT_TRUE(StepUntil([&] { return truck->State() != TruckState::Unloading; }, 5));
    EXPECT_EQ(truck->State(), TruckState::ToGrape);
    EXPECT_EQ(info->CurTruckGrapeCount(), 0);
    EXPECT_EQ(Machine()->CurGrapeCount(), 9.0f);
    ASSERT_NE(truck->truckBox, nullptr);
    EXPECT_TRUE(truck->truckBox->ActiveSelf());
}

// Each stage of an unloading starts at the moment the one before it ended, mid-frame or not:
// the crane starts when the truck arrives, the grapes fly on its beat, the press starts when
// they land and its barrel sets out when pressed. At any frame rate the grapes land, the
// truck is sent on and the first barrel reaches its station at the same moments.
TEST_F(MachineGroupViewTest, AnUnloadingTakesTheSameTimeAtAnyFrameRate) {
    double landedAt60 = 0, sentAt60 = 0, barrelAt60 = 0;
    for (const int fps : {60, 20, 10, 7}) {
        TearDown();
        SetUp();
        const float dt = 1.0f / static_cast<float>(fps);
        test::StandInTruck* truck = ParkTruck(7);
        Step(1, dt);
        Send::SendMsg(SendType::CanUnloadGrape, {static_cast<engine::Component*>(truck), 0.0f});
        double played = 0, landed = -1, sent = -1, barrel = -1;
        while ((landed < 0 || sent < 0 || barrel < 0) && played < 30) {
            Step(1, dt);
            played += dt;
            if (landed < 0 && Machine()->CurGrapeCount() > 0) landed = played;
            if (sent < 0 && truck->nextStates > 0) sent = played;
            if (barrel < 0 && Station(0)->CurWineCount() > 0) barrel = played;
        }
        ASSERT_GT(barrel, 0) << fps << " fps";
        // The truck is sent on with the moment the crane finished, inside that frame.
        EXPECT_GE(truck->sentAgo, 0.0f) << fps << " fps";
        EXPECT_LT(truck->sentAgo, dt) << fps << " fps";
        if (fps == 60) {
            landedAt60 = landed;
            sentAt60 = sent;
            barrelAt60 = barrel;
        }
        // Each is seen on the first frame at or after its moment, never before it: within one
        // frame of each rate after the moment 60 fps sees (itself up to 1/60 s late).
        for (const auto& [what, at, at60] :
             {std::tuple{"landed", landed, landedAt60}, std::tuple{"sent on", sent, sentAt60},
              std::tuple{"first barrel", barrel, barrelAt60}}) {
            EXPECT_GE(at, at60 - 1.0 / 60 - 1e-4) << what << " at " << fps << " fps";
            EXPECT_LE(at, at60 + dt + 1e-4) << what << " at " << fps << " fps";
        }
    }
}

}  // namespace
}  // namespace winery
