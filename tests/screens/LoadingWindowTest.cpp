// The loading hand-over: the loading screen stays at least three seconds and until
// start-up has finished, then play begins with the HUD as the only open window.
#include <gtest/gtest.h>

#include "core/GameStateMgr.h"
#include "app/Launch.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/time/Time.h"
#include "screens/LoadingWindow.h"
#include "support/InProcessGame.h"
#include "support/WorldTest.h"
#include "ui/UIRootTwoD.h"
#include "ui/WindowMgr.h"

namespace winery::test {
namespace {

struct HandOverCase {
    double startupSeconds;
    double expectedHandOver;
};
// Test logs name a case by its start-up time, not its bytes.
void PrintTo(const HandOverCase& c, std::ostream* os) { *os << "start-up " << c.startupSeconds << " s"; }

class LoadingHandOverTest : public WorldTest, public ::testing::WithParamInterface<HandOverCase> {};

TEST_P(LoadingHandOverTest, HandsOverAtTheLaterOfThreeSecondsAndTheEndOfStartUp) {
    const HandOverCase c = GetParam();
    // A returning player, so that play opens the HUD rather than the tutorial's guide.
    engine::Storage::Current().SetInt("TutorialID", 2);
    UIRootTwoD::Create();
    engine::GameObject::Create("Launch")->AddComponent<Launch>();
    Step();
    ASSERT_EQ(GameStateMgr::Instance().curState, GameState::Loading);
    EXPECT_EQ(WindowMgr::Instance().openList, std::vector<std::string>{"LoadingWindow"});

    // The real sequence finishes within a few frames; a longer start-up is its flag held
    // back until the chosen moment.
    // Meanwhile the bar fills, never going back, and stays short of full while start-up runs.
    LoadingWindow* screen = LoadingWindow::Instance();
    ASSERT_NE(screen->imgFill, nullptr);
    ASSERT_NE(screen->txtTip, nullptr);
    EXPECT_NE(screen->txtTip->GetText(), "");
    double handOver = -1;
    float fill = 0;
    for (int frame = 0; frame < 60 * 8 && handOver < 0; ++frame) {
        Launch::Existing()->init = engine::Time::UnscaledTime() >= c.startupSeconds;
        Step();
        EXPECT_GE(screen->imgFill->fillAmount, fill);
        fill = screen->imgFill->fillAmount;
        if (!Launch::Existing()->init) EXPECT_LE(fill, 0.9f);
        if (GameStateMgr::Instance().curState == GameState::Battle) handOver = engine::Time::UnscaledTime();
    }
    EXPECT_GT(fill, 0.98f) << "full at the hand-over";
    EXPECT_GE(handOver, c.expectedHandOver);
    EXPECT_LE(handOver, c.expectedHandOver + 3.0 / 60.0);
    EXPECT_EQ(Logs().Count("LoadingComplete"), 1u);
    EXPECT_EQ(WindowMgr::Instance().openList, std::vector<std::string>{"BattleWindow"});

    LoadingWindow* loading = LoadingWindow::Instance();
    EXPECT_TRUE(loading->complete);
    EXPECT_FALSE(loading->hasOpen);
    Advance(1);
    EXPECT_FALSE(loading->gameObject()->ActiveSelf());
    EXPECT_EQ(Logs().Count("LoadingComplete"), 1u) << "hands over once";
    EXPECT_EQ(Logs().Count("The Same State, Please Check Code"), 0u);
}

INSTANTIATE_TEST_SUITE_P(StartUps, LoadingHandOverTest,
                         ::testing::Values(HandOverCase{1.0, 3.0}, HandOverCase{5.0, 5.0}));

// The loading screen fades out over the game for a moment after play has begun; a tap the
// player makes on the game in that moment reaches the game, not the fading screen.
class LoadingFadeTest : public InProcessGameTest {};

TEST_F(LoadingFadeTest, TheFirstTapOnTheVineyardAfterLoadingOpensItsSheet) {
    Boot();
    for (int frame = 0; frame < 600 && !WindowMgr::Instance().GetWindow("BattleWindow")->hasOpen; ++frame)
        Do(R"({"cmd":"frames","n":1})");
    ASSERT_TRUE(WindowMgr::Instance().GetWindow("BattleWindow")->hasOpen);
    ASSERT_TRUE(LoadingWindow::Instance()->gameObject()->ActiveSelf()) << "the loading screen is still fading";

    const nlohmann::json tap = Do(R"({"cmd":"tapObject","tag":"Grape"})");
    Do(R"({"cmd":"frames","n":2})");
    EXPECT_EQ(tap.value("target", ""), "UIRoot/NormalCanvas/Win_BattleWindow/Root/etCtrl");
    EXPECT_TRUE(WindowMgr::Instance().GetWindow("GrapeUpgradeWindow")->hasOpen);
}

}  // namespace
}  // namespace winery::test
