// The built game through the automation protocol: the office and the machine are built at
// start-up from the saved levels and counts, and the machine runs only once the battle is on.
#include <gtest/gtest.h>

#include "engine/storage/KeyValueStore.h"
#include "support/RunWinery.h"

namespace winery {
namespace {

using nlohmann::json;

TEST(WineryEndToEndTest, SavedGrapesOverflowTheMachineOnceTheBattleRuns) {
    test::TempDir dir;
    const std::string store = dir.File("save.db");
    {
        auto db = engine::Storage::Open(store);
        db->SetInt("TutorialID", 2);
        db->SetFloat("0_CurGrapeCount", 30.0f);
        db->SetInt("0_0_CurWineCount", 3);
        db->SetInt("0_TruckData_WinePrice", 4);
    }
    const auto run = test::RunWinery({"--store", store}, {R"({"cmd":"advance","seconds":1})", R"({"cmd":"state"})",
                                                          R"({"cmd":"advance","seconds":5})", R"({"cmd":"state"})",
                                                          R"({"cmd":"advance","seconds":62})", R"({"cmd":"state"})"});
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    ASSERT_EQ(run.answers.size(), 6u);

    const json& loading = run.answers[1];
    EXPECT_EQ(loading["gameState"], "Loading");
    EXPECT_EQ(loading["machine"]["grapes"], 30.0);
    EXPECT_EQ(loading["machine"]["destoryTime"], 0.0);
    EXPECT_EQ(loading["office"]["winePrice"], 13.0);
    ASSERT_EQ(loading["office"]["trucks"].size(), 1u);
    EXPECT_EQ(loading["office"]["trucks"][0]["capacity"], 11);
    ASSERT_EQ(loading["stations"].size(), 1u);
    EXPECT_EQ(loading["stations"][0]["count"], 3);
    EXPECT_EQ(loading["stations"][0]["capacity"], 11);

    const json& battle = run.answers[3];
    EXPECT_EQ(battle["gameState"], "Battle");
    EXPECT_GT(battle["machine"]["destoryTime"].get<double>(), 0.0);
    EXPECT_GT(battle["stations"][0]["count"].get<int>(), 3);
    // Nothing sold yet: no income to tell.
    EXPECT_EQ(battle["machine"]["secondIncome"].get<double>(), 0.0);

    // More grapes than the station takes: the stock stays over the limit, and the overflow
    // countdown runs 60 s from the start of the battle, then the machine breaks.
    EXPECT_EQ(run.answers[5]["machine"]["broken"], true) << run.answers[5]["machine"].dump();
}

}  // namespace
}  // namespace winery
