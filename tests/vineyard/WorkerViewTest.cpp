/*
 * Plays the vineyard frame by frame and checks its workers: walking to vines, picking, filling a
 * basket, queueing for a truck, tap boosts, tutorial freezes and what survives a restart. The
 * tests read live objects through the fixture and step until a state or a basket count appears,
 * with a time limit on each wait. Stored values have to be written before a restart, because the
 * workers are rebuilt from the store. A restart also replaces the scene and the singletons, so
 * worker pointers are fetched again afterwards.
 */
#include "vineyard/WorkerView.h"

#include <gtest/gtest.h>

#include <set>

#include "core/LocalSave.h"
#include "core/Send.h"
#include "core/ToolMgr.h"
#include "core/Util.h"
#include "engine/anim/Animator.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/widgets/Graphic.h"
#include "progression/TutorialMgr.h"
#include "vineyard/VineyardWorld.h"

namespace winery {
namespace {

class WorkerViewTest : public test::VineyardWorld {
protected:
    // The state is tested before the first step, so a worker already in `s` passes without time
    // moving. States are seen only between frames, and the result is false when the time runs out.
    bool WaitFor(int worker, WorkerState s, double seconds = 60) {
        return StepUntil([&] { return Worker(worker)->State() == s; }, seconds);
    }
};

TEST_F(WorkerViewTest, SpeedsAndWorkRateFollowTheSpeedStat) {
    WorkerView* w = Worker(0);
    EXPECT_FLOAT_EQ(w->speedProfit, 1.05f);
    EXPECT_FLOAT_EQ(w->baseSpeed, 1.05f * 0.125f);
    EXPECT_FLOAT_EQ(w->runSpeed, 1.05f * 0.25f);
    ASSERT_TRUE(WaitFor(0, WorkerState::ToGrape));
    // Outside the tutorial a worker heads for its vine at runSpeed, not at baseSpeed.
    EXPECT_FLOAT_EQ(w->gameObject()->GetComponent<engine::NavAgent>()->speed, w->runSpeed);
    // One pick lasts 8 / 1.05 seconds of game time.
    ASSERT_TRUE(WaitFor(0, WorkerState::Gather));
    // 8 / 1.05 is about 7.62 s. The failed wait uses up its whole 7.5 s, and the next wait adds
    // 0.2 s, so the end of the pick must fall between 7.5 and 7.7 s.
    EXPECT_FALSE(StepUntil([&] { return w->State() != WorkerState::Gather; }, 7.5));
    EXPECT_TRUE(StepUntil([&] { return w->State() != WorkerState::Gather; }, 0.2));
}

TEST_F(WorkerViewTest, BasketsClampToTheirCapacity) {
    struct Case {
        int capacityLv;
        std::vector<int> afterPicks;
    };
    // Capacity is the level plus 3, and a pick adds 5 grapes cut off at the capacity. Level 1
    // holds 4, so one pick gives 4; level 3 holds 6 and goes 5, 6; level 7 holds 10 and goes 5,
    // 10.
    for (const Case& c : std::vector<Case>{{1, {4}}, {3, {5, 6}}, {7, {5, 10}}}) {
        LocalSave::SetInt("0_GrapeData_WorkerCapacity", c.capacityLv);
        // Empties the saved basket, since the case before left it full in the same store.
        LocalSave::SetInt("0_0_CurWorkerGrape", 0);
        Restart(0);
        WorkerView* w = Worker(0);
        EXPECT_EQ(w->maxGrapeCount, c.capacityLv + 3);
        for (const int expected : c.afterPicks) {
            const int before = w->CurWorkerGrapeCount();
            ASSERT_TRUE(StepUntil([&] { return w->CurWorkerGrapeCount() != before; }, 60)) << c.capacityLv;
            EXPECT_EQ(w->CurWorkerGrapeCount(), expected) << c.capacityLv;
        }
        EXPECT_TRUE(w->IsFull());
        ASSERT_TRUE(WaitFor(0, WorkerState::ToSpawn, 5));
    }
}

TEST_F(WorkerViewTest, TheBasketShowsHowFullItIs) {
    WorkerView* w = Worker(0);
    EXPECT_FALSE(w->grapeTr->ActiveSelf());
    EXPECT_FALSE(w->m_slider->ActiveSelf());
    ASSERT_TRUE(WaitFor(0, WorkerState::Gather));
    // While picking, the fill image shows the progress of the work; once the basket is full, the
    // checks below expect it at 1 and in the full colour.
    ASSERT_TRUE(StepUntil([&] { return w->imgFill->fillAmount > 0.5f && w->State() == WorkerState::Gather; }, 10));
    EXPECT_TRUE(w->m_slider->ActiveSelf());  // the work bar shows while picking
    ASSERT_TRUE(StepUntil([&] { return w->CurWorkerGrapeCount() == 4; }, 10));
    EXPECT_TRUE(w->grapeTr->ActiveSelf());
    EXPECT_FLOAT_EQ(w->grapeTr->transform().LocalPosition().y, w->grapeMaxFullY);
    EXPECT_FLOAT_EQ(w->imgFill->fillAmount, 1);
    EXPECT_EQ(ToolMgr::ColorToHex(w->imgFill->color), "FF8900");
}

TEST_F(WorkerViewTest, StoredBasketsComeBackOnRestart) {
    struct Case {
        int stored;
        int read;
        WorkerState afterFirstDecision;
    };
    for (const Case& c :
         // A basket holds no more than its capacity (4): more comes from a damaged save.
         std::vector<Case>{{2, 2, WorkerState::ToGrape}, {-3, 0, WorkerState::ToGrape}, {9, 4, WorkerState::ToSpawn}}) {
        // The key holds the field index, then the worker index: this is worker 1 of field 0.
        LocalSave::SetInt("0_1_CurWorkerGrape", c.stored);
        Restart(0);
        EXPECT_EQ(Worker(1)->CurWorkerGrapeCount(), c.read) << c.stored;
        // Long enough for the pause before a worker's first decision to end.
        Advance(1.6);
        EXPECT_EQ(Worker(1)->State(), c.afterFirstDecision) << c.stored;
    }
}

TEST_F(WorkerViewTest, AFullWorkerWithoutAFreeSlotWaitsIdleAndRetries) {
    LocalSave::SetInt("0_0_CurWorkerGrape", 4);
    Restart(0);
    auto& slots = Field()->workerQueueList;
    // Worker 2 is entered in each slot, so worker 0 finds none free although its basket is full.
    for (auto& s : slots) s->SetQueue(Worker(2));
    Advance(4);
    EXPECT_EQ(Worker(0)->State(), WorkerState::Idle);
    slots[2]->Clear();
    // Nothing tells the worker that the slot is free; it must find out by its own retry, within
    // 1.6 s.
    ASSERT_TRUE(WaitFor(0, WorkerState::ToSpawn, 1.6));
    // The link runs both ways: the worker knows its slot and the slot knows its worker.
    EXPECT_EQ(Worker(0)->curQueue, slots[2].get());
    EXPECT_EQ(slots[2]->worker, Worker(0));
    ASSERT_TRUE(WaitFor(0, WorkerState::WaitTruck, 30));
}

TEST_F(WorkerViewTest, WithoutTrucksAWaitingWorkerStaysInItsSlot) {
    WorkerView* w = Worker(0);
    EXPECT_FALSE(w->CheckLoadTruck());  // empty basket
    ASSERT_TRUE(WaitFor(0, WorkerState::WaitTruck, 90));
    EXPECT_FALSE(w->CheckLoadTruck());
    // The message invites waiting workers to load, but this fixture sets up no truck, so the
    // worker must keep its place.
    Send::SendMsg(SendType::CanLoadGrape);
    Advance(3);
    EXPECT_EQ(w->State(), WorkerState::WaitTruck);
    EXPECT_EQ(w->targetTruck, nullptr);
}

TEST_F(WorkerViewTest, TapsDoubleTheSpeedOnceAndTheBoostEndsASecondAfterTheLastTap) {
    WorkerView* w = Worker(0);
    for (int tap = 0; tap < 3; ++tap) {
        w->ClickSpeedUp();
        EXPECT_FLOAT_EQ(w->speedProfit, 2.1f) << tap;
        EXPECT_FLOAT_EQ(w->runSpeed, 2.1f * 0.25f);
        EXPECT_TRUE(w->trails->ActiveSelf());
        Advance(0.4);
    }
    // Last tap 0.4 s ago: boosted until 1 s after it.
    Advance(0.5);
    // Taps fall at 0, 0.4 and 0.8 s, and this check comes at 1.7 s. A boost counted from the first
    // tap would be over by now; counted from the last, it ends at 1.8 s, before the next check at
    // 1.85 s.
    EXPECT_TRUE(w->clickSpeedUp);
    Advance(0.15);
    EXPECT_FALSE(w->clickSpeedUp);
    EXPECT_FLOAT_EQ(w->speedProfit, 1.05f);
    EXPECT_FALSE(w->trails->ActiveSelf());
}

TEST_F(WorkerViewTest, FreezingTutorialStepsStopTheWorkersButNotTheirWalkToASlot) {
    struct Case {
        BaseTutorialState step;
        bool frozen;
    };
    const std::vector<Case> cases = {
        {BaseTutorialState::None, false},          {BaseTutorialState::WorkerGather, false},
        {BaseTutorialState::LoadingTruck, false},  {BaseTutorialState::Welcome, true},
        {BaseTutorialState::UpgradeGrape, true},   {BaseTutorialState::WorkerDesc, true},
        {BaseTutorialState::UpgradeMachine, true}, {BaseTutorialState::UpgradeOffice, true},
    };
    for (const Case& c : cases) {
        Restart(0);
        // Set after the restart, because booting puts the step back to None.
        TutorialMgr::baseTutorialState = c.step;
        WorkerView* w = Worker(0);
        w->ClickSpeedUp();
        Advance(1.6);
        EXPECT_EQ(w->State(), c.frozen ? WorkerState::Idle : WorkerState::ToGrape) << EnumName(c.step);
        // The boost's own timer stands still too: after 1.6 s it has run out for a free worker but
        // still holds for a frozen one.
        EXPECT_EQ(w->clickSpeedUp, c.frozen) << EnumName(c.step);
        EXPECT_EQ(w->curTime, 0.0f) << EnumName(c.step);
    }
    // A worker on its way to a slot still arrives and turns to wait.
    Restart(0);
    ASSERT_TRUE(WaitFor(0, WorkerState::ToSpawn, 60));
    TutorialMgr::baseTutorialState = BaseTutorialState::UpgradeGrape;
    EXPECT_TRUE(WaitFor(0, WorkerState::WaitTruck, 40));
    // While frozen, a picker's work timer does not move.
    LocalSave::SetInt("0_1_CurWorkerGrape", 0);
    // With its saved basket emptied, worker 1 goes picking again instead of carrying a full load
    // to a slot.
    Restart(0);
    WorkerView* picker = Worker(1);
    ASSERT_TRUE(WaitFor(1, WorkerState::Gather));
    Advance(1);
    TutorialMgr::baseTutorialState = BaseTutorialState::WorkerDesc;
    const float held = picker->curTime;
    Advance(3);
    EXPECT_EQ(picker->curTime, held);
    EXPECT_EQ(picker->State(), WorkerState::Gather);
}

TEST_F(WorkerViewTest, AVineIsCountedForItsGroupOnlyWhileAWorkerIsOnIt) {
    GrapeGroup& first = *Field()->groupList[0];
    ASSERT_TRUE(WaitFor(0, WorkerState::ToGrape));
    Step();
    // Worker 0 is still walking here, so a vine counts from the walk towards it, not from the
    // start of the pick.
    EXPECT_EQ(first.curWorkerCount, 3);
    ASSERT_TRUE(StepUntil([&] { return Worker(0)->CurWorkerGrapeCount() > 0; }, 30));
    Step(5);
    EXPECT_LT(first.curWorkerCount, 3);
    ASSERT_TRUE(StepUntil([&] { return first.curWorkerCount == 0; }, 10));
}

TEST_F(WorkerViewTest, DuringTheBaseTutorialWorkersStartAsideWalkToVinesAndSaveNoBasket) {
    engine::Scene::ResetActive();
    ResetAllStatics();
    // Set between the reset and Boot, so that the field is built with the tutorial running. Boot
    // ends by putting baseTutorialState back to None, but CurTutorial stays, and the checks below
    // still see tutorial behaviour.
    TutorialMgr::CurTutorial = TutorialType::BaseTutorial;
    TutorialMgr::baseTutorialState = BaseTutorialState::WorkerGather;
    Boot();
    WorkerView* w = Worker(0);
    // The worker starts 4 units along x from the first slot, while its spawnPos is the slot
    // itself.
    EXPECT_EQ(w->transform().Position(), Field()->workerQueueList[0]->pos + engine::Vec3(4, 0, 0));
    EXPECT_EQ(w->spawnPos, Field()->workerQueueList[0]->pos);
    ASSERT_TRUE(WaitFor(0, WorkerState::ToGrape, 2));
    const auto* agent = w->gameObject()->GetComponent<engine::NavAgent>();
    const auto* anim = Util::GetChildControl<engine::Animator>(w, "T-Pose");
    EXPECT_FLOAT_EQ(agent->speed, w->baseSpeed);
    EXPECT_TRUE(anim->GetBool("Walk"));
    w->ClickSpeedUp();
    EXPECT_FLOAT_EQ(agent->speed, w->runSpeed);
    EXPECT_TRUE(anim->GetBool("Run"));
    EXPECT_FALSE(anim->GetBool("Walk"));
    ASSERT_TRUE(StepUntil([&] { return w->CurWorkerGrapeCount() == 4; }, 60));
    // The basket reached 4, yet no key was written for it.
    EXPECT_FALSE(LocalSave::HasKey("0_0_CurWorkerGrape"));
}

TEST_F(WorkerViewTest, EveryWorkerTemplateHasThePartsAWorkerUsesAndItsOwnLook) {
    std::set<std::string> looks;
    for (int m = 1; m <= 3; ++m) {
        engine::GameObject* go = ObjectPool::Instance().Get("Worker", Format("Worker_{0}", m), false);
        ASSERT_NE(go, nullptr) << m;
        EXPECT_NE(go->GetComponent<engine::NavAgent>(), nullptr) << m;
        EXPECT_NE(go->GetComponent<engine::BoxCollider>(), nullptr) << m;
        EXPECT_EQ(go->Tag(), "Worker");
        EXPECT_EQ(go->Layer(), 8);  // "Ray", the layer taps are cast against
        EXPECT_NE(Util::GetChildControl<engine::Animator>(go, "T-Pose"), nullptr) << m;
        EXPECT_NE(Util::GetChildControl<engine::Image>(go, "Worker_slider/Canvas/imgFill"), nullptr) << m;
        EXPECT_NE(Util::GetChildControl<engine::ParticleSystem>(
                      go, "T-Pose/mixamorig:Hips/mixamorig:Spine/Worker_box/Effect_M3_Grape"),
                  nullptr)
            << m;
        EXPECT_NE(
            Util::GetChildControl<engine::GameObject>(go, "T-Pose/mixamorig:Hips/mixamorig:Spine/Worker_box/Grape"),
            nullptr)
            << m;
        EXPECT_NE(Util::GetChildControl<engine::GameObject>(go, "Trails"), nullptr) << m;
        const auto* torso =
            Util::GetChildControl<engine::MeshRenderer>(go, "T-Pose/mixamorig:Hips/mixamorig:Spine/Torso");
        ASSERT_NE(torso, nullptr) << m;
        // Equal colours collapse in the set, so three entries at the end prove that the three
        // templates all differ.
        looks.insert(ToolMgr::ColorToHex(torso->color));
    }
    EXPECT_EQ(looks.size(), 3u);
}

// A pause, a walk or a pick that ends mid-frame hands the rest of the frame to what follows,
// so a worker fills its basket in the same play time at any frame rate.
TEST_F(WorkerViewTest, AWorkerKeepsItsPaceAtAnyFrameRate) {
    double atSixty = 0;
    // 60 fps has to come first, as its time is the reference for the others.
    for (const int fps : {60, 20, 10, 7}) {
        // The framework has already called SetUp and will call TearDown at the end, so each round
        // closes the old world before it opens a new one.
        TearDown();
        SetUp();
        WorkerView* w = Worker(0);
        const float dt = 1.0f / static_cast<float>(fps);
        const double played = PlayUntil([&] { return w->IsFull(); }, dt, 120);
        // Tells a full basket from a run that merely reached the 120 s limit.
        ASSERT_TRUE(w->IsFull()) << fps << " fps";
        if (fps == 60) atSixty = played;
        // The basket is seen full on the first frame after the moment: one frame of each rate.
        EXPECT_NEAR(played, atSixty, dt + 1.0 / 60) << fps << " fps";
    }
}

}  // namespace
}  // namespace winery
