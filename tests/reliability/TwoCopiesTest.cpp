// Two copies of the game on one save: the first owns it, the second plays on what was saved
// when it started, tells the player so and saves nothing, so the save only ever holds the
// first copy's progress. Once both are gone, the next copy owns the save again.
#include <gtest/gtest.h>

#include <signal.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/storage/KeyValueStore.h"
#include "support/LiveWinery.h"
#include "support/RunWinery.h"

namespace winery {
namespace {

using nlohmann::json;

// Opens a building's upgrade sheet, buys `stat` `times` times, closes the sheet.
void Buy(test::LiveWinery& game, const std::string& tag, const std::string& window, const std::string& stat,
         int times) {
    ASSERT_TRUE(game.Do({{"cmd", "tapObject"}, {"tag", tag}}).value("ok", false));
    game.Do({{"cmd", "advance"}, {"seconds", 0.5}});
    for (int i = 0; i < times; ++i) {
        const json a =
            game.Do({{"cmd", "click"}, {"path", "Win_" + window + "/Root/bg/Box/list/" + stat + "/Btn_upgrade"}});
        ASSERT_TRUE(a.value("ok", false)) << a.dump();
    }
    game.Do({{"cmd", "click"}, {"path", "Win_" + window + "/Root/bg/Btn_closed"}});
    game.Do({{"cmd", "advance"}, {"seconds", 0.5}});
}

json Save(test::LiveWinery& game) {
    return game.Do({{"cmd", "state"}})["save"];
}

TEST(TwoCopiesTest, TheSecondCopySavesNothingAndSaysSo) {
    ::signal(SIGPIPE, SIG_IGN);
    const test::TempDir dir;
    const std::string path = dir.File("save.db");
    {
        auto store = engine::Storage::Open(path);
        store->SetInt("TutorialID", 2);
        store->SetString("Gold", "100000");
    }
    const std::vector<std::string> args = {"--store", path, "--log-level", "off", "--clock", "1772366400"};
    test::LiveWinery a(args);
    ASSERT_TRUE(a.Do({{"cmd", "advance"}, {"seconds", 3.5}}).value("ok", false));
    test::LiveWinery b(args);
    ASSERT_TRUE(b.Do({{"cmd", "advance"}, {"seconds", 3.5}}).value("ok", false));
    EXPECT_EQ(Save(a), json({{"problem", "none"}, {"notice", ""}}));
    EXPECT_EQ(Save(b), json({{"problem", "openElsewhere"}, {"notice", "Winery is already open in another window"}}));
    // The second copy starts from what the first had saved.
    EXPECT_EQ(b.Do({{"cmd", "state"}})["cash"], 100000);

    Buy(a, "Office", "OfficeUpgradeWindow", "WinePrice", 4);
    Buy(b, "Grape", "GrapeUpgradeWindow", "WorkerSpeed", 4);
    Buy(b, "Office", "OfficeUpgradeWindow", "TruckSpeed", 2);
    a.Do({{"cmd", "advance"}, {"seconds", 5}});
    b.Do({{"cmd", "advance"}, {"seconds", 5}});
    const double cashA = a.Do({{"cmd", "state"}})["cash"].get<double>();
    EXPECT_NE(b.Do({{"cmd", "state"}})["cash"].get<double>(), cashA);
    // The first copy leaves; the second plays on, still saving nothing.
    a.Do({{"cmd", "quit"}});
    EXPECT_EQ(a.Wait(), 0);
    b.Do({{"cmd", "advance"}, {"seconds", 2}});
    b.Do({{"cmd", "quit"}});
    EXPECT_EQ(b.Wait(), 0);

    {
        auto store = engine::Storage::Open(path);
        EXPECT_EQ(store->Location(), path);
        EXPECT_EQ(store->GetString("Gold", ""), std::to_string(static_cast<long long>(cashA)));
        EXPECT_EQ(store->GetInt("0_TruckData_WinePrice", 1), 5);
        EXPECT_EQ(store->GetInt("0_GrapeData_WorkerSpeed", 1), 1) << "the second copy's purchase reached the save";
        EXPECT_EQ(store->GetInt("0_TruckData_TruckSpeed", 1), 1) << "the second copy's purchase reached the save";
    }
    // Nobody holds the save any more: the next copy owns it.
    test::LiveWinery c(args);
    c.Do({{"cmd", "advance"}, {"seconds", 3.5}});
    EXPECT_EQ(Save(c)["problem"], "none");
    EXPECT_EQ(c.Do({{"cmd", "state"}})["cash"], cashA);
}

}  // namespace
}  // namespace winery
