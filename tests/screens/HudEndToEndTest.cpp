// The built game through the automation protocol: after start-up the HUD is the open
// window and its cash label shows the saved balance in the short unit format.
#include <gtest/gtest.h>

#include "engine/storage/KeyValueStore.h"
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

}  // namespace
}  // namespace winery
