// Game-state switches open the state's window after closing every window of groups 0-4
// (the game-over state opens none and is reported as undefined),
// the two settings default to on and persist as 1/0, and the battery saver (off by
// default) caps the frame rate from start-up on and as soon as it is switched.
#include <gtest/gtest.h>

#include "core/GameStateMgr.h"
#include "core/LocalSave.h"
#include "engine/platform/ProcessSettings.h"
#include "screens/MainWindow.h"
#include "screens/SettingsMgr.h"
#include "support/WorldTest.h"
#include "ui/UIRootTwoD.h"
#include "ui/WindowMgr.h"

namespace winery::test {
namespace {

using Names = std::vector<std::string>;

// Covers the switches between game states and the settings, each checked by its visible effect.
// State tests go through GameStateMgr and compare the whole list of open windows. Settings tests
// change a value through SettingsMgr or the buttons of SettingWindow, then read it back from the
// manager, the save, the label or the engine's target frame rate. That rate is a static shared by
// the whole process, so the tests that depend on it set it to 0 first and leave it at 0.
class FrontScreensTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        UIRootTwoD::Create();
    }
};

TEST_F(FrontScreensTest, EachStateOpensItsWindowAlone) {
    const std::vector<std::pair<GameState, Names>> cases = {
        {GameState::Loading, {"LoadingWindow"}},
        {GameState::Main, {"MainWindow"}},
        {GameState::Battle, {"BattleWindow"}},
        {GameState::GameOver, {}},
        {GameState::None, {}},
    };
    // Gives the first switch a window to close that belongs to no state in the table.
    WindowMgr::Instance().OpenWindow("PauseWindow");
    // The states run one after another without a reset, so each round also shows that the window
    // of the state before is gone.
    for (const auto& [state, open] : cases) {
        SCOPED_TRACE(EnumName(state));
        GameStateMgr::Instance().SwitchState(state);
        EXPECT_EQ(WindowMgr::Instance().openList, open);
    }
    // Compares the full list of errors, so the other states, None included, must have logged none.
    EXPECT_EQ(Logs().Texts(engine::LogLevel::Error), Names{"Undefined:GameOver"});
}

TEST_F(FrontScreensTest, SwitchingToTheSameStateIsReportedAndRedone) {
    // The first switch comes from a different state and is not reported; only the second one adds
    // to the count.
    GameStateMgr::Instance().SwitchState(GameState::Main);
    GameStateMgr::Instance().SwitchState(GameState::Main);
    EXPECT_EQ(Logs().Count("The Same State, Please Check Code"), 1u);
    EXPECT_EQ(WindowMgr::Instance().openList, Names{"MainWindow"});
}

TEST_F(FrontScreensTest, SettingsAreOnUntilTurnedOffAndStoredAsIntegers) {
    SettingsMgr& settings = SettingsMgr::Instance();
    EXPECT_TRUE(settings.OpenMusic());
    EXPECT_TRUE(settings.OpenVirate());
    settings.SetOpenVirate(false);
    EXPECT_FALSE(settings.OpenVirate());
    EXPECT_TRUE(settings.OpenMusic());
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(LocalSave::GetInt("OpenVirate", -1), 0);
    settings.SetOpenVirate(true);
    EXPECT_EQ(LocalSave::GetInt("OpenVirate", -1), 1);
}

TEST_F(FrontScreensTest, BatterySaverCapsTheFrameRateFromStartUpAndWhenSwitched) {
    engine::ProcessSettings::targetFrameRate = 0;
    SettingsMgr& settings = SettingsMgr::Instance();
    // Init() applies the saved choice to the engine; with nothing saved the rate stays at 0, which
    // means no cap.
    settings.Init();
    EXPECT_FALSE(settings.BatterySaver());
    EXPECT_EQ(engine::ProcessSettings::targetFrameRate, 0) << "the display's rate by default";
    settings.SetBatterySaver(true);
    EXPECT_EQ(engine::ProcessSettings::targetFrameRate, 30);
    EXPECT_EQ(LocalSave::GetInt("BatterySaver", -1), 1);
    settings.SetBatterySaver(false);
    EXPECT_EQ(engine::ProcessSettings::targetFrameRate, 0);
    // A saved choice holds from the next start-up on.
    LocalSave::SetBool("BatterySaver", true);
    settings.Init();
    EXPECT_EQ(engine::ProcessSettings::targetFrameRate, 30);
    engine::ProcessSettings::targetFrameRate = 0;
}

TEST_F(FrontScreensTest, TheSettingsWindowSwitchesTheBatterySaver) {
    engine::ProcessSettings::targetFrameRate = 0;
    WindowMgr::Instance().OpenWindow("SettingWindow");
    auto* window = dynamic_cast<SettingWindow*>(WindowMgr::Instance().GetWindow("SettingWindow"));
    // The cast gives null if the window is missing or of another type, and the assertion stops the
    // test before the pointer is used.
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->btnBatterySaver, nullptr);
    ASSERT_NE(window->txtBatterySaver, nullptr);
    EXPECT_EQ(window->txtBatterySaver->GetText(), "Off");
    // One button serves both directions: each click flips the setting, and the label and the frame
    // rate follow at once, without reopening the window. The second click also brings the shared
    // rate back to 0.
    ASSERT_TRUE(window->btnBatterySaver->Click());
    EXPECT_TRUE(SettingsMgr::Instance().BatterySaver());
    EXPECT_EQ(window->txtBatterySaver->GetText(), "On");
    EXPECT_EQ(engine::ProcessSettings::targetFrameRate, 30);
    ASSERT_TRUE(window->btnBatterySaver->Click());
    EXPECT_FALSE(SettingsMgr::Instance().BatterySaver());
    EXPECT_EQ(window->txtBatterySaver->GetText(), "Off");
    EXPECT_EQ(engine::ProcessSettings::targetFrameRate, 0);
}

TEST_F(FrontScreensTest, TheSettingsWindowSwitchesTheSound) {
    WindowMgr::Instance().OpenWindow("SettingWindow");
    auto* window = dynamic_cast<SettingWindow*>(WindowMgr::Instance().GetWindow("SettingWindow"));
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->btnMusic, nullptr);
    ASSERT_NE(window->txtMusicState, nullptr);
    EXPECT_EQ(window->txtMusicState->GetText(), "On") << "on when never set";
    // The sound starts as "On", the reverse of the battery saver, so here the first click turns it
    // off and the second restores it.
    ASSERT_TRUE(window->btnMusic->Click());
    EXPECT_FALSE(SettingsMgr::Instance().OpenMusic());
    EXPECT_EQ(window->txtMusicState->GetText(), "Off");
    ASSERT_TRUE(window->btnMusic->Click());
    EXPECT_TRUE(SettingsMgr::Instance().OpenMusic());
    EXPECT_EQ(window->txtMusicState->GetText(), "On");
}

}  // namespace
}  // namespace winery::test
