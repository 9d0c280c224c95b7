// The upgrade windows in the headless game, tapped as a player taps: a tap on the dimmed
// background around a window closes it, a tap on the window itself does not, and the close
// button still closes it.
#include <gtest/gtest.h>

#include <string>

#include "engine/storage/KeyValueStore.h"
#include "support/LiveWinery.h"
#include "support/RunWinery.h"

namespace winery {
namespace {

using nlohmann::json;

TEST(UpgradeWindowEndToEndTest, ATapOnTheDimmedBackgroundClosesTheWindow) {
    const test::TempDir dir;
    const std::string store = dir.File("save.db");
    engine::Storage::Open(store)->SetInt("TutorialID", 2);
    test::LiveWinery game({"--store", store, "--log-level", "off"});
    ASSERT_TRUE(game.Do({{"cmd", "advance"}, {"seconds", 5}}).value("ok", false));
    const auto openWindow = [&] { return game.Do({{"cmd", "state"}})["upgradeWindow"]; };
    const auto tap = [&](double x, double y) {
        ASSERT_TRUE(game.Do({{"cmd", "tap"}, {"x", x}, {"y", y}}).value("ok", false));
        ASSERT_TRUE(game.Do({{"cmd", "advance"}, {"seconds", 1}}).value("ok", false));
    };
    // The vineyard and the office are in view when play starts.
    for (const std::string& tag : {"Grape", "Office"}) {
        SCOPED_TRACE(tag);
        const std::string window = tag + "UpgradeWindow";
        const std::string root = "Win_" + window + "/Root/bg";
        for (const bool byButton : {false, true}) {
            ASSERT_TRUE(game.Do({{"cmd", "tapObject"}, {"tag", tag}}).value("ok", false));
            ASSERT_TRUE(game.Do({{"cmd", "advance"}, {"seconds", 1}}).value("ok", false));
            ASSERT_EQ(openWindow(), window);
            const json panel = game.Do({{"cmd", "inspect"}, {"path", root}});
            ASSERT_TRUE(panel.contains("rect")) << panel.dump();
            const double x = panel["rect"][0], y = panel["rect"][1], w = panel["rect"][2], h = panel["rect"][3];
            // On the panel's title strip, away from every button: the window stays.
            tap(x + w / 2, y + h - 6);
            EXPECT_EQ(openWindow(), window);
            if (byButton) {
                ASSERT_TRUE(game.Do({{"cmd", "click"}, {"path", root + "/Btn_closed"}}).value("ok", false));
                ASSERT_TRUE(game.Do({{"cmd", "advance"}, {"seconds", 1}}).value("ok", false));
            } else {
                // Above the panel, on the dimmed scene.
                const json screen = game.Do({{"cmd", "inspect"}, {"path", "Win_" + window + "/EmptyClose"}});
                ASSERT_TRUE(screen.contains("rect")) << screen.dump();
                const double top = screen["rect"][1].get<double>() + screen["rect"][3].get<double>();
                tap(x + w / 2, (y + h + top) / 2);
            }
            EXPECT_EQ(openWindow(), nullptr) << (byButton ? "the close button" : "a tap outside");
        }
    }
    EXPECT_EQ(game.Do({{"cmd", "quit"}}).value("ok", false), true);
}

}  // namespace
}  // namespace winery
