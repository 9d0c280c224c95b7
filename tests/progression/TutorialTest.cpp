// The base tutorial inside the booted game: whether a launch runs it, that only the current
// step's trigger moves it on, what the guide window offers and lets through in each step,
// where closing each hint leads, and the hold-to-speed-up button.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Runner.h"
#include "app/Session.h"
#include "core/Send.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/time/Time.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/UIRect.h"
#include "engine/widgets/UIRoot.h"
#include "progression/GuideWindow.h"
#include "progression/TutorialMgr.h"
#include "sdk/Analytics.h"
#include "support/WorldTest.h"
#include "ui/WindowMgr.h"
#include "vineyard/GrapeMgr.h"
#include "vineyard/TruckView.h"
#include "vineyard/WorkerView.h"
#include "winery/ForkliftView.h"

namespace winery {
namespace {

using nlohmann::json;

struct StoredInt {
    const char* key;
    int value;
};

class TutorialWorld : public test::WorldTest {
protected:
    // Boots the game on a memory store holding `ints` (and `gold` as the cash text) and
    // runs until play has started.
    void Boot(const std::vector<StoredInt>& ints = {}, const char* gold = nullptr) {
        app::Options o;
        o.headless = true;
        o.store = ":memory:";
        o.logLevel = "off";
        o.clock = test::TEST_CLOCK_START;
        session = std::make_unique<app::Session>(o, WINERY_EXE);
        runner = std::make_unique<app::Runner>(*session);
        for (const StoredInt& s : ints) engine::Storage::Current().SetInt(s.key, s.value);
        if (gold) engine::Storage::Current().SetString("Gold", gold);
        Do({{"cmd", "advance"}, {"seconds", 4}});
    }
    json Do(const json& cmd) {
        json a = runner->Handle(cmd);
        EXPECT_TRUE(a.value("ok", false)) << cmd.dump() << " -> " << a.dump();
        return a;
    }
    json Tutorial() { return runner->Handle({{"cmd", "state"}})["tutorial"]; }
    void TapScreen() { Do({{"cmd", "tap"}, {"x", 270}, {"y", 480}}); }
    static int Stored(const char* key) { return engine::Storage::Current().GetInt(key, -1); }
    static std::vector<std::string> StepEvents() {
        std::vector<std::string> out;
        for (const json& e : sdk::Analytics::Events()) {
            const std::string id = e.value("id", "");
            if (id.rfind("Tutorial_", 0) == 0) out.push_back(id);
        }
        return out;
    }
    static bool GuideOpen() { return WindowMgr::Instance().IsOpen("GuideWindow"); }
    // Puts the running tutorial at `step` as its own advance would (camera, actors, guide).
    static void EnterStep(BaseTutorialState step) {
        TutorialMgr::baseTutorialState = step;
        Send::SendMsg(SendType::BaseTutorialStateChange);
        TutorialMgr::Instance().CheckState();
    }

