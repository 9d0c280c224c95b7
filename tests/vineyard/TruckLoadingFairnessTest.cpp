// Thirty minutes of play in the headless game with many workers and few trucks: every worker
// with a full basket is served in turn. A worker is never passed over by more loads than the
// workers ahead of it in line plus two round trips of every truck, and every worker delivers.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "engine/storage/KeyValueStore.h"
#include "support/LiveWinery.h"
#include "support/RunWinery.h"

namespace winery {
namespace {

using nlohmann::json;

struct FairnessCase {
    const char* name;
    int workerCountLevel;  // WorkerCount value = level + 2 workers
    int truckCountLevel;
};

class TruckLoadingFairnessTest : public ::testing::TestWithParam<FairnessCase> {};

TEST_P(TruckLoadingFairnessTest, EveryFullBasketIsServedInTurn) {
    const FairnessCase& c = GetParam();
    const test::TempDir dir;
    const std::string store = dir.File("save.db");
    {
        auto s = engine::Storage::Open(store);
        s->SetInt("TutorialID", 2);
        s->SetInt("0_GrapeData_WorkerCount", c.workerCountLevel);
        s->SetInt("0_TruckData_TruckCount", c.truckCountLevel);
    }
    // 30 frames a second: every stage of the chain takes seconds, so the behaviour holds.
    test::LiveWinery game({"--store", store, "--log-level", "off", "--fps", "30", "--clock", "1772366400"});
    ASSERT_TRUE(game.Do({{"cmd", "advance"}, {"seconds", 4}}).value("ok", false));

    constexpr double PLAY = 1800, STEP = 2;
    std::map<int, int> passedOver;      // loads by others during the worker's current full wait
    std::map<int, int> mostPassedOver;  // the most over any one wait
    std::map<int, double> fullSince, longestWait;
    int lastTotal = 0;
    json state;
    for (double t = 0; t < PLAY; t += STEP) {
        ASSERT_TRUE(game.Do({{"cmd", "advance"}, {"seconds", STEP}}).value("ok", false));
        state = game.Do({{"cmd", "state"}});
        ASSERT_TRUE(state.value("ok", false)) << state.dump();
        std::map<int, int> loads;
        int total = 0;
        for (const json& w : state["field"]["workers"]) total += w["loads"].get<int>();
        for (const json& w : state["field"]["workers"]) {
            const int i = w["index"];
            const std::string st = w["state"];
            const bool waiting = w["basket"] >= w["capacity"] && st != "ToTruck" && st != "Loading";
            if (!waiting) {
                fullSince.erase(i);
                passedOver[i] = 0;
                continue;
            }
            if (!fullSince.count(i)) fullSince[i] = t;
            longestWait[i] = std::max(longestWait[i], t - fullSince[i]);
            passedOver[i] += total - lastTotal;
            mostPassedOver[i] = std::max(mostPassedOver[i], passedOver[i]);
        }
        lastTotal = total;
    }
    const auto& workers = state["field"]["workers"];
    const int n = static_cast<int>(workers.size()), trucks = static_cast<int>(state["trucks"].size());
    ASSERT_EQ(n, c.workerCountLevel + 2);
    std::cout << "[ loads ] " << n << " workers, " << trucks << " trucks, " << lastTotal << " loads in 30 min:";
    for (const json& w : workers) std::cout << " " << w["loads"].get<int>();
    std::cout << "\n[ waits ] longest full-basket wait (s), loads passed by:";
    for (const json& w : workers) {
        const int i = w["index"];
        std::cout << " " << longestWait[i] << "/" << mostPassedOver[i];
    }
    std::cout << "\n";
    // Two round trips of every truck on top of everyone ahead in line.
    const int allowed = (n - 1) + 2 * trucks;
    for (const json& w : workers) {
        const int i = w["index"];
        EXPECT_GT(w["loads"].get<int>(), 0) << "worker " << i << " never loaded a truck";
        EXPECT_LE(mostPassedOver[i], allowed)
            << "worker " << i << " stood with a full basket while " << mostPassedOver[i] << " loads went to others";
    }
    EXPECT_EQ(game.Do({{"cmd", "quit"}}).value("ok", false), true);
}

INSTANTIATE_TEST_SUITE_P(Workers, TruckLoadingFairnessTest,
                         ::testing::Values(FairnessCase{"FiveWorkersOneTruck", 3, 1},
                                           FairnessCase{"TwentyWorkersThreeTrucks", 18, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace winery
