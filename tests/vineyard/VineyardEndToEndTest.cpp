// The vineyard through the headless game: start-up builds the field, the state snapshot
// reports it, and a second launch on the same save file resumes baskets and due times.
#include <gtest/gtest.h>

#include "engine/storage/KeyValueStore.h"
#include "support/RunWinery.h"

namespace winery {
namespace {

using test::RunWinery;

constexpr long long START = 1772366400;

const nlohmann::json& LastState(const test::WineryRun& run) {
    for (auto it = run.answers.rbegin(); it != run.answers.rend(); ++it)
        if (it->contains("field")) return *it;
    static const nlohmann::json none;
    return none;
}

TEST(VineyardEndToEndTest, PickedGrapesAndRegrowingVinesSurviveARestart) {
    test::TempDir dir;
    const std::string store = dir.File("save.db");
    // A returning player past the tutorial, during which nothing of this is saved.
    engine::Storage::Open(store)->SetInt("TutorialID", 2);
    const auto first = RunWinery({"--store", store, "--clock", std::to_string(START)},
                                 {R"({"cmd":"advance","seconds":32})", R"({"cmd":"state"})"});
    ASSERT_EQ(first.exitCode, 0) << first.stderrText;
    const nlohmann::json& field = LastState(first)["field"];
    ASSERT_TRUE(field.is_object()) << LastState(first).dump();
    EXPECT_EQ(field["vines"]["Growing"], 3);
    EXPECT_EQ(field["vines"]["Harvestable"], 9);
    ASSERT_EQ(field["workers"].size(), 3u);
    // The one truck waiting at the vineyard takes every full basket that waits: all three tip in.
    for (const auto& w : field["workers"]) {
        EXPECT_EQ(w["basket"], 4);
        EXPECT_EQ(w["state"], "Loading");
    }
    EXPECT_EQ(field["queue"], nlohmann::json({0, 1, 2, -1}));

    // Back 10 seconds later on the real clock: the picked vines still regrow, the baskets
    // are still full, and the vines ripen about 45 seconds after they were picked.
    const auto second = RunWinery({"--store", store, "--clock", std::to_string(START + 42)},
                                  {R"({"cmd":"advance","seconds":0.5})", R"({"cmd":"state"})",
                                   R"({"cmd":"advance","seconds":30})", R"({"cmd":"state"})"});
    ASSERT_EQ(second.exitCode, 0) << second.stderrText;
    std::vector<nlohmann::json> states;
    for (const auto& a : second.answers)
        if (a.contains("field")) states.push_back(a["field"]);
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0]["vines"]["Growing"], 3);
    for (const auto& w : states[0]["workers"]) EXPECT_EQ(w["basket"], 4);
    // Every vine has ripened again (a worker back from the truck may be picking one).
    EXPECT_EQ(states[1]["vines"]["Growing"], 0);
    EXPECT_EQ(states[1]["vines"]["Harvestable"].get<int>() + states[1]["vines"]["Harvesting"].get<int>(), 12);
}

// The G key harvests every vine only in a developer run; in a player's game it does nothing.
TEST(VineyardEndToEndTest, TheGKeyHarvestsOnlyWithDev) {
    for (const bool dev : {false, true}) {
        test::TempDir dir;
        const std::string store = dir.File("save.db");
        engine::Storage::Open(store)->SetInt("TutorialID", 2);
        std::vector<std::string> args = {"--store", store, "--clock", std::to_string(START)};
        if (dev) args.push_back("--dev");
        const auto run =
            RunWinery(args, {R"({"cmd":"advance","seconds":4})", R"({"cmd":"key","key":"g"})", R"({"cmd":"state"})"});
        ASSERT_EQ(run.exitCode, 0) << run.stderrText;
        const nlohmann::json& vines = LastState(run)["field"]["vines"];
        ASSERT_TRUE(vines.is_object()) << LastState(run).dump();
        EXPECT_EQ(vines["Growing"], dev ? 12 : 0) << (dev ? "--dev" : "a player's run");
    }
}

}  // namespace
}  // namespace winery