    std::unique_ptr<app::Session> session;
    std::unique_ptr<app::Runner> runner;
};

struct LaunchCase {
    const char* name;
    std::vector<StoredInt> stored;
    const char* gold;
    int id;
    int gameCount;
    const char* window;
    float timeScale;
    BaseTutorialState step;
};
// Test logs name a case, not its bytes.
void PrintTo(const LaunchCase& c, std::ostream* os) { *os << c.name; }

class TutorialLaunchTest : public TutorialWorld, public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(TutorialLaunchTest, RunsOnlyOnAFirstLaunchWithoutCash) {
    const LaunchCase& c = GetParam();
    Boot(c.stored, c.gold);
    EXPECT_EQ(TutorialMgr::Instance().TutorialID(), c.id);
    EXPECT_EQ(Stored("GameCount"), c.gameCount);
    EXPECT_EQ(WindowMgr::Instance().openList, std::vector<std::string>{c.window});
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), c.timeScale);
    EXPECT_EQ(TutorialMgr::baseTutorialState, c.step);
    EXPECT_EQ(TutorialMgr::InBaseTutorial(), c.id == 1);
    // A skip is saved at once, so that a crash right after start-up does not bring it back.
    if (c.id == 2) {
        EXPECT_EQ(Stored("TutorialID"), 2);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Launches, TutorialLaunchTest,
    ::testing::Values(
        LaunchCase{"FreshInstall", {}, nullptr, 1, 1, "GuideWindow", 1.5f, BaseTutorialState::Welcome},
        LaunchCase{
            "QuitDuringTheTutorial", {{"GameCount", 1}}, nullptr, 2, 2, "BattleWindow", 1.0f, BaseTutorialState::None},
        LaunchCase{"FirstLaunchWithCash", {}, "5", 2, 1, "BattleWindow", 1.0f, BaseTutorialState::None},
        LaunchCase{"TutorialDone",
                   {{"TutorialID", 2}, {"GameCount", 7}},
                   nullptr,
                   2,
                   8,
                   "BattleWindow",
                   1.0f,
                   BaseTutorialState::None}),
    [](const auto& info) { return std::string(info.param.name); });

// Every producer reports its event whenever it happens; only the current step's counts.
TEST_F(TutorialWorld, TriggersOfOtherStepsChangeNothingAndSendNoEvent) {
    struct Case {
        bool tutorialDone;
        BaseTutorialState current;
    };
    for (const Case c : {Case{false, BaseTutorialState::Welcome}, Case{false, BaseTutorialState::WorkerGather},
                         Case{false, BaseTutorialState::WorkerDesc}, Case{false, BaseTutorialState::UpgradeOffice},
                         Case{true, BaseTutorialState::None}}) {
        SCOPED_TRACE(EnumName(c.current));
        Boot(c.tutorialDone ? std::vector<StoredInt>{{"TutorialID", 2}} : std::vector<StoredInt>{});
        if (!c.tutorialDone) EnterStep(c.current);
        const auto before = StepEvents();
        for (int s = 0; s <= static_cast<int>(BaseTutorialState::UpgradeOffice); ++s) {
            const auto trigger = static_cast<BaseTutorialState>(s);
            if (trigger == c.current && !c.tutorialDone) continue;
            TutorialMgr::NextBaseTutorial(trigger);
            EXPECT_EQ(TutorialMgr::baseTutorialState, c.current) << "after " << EnumName(trigger);
        }
        EXPECT_EQ(StepEvents(), before);
        runner.reset();
        session.reset();
        test::ResetWorld();
    }
}

// What the guide shows in a step without a hint on screen, and what a tap on it does.
TEST_F(TutorialWorld, EachStepOffersTheButtonOrTheFingerAndLetsTapsThroughOnlyWithTheFinger) {
    Boot();
    TapScreen();  // closes the welcome hint
    int passedTaps = 0;
    Send::RegisterMsg(SendType::CtrlUp, BroadcastCallBack(this, "count", [&](Payload&) { ++passedTaps; }));
    struct Case {
        BaseTutorialState step;
        bool button;
        bool finger;
    };
    // The finger's step comes last: its tap goes through to the scene and may open a window.
    for (const Case c :
         {Case{BaseTutorialState::WorkerGather, true, false}, Case{BaseTutorialState::WorkerDesc, false, false},
          Case{BaseTutorialState::LoadingTruck, false, false}, Case{BaseTutorialState::TruckTransport, true, false},
          Case{BaseTutorialState::TruckUnload, false, false}, Case{BaseTutorialState::Product, false, false},
          Case{BaseTutorialState::Forklift, true, false}, Case{BaseTutorialState::UpgradeGrape, false, true}}) {
        SCOPED_TRACE(EnumName(c.step));
        EnterStep(c.step);
        const json t = Tutorial();
        EXPECT_EQ(t["hint"], -1);
        EXPECT_EQ(t["speedButton"], c.button);
        EXPECT_EQ(t["finger"], c.finger);
        passedTaps = 0;
        // Beside the button, so that the tap lands on the full-screen catcher.
        Do({{"cmd", "tap"}, {"x", 270}, {"y", 700}});
        EXPECT_EQ(passedTaps, c.finger ? 1 : 0);
        EXPECT_EQ(TutorialMgr::baseTutorialState, c.step) << "a tap without a hint moves no step on";
    }
}

// The finger's "Tap here" label in each upgrade step covers none of the scene's labels (a
// station's count, a bar, a tip) and not the hint on screen, over a few bobs of the finger;
// and when a plate stands just where the label hangs below the finger, the label moves aside.
TEST_F(TutorialWorld, TheFingersLabelStandsClearOfTheScenesLabels) {
    Boot();
    TapScreen();  // closes the welcome hint
    auto covered = [](const engine::ScreenRect& label) {
        std::vector<engine::ScreenRect> taken;
        SceneLabelRects(taken);
        const GuideWindow* guide = GuideWindow::Instance();
        if (guide->curHint) taken.push_back(engine::UISystem::ScreenRectOf(guide->curHint->goTr));
        for (const engine::ScreenRect& t : taken)
            if (label.Min().x < t.Max().x && t.Min().x < label.Max().x && label.Min().y < t.Max().y &&
                t.Min().y < label.Max().y)
                return true;
        return false;
    };
    for (const BaseTutorialState step :
         {BaseTutorialState::UpgradeGrape, BaseTutorialState::UpgradeMachine, BaseTutorialState::UpgradeOffice}) {
        SCOPED_TRACE(EnumName(step));
        EnterStep(step);
        while (Tutorial()["hint"] >= 0) TapScreen();  // the finger shows once the hints are read
        Do({{"cmd", "advance"}, {"seconds", 2}});     // the camera arrives
        GuideWindow* guide = GuideWindow::Instance();
        ASSERT_TRUE(guide->clickGuide->ActiveSelf());
        engine::GameObject* label = guide->transform().Find("Root/Click/Label")->gameObject();
        for (int i = 0; i < 20; ++i) {
            const engine::ScreenRect r = engine::UISystem::ScreenRectOf(label);
            EXPECT_FALSE(covered(r)) << "at " << r.x << "," << r.y;
            Do({{"cmd", "advance"}, {"seconds", 0.1}});
        }
        // A plate of the scene just where the label hangs now.
        const engine::ScreenRect now = engine::UISystem::ScreenRectOf(label);
        engine::GameObject* plate = engine::GameObject::Create("Plate");
        auto* canvas = plate->AddComponent<engine::WorldCanvas>();
        plate->AddComponent<engine::Image>()->color = engine::Color{0.1f, 0.1f, 0.1f, 0.85f};
        canvas->size = {now.width / engine::CanvasScale(), now.height / engine::CanvasScale()};
        canvas->screenOffset = now.Center() - engine::WorldToScreen::Project(plate->transform().Position());
        for (int i = 0; i < 20; ++i) {
            Do({{"cmd", "advance"}, {"seconds", 0.1}});
            const engine::ScreenRect r = engine::UISystem::ScreenRectOf(label);
            EXPECT_FALSE(covered(r)) << "at " << r.x << "," << r.y;
        }
        engine::GameObject::Destroy(plate);
    }
}

// Closing hint i: where the tutorial goes and which hint follows.
TEST_F(TutorialWorld, ClosingEachHintLeadsToItsStepAndItsNextHint) {
    struct Case {
        int hint;
        BaseTutorialState step;
        BaseTutorialState after;
        int nextHint;
    };
    const BaseTutorialState done = BaseTutorialState::None;
    for (const Case c : {Case{0, BaseTutorialState::Welcome, BaseTutorialState::WorkerGather, -1},
                         Case{1, BaseTutorialState::UpgradeGrape, BaseTutorialState::WorkerDesc, 2},
                         Case{2, BaseTutorialState::WorkerDesc, BaseTutorialState::WorkerDesc, 3},
                         Case{3, BaseTutorialState::WorkerDesc, BaseTutorialState::LoadingTruck, -1},
                         Case{4, BaseTutorialState::TruckTransport, BaseTutorialState::TruckTransport, -1},
                         Case{5, BaseTutorialState::UpgradeMachine, BaseTutorialState::UpgradeMachine, 6},
                         Case{6, BaseTutorialState::UpgradeMachine, BaseTutorialState::UpgradeMachine, -1},
                         Case{7, BaseTutorialState::UpgradeOffice, BaseTutorialState::UpgradeOffice, -1},
                         Case{8, BaseTutorialState::UpgradeOffice, done, -1}}) {
        SCOPED_TRACE(c.hint);
        Boot();
        GuideWindow* guide = GuideWindow::Instance();
        ASSERT_NE(guide, nullptr);
        TutorialMgr::baseTutorialState = c.step;
        guide->curHintID = c.hint - 1;
        guide->NextHint();
        ASSERT_EQ(Tutorial()["hint"], c.hint);
        TapScreen();
        EXPECT_EQ(TutorialMgr::baseTutorialState, c.after);
        if (c.after == done) {
            EXPECT_FALSE(GuideOpen());
            EXPECT_TRUE(WindowMgr::Instance().IsOpen("BattleWindow"));
            EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
            EXPECT_EQ(Stored("TutorialID"), 2);
        } else {
            EXPECT_EQ(Tutorial()["hint"], c.nextHint);
        }
        runner.reset();
        session.reset();
        test::ResetWorld();
    }
}

// Holding the button keeps the step's actor at tap speed; letting go lets its timer run out.
TEST_F(TutorialWorld, HoldingSpeedUpKeepsTheStepsActorFastUntilReleased) {
    struct Case {
        BaseTutorialState step;
        std::function<bool()> fast;
    };
    const Case cases[] = {
        {BaseTutorialState::WorkerGather, [] { return TutorialMgr::Instance().firstWorker->clickSpeedUp; }},
        {BaseTutorialState::TruckTransport, [] { return TutorialMgr::Instance().firstTruck->clickSpeedUp; }},
        {BaseTutorialState::Forklift, [] { return TutorialMgr::Instance().firstForklift->clickSpeedUp; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(EnumName(c.step));
        Boot();
        TapScreen();
        EnterStep(c.step);
        Do({{"cmd", "press"}, {"path", "Win_GuideWindow/Root/Btn_AddSpeed"}, {"down", true}});
        // Longer than the one-second tap boost: only the hold can keep it up.
        Do({{"cmd", "advance"}, {"seconds", 3}});
        EXPECT_TRUE(c.fast());
        EXPECT_EQ(Tutorial()["speedUp"], true);
        Do({{"cmd", "press"}, {"down", false}});
        Do({{"cmd", "advance"}, {"seconds", 1.5}});
        EXPECT_FALSE(c.fast());
        runner.reset();
        session.reset();
        test::ResetWorld();
    }
}

// A button that goes away under a held finger never hears it lift: the hold ends with it, so
// the next step with a button does not start sped up.
TEST_F(TutorialWorld, AHoldEndsWhenItsButtonGoesAway) {
    Boot();
    TapScreen();
    Do({{"cmd", "press"}, {"path", "Win_GuideWindow/Root/Btn_AddSpeed"}, {"down", true}});
    EnterStep(BaseTutorialState::UpgradeGrape);
    EnterStep(BaseTutorialState::TruckTransport);
    Do({{"cmd", "advance"}, {"seconds", 1.5}});
    EXPECT_EQ(Tutorial()["speedUp"], false);
    EXPECT_FALSE(TutorialMgr::Instance().firstTruck->clickSpeedUp);
    Do({{"cmd", "press"}, {"down", false}});
}

// The runner's hold: one finger at a time, and a lift needs a hold.
TEST_F(TutorialWorld, PressHoldsOneFingerAndRefusesALiftWithoutAHold) {
    Boot();
    TapScreen();
    EXPECT_EQ(runner->Handle({{"cmd", "press"}, {"down", false}})["ok"], false);
    Do({{"cmd", "press"}, {"path", "Win_GuideWindow/Root/Btn_AddSpeed"}, {"down", true}});
    EXPECT_EQ(runner->Handle({{"cmd", "press"}, {"path", "Win_GuideWindow/Root/Btn_AddSpeed"}, {"down", true}})["ok"],
              false);
    Do({{"cmd", "press"}, {"down", false}});
    EXPECT_EQ(Tutorial()["speedUp"], false);
    EXPECT_EQ(runner->Handle({{"cmd", "press"}, {"path", "Win_GuideWindow/Root/Click"}, {"down", true}})["ok"], false)
        << "the finger is hidden in this step";
}

// The followed worker going away leaves the button with nothing to drive, not a dangling one.
class TutorialRefsTest : public test::WorldTest {};

TEST_F(TutorialRefsTest, SpeedUpAfterTheFollowedWorkerIsGoneDoesNothing) {
    engine::GameObject* go = engine::GameObject::Create("Worker");
    TutorialMgr::Instance().firstWorker = go->AddComponent<WorkerView>();
    TutorialMgr::baseTutorialState = BaseTutorialState::WorkerGather;
    engine::GameObject::Destroy(go);
    Step();
    EXPECT_EQ(TutorialMgr::Instance().firstWorker.Get(), nullptr);
    TutorialMgr::Instance().SpeedUp();
}

}  // namespace
}  // namespace winery
