// The built game through the automation protocol: after start-up the HUD is the open
// window and its cash label shows the saved balance in the short unit format.
#include <gtest/gtest.h>

#include <string>

#include "engine/storage/KeyValueStore.h"
#include "support/InProcessGame.h"
#include "support/RunWinery.h"

namespace winery {
namespace {

using nlohmann::json;

TEST(HudEndToEndTest, AfterLoadingTheHudShowsTheSavedCash) {
    test::TempDir dir;
    const std::string store = dir.File("save.db");
    {
        auto db = engine::Storage::Open(store);
        db->SetString("Gold", "1234567");
    }
    const auto run =
        test::RunWinery({"--store", store},
                        {R"({"cmd":"advance","seconds":2})", R"({"cmd":"state"})", R"({"cmd":"advance","seconds":2})",
                         R"({"cmd":"state"})", R"({"cmd":"inspect","path":"Win_BattleWindow/Root/Money/Text"})",
                         R"({"cmd":"inspect","path":"Win_LoadingWindow"})"});
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    ASSERT_EQ(run.answers.size(), 6u);
    EXPECT_EQ(run.answers[1]["gameState"], "Loading");
    EXPECT_EQ(run.answers[1]["openWindows"], json::array({"LoadingWindow"}));

    const json& state = run.answers[3];
    EXPECT_EQ(state["gameState"], "Battle");
    EXPECT_EQ(state["openWindows"], json::array({"BattleWindow"}));
    EXPECT_EQ(state["cash"], 1234567);

    const json& label = run.answers[4];
    ASSERT_EQ(label["ok"], true) << label.dump();
    EXPECT_EQ(label["active"], true);
    // Millions carry the units table's second suffix.
    EXPECT_EQ(label["text"], "1.23M");

    EXPECT_EQ(run.answers[5]["activeSelf"], false) << "the loading screen is hidden, not destroyed";
}

// Right after a restart, before anything has sold in this run, the "+N/s" under the cash is
// the income the last run measured, not nothing.
TEST(HudEndToEndTest, AfterARestartTheIncomeReadsWhatSalesLastPaid) {
    test::TempDir dir;
    const std::string store = dir.File("save.db");
    {
        auto db = engine::Storage::Open(store);
        db->SetInt("TutorialID", 2);
        db->SetString("0_SecondIncome", "90 300");
    }
    const auto run =
        test::RunWinery({"--store", store}, {R"({"cmd":"advance","seconds":4})", R"({"cmd":"state"})",
                                             R"({"cmd":"inspect","path":"Win_BattleWindow/Root/Income/Text"})"});
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    ASSERT_EQ(run.answers.size(), 3u);
    EXPECT_EQ(run.answers[1]["gameState"], "Battle");
    // A second of play without a sale weighs in 1/300 of the window.
    EXPECT_NEAR(run.answers[1]["machine"]["secondIncome"].get<double>(), 90, 1);
    const std::string text = run.answers[2].value("text", "");
    ASSERT_EQ(text.rfind("+", 0), 0u) << text;
    EXPECT_NEAR(std::stod(text.substr(1)), 90, 1) << text;
}

// A fresh game: nothing sold, nothing told; from the first sale, the cash sold over the time
// played, in tenths while that is below one a second.
TEST(HudEndToEndTest, AFreshGameReadsItsIncomeFromTheFirstSale) {
    test::TempDir dir;
    const std::string store = dir.File("save.db");
    engine::Storage::Open(store)->SetInt("TutorialID", 2);
    const auto run =
        test::RunWinery({"--store", store}, {R"({"cmd":"advance","seconds":30})",
                                             R"({"cmd":"inspect","path":"Win_BattleWindow/Root/Income/Text"})",
                                             R"({"cmd":"advance","seconds":150})", R"({"cmd":"state"})",
                                             R"({"cmd":"inspect","path":"Win_BattleWindow/Root/Income/Text"})"});
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    ASSERT_EQ(run.answers.size(), 5u);
    EXPECT_EQ(run.answers[1].value("text", ""), "+0/s");
    const double figure = run.answers[3]["machine"]["secondIncome"].get<double>();
    ASSERT_GT(run.answers[3]["cash"].get<double>(), 0) << "nothing sold in three minutes";
    ASSERT_GT(figure, 0);
    ASSERT_LT(figure, 10);
    const std::string text = run.answers[4].value("text", "");
    ASSERT_EQ(text.rfind("+", 0), 0u) << text;
    EXPECT_NE(text.find('.'), std::string::npos) << text;
    EXPECT_NEAR(std::stod(text.substr(1)), figure, 0.051) << text;
}

class HudGearTest : public test::InProcessGameTest {};

// The gear on the HUD is the way to the settings: a touch on it opens them, and there the
// sound can be turned off.
TEST_F(HudGearTest, ATouchOnTheGearOpensTheSettingsWhereTheSoundTurnsOff) {
    Boot();
    Do(R"({"cmd":"advance","seconds":5})");
    const json gear = Do(R"({"cmd":"inspect","path":"Win_BattleWindow/Root/btnSettings"})");
    ASSERT_EQ(gear["active"], true) << gear.dump();
    EXPECT_EQ(Do(R"({"cmd":"inspect","path":"Win_BattleWindow/Root/btnSettings/Text"})")["plainText"], "\u2699");
    ASSERT_TRUE(TapWidget("Win_BattleWindow/Root/btnSettings")["ok"]);
    Do(R"({"cmd":"advance","seconds":1})");
    const json open = Do(R"({"cmd":"state"})")["openWindows"];
    EXPECT_NE(std::find(open.begin(), open.end(), "SettingWindow"), open.end()) << open.dump();
    const json music = Do(R"({"cmd":"inspect","path":"Win_SettingWindow/Root/imgBG/btnMusic"})");
    ASSERT_EQ(music["active"], true);
    TapWidget("Win_SettingWindow/Root/imgBG/btnMusic");
    EXPECT_EQ(Do(R"({"cmd":"store","key":"OpenMusic"})")["value"], 0) << "the sound is off";
}

}  // namespace
}  // namespace winery
