/*
 * Runs the start-up chain together: adding the Launch component applies the process settings and
 * provides the host for routines, and stepping frames then moves the game state to Loading. Other
 * tests drive single links of that chain, namely state switches, duplicate component singletons
 * and a scene load that reports its progress by message. Work spread over frames advances with
 * Step, so the place of each step among the assertions matters.
 */
#include <gtest/gtest.h>

#include "core/CoDelegator.h"
#include "core/GameStateMgr.h"
#include "app/Launch.h"
#include "core/LoadSceneMgr.h"
#include "core/Send.h"
#include "engine/platform/ProcessSettings.h"
#include "engine/scene/SceneManager.h"
#include "support/WorldTest.h"

namespace winery {
namespace {

class SpineTest : public test::WorldTest {
protected:
    // Launch does its first work as the component is added, so its logs and settings can be read
    // without a Step.
    Launch* Boot() {
        auto* go = engine::GameObject::Create("Launch");
        return go->AddComponent<Launch>();
    }
};

TEST_F(SpineTest, LaunchFixesProcessSettingsAndHostsTheRoutines) {
    Launch* launch = Boot();
    EXPECT_EQ(Logs().Texts(engine::LogLevel::Info),
              (std::vector<std::string>{" Launch Awake Begin......", " TarvFrameWork Version:0.1.5"}));
    EXPECT_EQ(engine::ProcessSettings::vSyncCount, 0);
    EXPECT_TRUE(engine::ProcessSettings::screenNeverSleeps);
    EXPECT_TRUE(launch->gameObject()->KeepOnLoad());
    // With Launch present the routine host sits on the launch object. Read without it, the
    // singleton creates an object named "CoDelegator" for itself.
    EXPECT_EQ(CoDelegator::Instance()->gameObject(), launch->gameObject());
    EXPECT_EQ(Launch::Instance(), launch);
}

TEST_F(SpineTest, StartUpGoesToLoadingOnTheFirstFrameAndFinishesLater) {
    Launch* launch = Boot();
    EXPECT_EQ(GameStateMgr::Instance().curState, GameState::None);
    Step();
    EXPECT_EQ(GameStateMgr::Instance().curState, GameState::Loading);
    Step(10);
    EXPECT_TRUE(launch->init);
    EXPECT_EQ(GameStateMgr::Instance().curState, GameState::Loading) << "only the loading screen moves on";
}

TEST_F(SpineTest, SwitchingStatesLogsRepeatsAndUnknownValues) {
    GameStateMgr& gs = GameStateMgr::Instance();
    gs.SwitchState(GameState::Loading);
    gs.SwitchState(GameState::Loading);
    EXPECT_EQ(Logs().Count("The Same State, Please Check Code"), 1u);
    // A repeated switch is logged but still overwrites the previous state, which is why this is
    // Loading and not None.
    EXPECT_EQ(gs.PreState(), GameState::Loading);
    gs.SwitchState(GameState::GameOver);
    gs.SwitchState(static_cast<GameState>(9));
    EXPECT_TRUE(Logs().Contains("Undefined:GameOver"));
    EXPECT_TRUE(Logs().Contains("Undefined:9"));
    // A value without a name is logged by its number and adopted all the same.
    EXPECT_EQ(gs.curState, static_cast<GameState>(9));
}

TEST_F(SpineTest, ASecondComponentSingletonRemovesItself) {
    CoDelegator* first = CoDelegator::Instance();
    EXPECT_EQ(first->gameObject()->Name(), "CoDelegator");
    // A weak reference can be tested after the object is destroyed, where a raw pointer would
    // dangle.
    engine::WeakRef<engine::GameObject> extra = engine::GameObject::Create("Extra");
    extra->AddComponent<CoDelegator>();
    EXPECT_TRUE(Logs().Contains("has instance destory CoDelegator"));
    Step();
    EXPECT_FALSE(extra) << "the duplicate goes with its whole object";
    EXPECT_EQ(CoDelegator::Instance(), first);

    // Once its object is gone, the next read finds or makes a fresh one.
    engine::GameObject::Destroy(first->gameObject());
    Step();
    CoDelegator* fresh = CoDelegator::Instance();
    EXPECT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->IsAlive());
}

TEST_F(SpineTest, PlainSingletonsAreMadeOnce) { EXPECT_EQ(&GameStateMgr::Instance(), &GameStateMgr::Instance()); }

TEST_F(SpineTest, ASteppedSceneLoadReportsProgressUntilDone) {
    Boot();
    int built = 0;
    engine::SceneManager::RegisterScene("Other", [&] { ++built; });
    std::vector<float> progress;
    Send::RegisterMsg(SendType::LoadingProgress,
                      BroadcastCallBack(this, "progress", [&](Payload& p) { progress.push_back(p.at(0).As<float>()); }));
    LoadSceneMgr::Instance().LoadScene("Other", GameState::Main, false);
    EXPECT_EQ(GameStateMgr::Instance().curState, GameState::Loading);
    Step(6);
    EXPECT_EQ(built, 1);
    EXPECT_EQ(GameStateMgr::Instance().curState, GameState::Main);
    ASSERT_FALSE(progress.empty());
    // The end of the load shows in the switch to Main and not in a progress value of 1.
    for (float p : progress) EXPECT_LT(p, 1.0f);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    // The launch object survives the scene change.
    EXPECT_NE(engine::Scene::Active().Find("Launch"), nullptr);
}

}  // namespace
}  // namespace winery
