// The truck road through the headless game: the truck is made when play starts and carries
// a worker's basket away; a load on board when the game closes is still there on the next
// launch, where the truck starts at the vineyard again, takes another basket and is
// unloaded into the machine by the winery.
#include <gtest/gtest.h>

#include "engine/storage/KeyValueStore.h"
#include "support/RunWinery.h"

namespace winery {
namespace {

using test::RunWinery;

constexpr long long START = 1772366400;

std::vector<nlohmann::json> States(const test::WineryRun& run) {
    std::vector<nlohmann::json> out;
    for (const auto& a : run.answers)
        if (a.contains("trucks")) out.push_back(a);
    return out;
}

TEST(TruckEndToEndTest, LoadOnBoardSurvivesARestartAndReachesTheMachine) {
    test::TempDir dir;
    const std::string store = dir.File("save.db");
    // A returning player past the tutorial, during which nothing of this is saved.
    engine::Storage::Open(store)->SetInt("TutorialID", 2);
    const auto first = RunWinery({"--store", store, "--clock", std::to_string(START)},
                                 {R"({"cmd":"advance","seconds":55})", R"({"cmd":"state"})"});
    ASSERT_EQ(first.exitCode, 0) << first.stderrText;
    const auto before = States(first);
    ASSERT_EQ(before.size(), 1u);
    ASSERT_EQ(before[0]["trucks"].size(), 1u) << before[0].dump();
    EXPECT_EQ(before[0]["trucks"][0]["state"], "Transport");
    // Every full basket that waited: three baskets of 4 fill its 11.
    EXPECT_EQ(before[0]["trucks"][0]["load"], 11);
    EXPECT_EQ(before[0]["trucks"][0]["capacity"], 11);

    const auto second = RunWinery({"--store", store, "--clock", std::to_string(START + 100)},
                                  {R"({"cmd":"advance","seconds":3.5})", R"({"cmd":"state"})",
                                   R"({"cmd":"advance","seconds":75})", R"({"cmd":"state"})"});
    ASSERT_EQ(second.exitCode, 0) << second.stderrText;
    const auto after = States(second);
    ASSERT_EQ(after.size(), 2u);
    const nlohmann::json& parked = after[0]["trucks"].at(0);
    EXPECT_EQ(parked["state"], "WaitLoading") << parked.dump();
    EXPECT_EQ(parked["load"], 11);
    EXPECT_NEAR(parked["position"][0].get<double>(), -4.5, 1e-3);
    const nlohmann::json& back = after[1]["trucks"].at(0);
    EXPECT_EQ(back["state"], "ToGrape") << back.dump();
    EXPECT_EQ(back["load"], 0);
    EXPECT_GT(after[1]["machine"]["grapes"].get<double>(), 0.0) << after[1]["machine"].dump();
}

}  // namespace
}  // namespace winery
