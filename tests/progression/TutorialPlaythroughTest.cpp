// The built game played through its base tutorial over the automation protocol, doing only
// what the hints and the finger ask for, and a second launch after quitting halfway.
//
// The playthrough script (each step waits in one-second chunks, with a limit):
//   1. advance 4 s: loading ends, the guide shows hint 0 (Welcome)
//   2. tap the screen: hint 0 closes (WorkerGather); the speed-up button shows
//   3. press Btn_AddSpeed down, advance until UpgradeGrape, lift it
//   4. tapObject "Grape": the vineyard's upgrade window opens (finger on the free upgrade)
//   5. click WorkerSpeed's buy button, click the close button: hint 1
//   6. tap, tap, tap: hints 1, 2 and 3 close (WorkerDesc, then LoadingTruck)
//   7. advance until TruckTransport; press Btn_AddSpeed until hint 4 (the truck unloads); lift; tap
//   8. advance until UpgradeMachine (hint 5); tap, tap: hints 5 and 6 close, the finger shows
//   9. tapObject "Machine", click StationCapacity's buy button, click close: Product
//  10. advance until Forklift; press Btn_AddSpeed until UpgradeOffice (hint 7, the sale); lift
//  11. tap (hint 7), tapObject "Office" once the camera shows it, click WinePrice's buy button, click close: hint 8
//  12. tap: the tutorial ends, the HUD opens
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/LiveWinery.h"
#include "support/RunWinery.h"

namespace winery {
namespace {

using nlohmann::json;

class TutorialPlaythroughTest : public ::testing::Test {
protected:
    void SetUp() override { store = dir.File("save.db"); }

    void Start() {
        game = std::make_unique<test::LiveWinery>(
            std::vector<std::string>{"--store", store, "--clock", "1772366400", "--ads", "instant"});
    }
    json Do(const json& cmd) {
        json a = game->Do(cmd);
        EXPECT_EQ(a.value("ok", false), true) << cmd.dump() << " -> " << a.dump();
        return a;
    }
    json State() { return game->Do({{"cmd", "state"}}); }
    json Tutorial() { return State()["tutorial"]; }
    void Tap() { Do({{"cmd", "tap"}, {"x", 270}, {"y", 480}}); }
    void Advance(double s) { Do({{"cmd", "advance"}, {"seconds", s}}); }
    void Press(bool down) {
        if (down)
            Do({{"cmd", "press"}, {"path", "Win_GuideWindow/Root/Btn_AddSpeed"}, {"down", true}});
        else
            Do({{"cmd", "press"}, {"down", false}});
    }
    // Opens the upgrade window of the part tagged `tag`, buys the row `stat` and closes it.
    // As a player does, it taps once the camera has brought the part on screen (the guide's
    // camera glides to it when the step begins), within a few seconds.
    void UpgradeFree(const std::string& tag, const std::string& window, const std::string& stat) {
        json tapped;
        for (int i = 0; i < 20; ++i) {
            tapped = game->Do({{"cmd", "tapObject"}, {"tag", tag}});
            if (tapped.value("ok", false)) break;
            Advance(0.25);
        }
        ASSERT_EQ(tapped.value("ok", false), true) << tapped.dump();
        Advance(1);
        ASSERT_EQ(State()["upgradeWindow"], window);
        const double cash = State()["cash"];
        const std::string button = "Win_" + window + "/Root/bg/Box/list/" + stat + "/Btn_upgrade";
        EXPECT_EQ(Do({{"cmd", "inspect"}, {"path", button + "/gold"}})["plainText"], "Free")
            << "the button says the level is given, not a price";
        EXPECT_EQ(Do({{"cmd", "inspect"}, {"path", button + "/coin"}})["active"], false);
        Do({{"cmd", "click"}, {"path", button}});
        EXPECT_EQ(State()["cash"], cash) << "the tutorial's upgrade is free";
        EXPECT_GT(Do({{"cmd", "inspect"}, {"path", "Win_" + window + "/Root/bg/Box/list/" + stat}})["localScale"][0],
                  1.0)
            << "the bought row swells at once";
        Do({{"cmd", "click"}, {"path", "Win_" + window + "/Root/bg/Btn_closed"}});
        Advance(1);
    }
    // Advances in one-second chunks until `done` holds for the state; false after `limit` s.
    bool AdvanceUntil(const std::function<bool(const json&)>& done, double limit = 90) {
        for (double t = 0; t <= limit; t += 1) {
            if (done(State())) return true;
            Advance(1);
        }
        return false;
    }
    static std::function<bool(const json&)> AtStep(const std::string& step) {
        return [step](const json& s) { return s["tutorial"]["step"] == step; };
    }
    bool Stored(const std::string& key) { return game->Do({{"cmd", "store"}, {"key", key}})["exists"] == true; }

    test::TempDir dir;
    std::string store;
    std::unique_ptr<test::LiveWinery> game;
};

TEST_F(TutorialPlaythroughTest, TheHintsLeadAFirstPlayerToTheEnd) {
    Start();
    Advance(4);
    json s = State();
    ASSERT_EQ(s["openWindows"], json::array({"GuideWindow"}));
    EXPECT_EQ(s["timeScale"], 1.5);
    EXPECT_EQ(s["tutorial"]["gameCount"], 1);
    ASSERT_EQ(s["tutorial"]["hint"], 0);

    Tap();
    ASSERT_EQ(Tutorial()["step"], "WorkerGather");
    ASSERT_EQ(Tutorial()["speedButton"], true);
    Press(true);
    ASSERT_TRUE(AdvanceUntil(AtStep("UpgradeGrape"))) << Tutorial();
    Press(false);
    EXPECT_EQ(Tutorial()["finger"], true);
    UpgradeFree("Grape", "GrapeUpgradeWindow", "WorkerSpeed");
    ASSERT_EQ(Tutorial()["hint"], 1);
    for (const int hint : {1, 2, 3}) {
        ASSERT_EQ(Tutorial()["hint"], hint);
        Tap();
    }
    ASSERT_EQ(Tutorial()["step"], "LoadingTruck");

    ASSERT_TRUE(AdvanceUntil(AtStep("TruckTransport"))) << Tutorial();
    Press(true);
    ASSERT_TRUE(AdvanceUntil([](const json& st) { return st["tutorial"]["hint"] == 4; })) << Tutorial();
    Press(false);
    Tap();
    ASSERT_TRUE(AdvanceUntil(AtStep("UpgradeMachine"))) << Tutorial();

    // Halfway: the chain has moved grapes, but nothing of it is in the store.
    s = State();
    EXPECT_GT(s["machine"]["grapes"].get<double>(), 0) << s["machine"];
    EXPECT_FALSE(Stored("0_CurGrapeCount"));
    for (const json& w : s["field"]["workers"])
        EXPECT_FALSE(Stored("0_" + std::to_string(w["index"].get<int>()) + "_CurWorkerGrape"));
    EXPECT_FALSE(Stored("0_0_CurTruckGrape"));

    for (const int hint : {5, 6}) {
        ASSERT_EQ(Tutorial()["hint"], hint);
        Tap();
    }
    ASSERT_EQ(Tutorial()["finger"], true);
    UpgradeFree("Machine", "MachineUpgradeWindow", "StationCapacity");
    ASSERT_EQ(Tutorial()["step"], "Product");

    ASSERT_TRUE(AdvanceUntil(AtStep("Forklift"))) << Tutorial();
    Press(true);
    // The sale: what the forklift unloads at the train, at the wine price before its upgrade.
    double sold = 0;
    const double price = State()["office"]["winePrice"];
    ASSERT_TRUE(AdvanceUntil([&](const json& st) {
        for (const json& f : st["forklifts"])
            if (f["state"] == "Unloading") sold = f["load"].get<double>() * price;
        return st["tutorial"]["step"] == "UpgradeOffice";
    })) << Tutorial();
    Press(false);
    EXPECT_GT(sold, 0);
    // Barrels went through the stations and trucks drove loads, yet none of it was saved.
    const json stations = State()["stations"];
    for (const json& st : stations)
        EXPECT_FALSE(Stored("0_" + std::to_string(st["index"].get<int>()) + "_CurWineCount"));
    EXPECT_FALSE(Stored("0_CurGrapeCount"));
    ASSERT_EQ(Tutorial()["hint"], 7);
    Tap();
    UpgradeFree("Office", "OfficeUpgradeWindow", "WinePrice");
    ASSERT_EQ(Tutorial()["hint"], 8);
    Tap();
    Advance(1);

    s = State();
    EXPECT_EQ(s["openWindows"], json::array({"BattleWindow"}));
    EXPECT_EQ(s["timeScale"], 1.0);
    EXPECT_EQ(s["tutorial"]["id"], 2);
    EXPECT_EQ(s["tutorial"]["step"], "None");
    EXPECT_EQ(s["cash"], sold);
    EXPECT_EQ(s["camera"]["size"], s["camera"]["startSize"]) << "the whole estate";
    EXPECT_EQ(game->Do({{"cmd", "store"}, {"key", "TutorialID"}})["value"], 2);

    std::vector<std::string> steps;
    const json events = game->Do({{"cmd", "events"}});
    for (const json& e : events["events"])
        if (e.value("id", "").rfind("Tutorial_", 0) == 0) steps.push_back(e["id"]);
    EXPECT_EQ(steps,
              (std::vector<std::string>{
                  "Tutorial_Welcome_Complete", "Tutorial_WorkerGather_Complete", "Tutorial_UpgradeGrape_Complete",
                  "Tutorial_WorkerDesc_Complete", "Tutorial_LoadingTruck_Complete", "Tutorial_TruckTransport_Complete",
                  "Tutorial_TruckUnload_Complete", "Tutorial_UpgradeMachine_Complete", "Tutorial_Product_Complete",
                  "Tutorial_Forklift_Complete", "Tutorial_UpgradeOffice_Complete"}));

    // Saving is back: the next basket change is written.
    ASSERT_TRUE(AdvanceUntil(
        [&](const json& st) {
            for (const json& w : st["field"]["workers"])
                if (Stored("0_" + std::to_string(w["index"].get<int>()) + "_CurWorkerGrape")) return true;
            return false;
        },
        60));
    EXPECT_EQ(game->Wait(), 0);
}

TEST_F(TutorialPlaythroughTest, QuittingHalfwaySkipsItOnTheNextLaunch) {
    Start();
    Advance(4);
    Tap();
    Advance(5);
    ASSERT_EQ(Tutorial()["step"], "WorkerGather");
    Do({{"cmd", "quit"}});
    ASSERT_EQ(game->Wait(), 0);

    Start();
    Advance(4);
    const json s = State();
    EXPECT_EQ(s["tutorial"]["gameCount"], 2);
    EXPECT_EQ(s["tutorial"]["id"], 2);
    EXPECT_EQ(s["tutorial"]["step"], "None");
    EXPECT_EQ(s["openWindows"], json::array({"BattleWindow"}));
    EXPECT_EQ(s["timeScale"], 1.0);
    EXPECT_EQ(game->Do({{"cmd", "store"}, {"key", "TutorialID"}})["value"], 2);
}

}  // namespace
}  // namespace winery
