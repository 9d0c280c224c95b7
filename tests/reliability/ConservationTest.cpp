// Plays the real headless game on a save file and kills it with SIGKILL at moments chosen by
// a seed, over and over, restarting it on the same save each time. Every restart must find:
// cash never below the last cash the game acknowledged, no upgrade level lower, and every
// good accounted for. Goods only ever move along the chain or grow (a pick adds grapes, a
// press turns half a grape into a barrel, a sale turns barrels into cash), so two totals can
// only grow:
//   barrels = in the stations + on the forklifts + sold (cash earned / wine price)
//   grapes  = in the baskets + on the trucks + flying into the machine + in the machine
//             + half a grape for every barrel above
// and after a restart each must be at least the highest total the game ever acknowledged.
// Half the kills land right after an answer, the other half inside a run of frames, so a kill
// may cut a frame in two: the game writes each transfer's gain before its loss. Every fifth
// round the player buys a speed upgrade through its window, so levels and spending are
// put to the test too.
// WINERY_KILLS=N sets the number of kills (default 100), WINERY_SEED=S the seed; the test
// prints both, with the goods lost.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/Runner.h"
#include "app/Session.h"
#include "core/Send.h"
#include "engine/storage/KeyValueStore.h"
#include "support/ForkedGame.h"
#include "support/LiveWinery.h"
#include "support/RunWinery.h"
#include "support/WorldTest.h"

namespace winery {
namespace {

using nlohmann::json;

int EnvInt(const char* name, int fallback) {
    const char* env = std::getenv(name);
    const int n = env ? std::atoi(env) : 0;
    return n > 0 ? n : fallback;
}

constexpr long long START = 1772366400;

// The goods and the balances of one acknowledged state.
struct Tally {
    double cash = 0;
    double barrels = 0;
    double grapes = 0;
    std::map<std::string, int> levels;
};

double Number(const json& v) {
    return v.is_number() ? v.get<double>() : 0.0;
}

Tally Count(const json& s, double cashSpent) {
    Tally t;
    t.cash = Number(s["cash"]);
    const double price = Number(s["office"]["winePrice"]);
    double barrels = price > 0 ? (t.cash + cashSpent) / price : 0;
    for (const json& st : s["stations"]) barrels += Number(st["count"]);
    for (const json& f : s["forklifts"]) barrels += Number(f["load"]);
    double grapes = 0;
    for (const json& w : s["field"]["workers"]) grapes += Number(w["basket"]);
    for (const json& tr : s["office"]["trucks"]) grapes += Number(tr["load"]);
    grapes += Number(s["machine"]["grapes"]);
    if (s["machine"].contains("unloadGrapes")) grapes += Number(s["machine"]["unloadGrapes"]);
    t.barrels = barrels;
    t.grapes = grapes + 0.5 * barrels;
    t.levels["machine"] = static_cast<int>(Number(s["machine"]["level"]));
    t.levels["workers"] = static_cast<int>(s["field"]["workers"].size());
    t.levels["trucks"] = static_cast<int>(s["office"]["trucks"].size());
    t.levels["forklifts"] = static_cast<int>(s["forklifts"].size());
    return t;
}

// The levels bought during the test, read from the save through the protocol.
constexpr const char* LEVEL_KEYS[] = {"0_GrapeData_WorkerSpeed", "0_TruckData_TruckSpeed"};

int StoredLevel(test::LiveWinery& game, const char* key) {
    const json a = game.Do({{"cmd", "store"}, {"key", key}});
    return a.value("exists", false) ? a["value"].get<int>() : 1;
}

TEST(ConservationTest, KilledAtRandomTheChainLosesNoGrapeNoBarrelAndNoCash) {
    ::signal(SIGPIPE, SIG_IGN);
    const int kills = EnvInt("WINERY_KILLS", 100);
    const unsigned seed = static_cast<unsigned>(EnvInt("WINERY_SEED", 20261230));
    std::mt19937 random(seed);
    const test::TempDir dir;
    const std::string path = dir.File("save.db");
    {
        // A returning player (during the tutorial nothing of the chain is saved) with five
        // workers, three quick trucks and two forklifts, and the press still at level 1, where
        // it overflows and breaks.
        auto store = engine::Storage::Open(path);
        store->SetInt("TutorialID", 2);
        store->SetInt("0_GrapeData_WorkerCount", 3);
        store->SetInt("0_TruckData_TruckCount", 3);
        store->SetInt("0_TruckData_TruckSpeed", 10);
        store->SetInt("0_MachineData_ForkliftCount", 2);
    }

    Tally best;  // the highest totals and balances acknowledged so far
    bool any = false;
    double clock = START, lostGrapes = 0, lostBarrels = 0, lostCash = 0, spent = 0;
    int lowerLevels = 0, midFrameKills = 0, inFlight = 0, onForks = 0;
    const auto acknowledge = [&](const Tally& t) {
        if (!any) {
            best = t;
            any = true;
            return;
        }
        best.cash = t.cash;
        best.barrels = std::max(best.barrels, t.barrels);
        best.grapes = std::max(best.grapes, t.grapes);
        for (const auto& [k, v] : t.levels) best.levels[k] = std::max(best.levels[k], v);
    };

    for (int k = 0; k < kills; ++k) {
        test::LiveWinery game(
            {"--store", path, "--log-level", "off", "--clock", std::to_string(static_cast<long long>(clock))});
        // Through the loading screen into play; nothing of the chain moves before play starts.
        const json started = game.Do({{"cmd", "advance"}, {"seconds", 3.5}});
        ASSERT_TRUE(started.value("ok", false)) << "round " << k << ": " << started.dump();
        const json s = game.Do({{"cmd", "state"}});
        ASSERT_TRUE(s.value("ok", false)) << "round " << k;
        ASSERT_EQ(s["gameState"], "Battle") << "round " << k;
        const Tally now = Count(s, spent);
        if (any) {
            const double g = best.grapes - now.grapes, b = best.barrels - now.barrels, c = best.cash - now.cash;
            if (g > 1e-3) lostGrapes += g;
            if (b > 1e-3) lostBarrels += b;
            if (c > 0) lostCash += c;
            EXPECT_LE(g, 1e-3) << "round " << k << ": " << g << " grapes lost";
            EXPECT_LE(b, 1e-3) << "round " << k << ": " << b << " barrels lost";
            EXPECT_LE(c, 0) << "round " << k << ": " << c << " cash lost";
            for (const auto& [name, level] : now.levels) {
                lowerLevels += level < best.levels[name];
                EXPECT_GE(level, best.levels[name]) << "round " << k << ": " << name;
            }
        }
        for (const char* key : LEVEL_KEYS) {
            const int level = StoredLevel(game, key);
            lowerLevels += level < best.levels[key];
            EXPECT_GE(level, best.levels[key]) << "round " << k << ": " << key << " went down";
            best.levels[key] = std::max(best.levels[key], level);
        }
        // A loss is counted once: the next rounds measure from what this start found.
        best.grapes = now.grapes;
        best.barrels = now.barrels;
        acknowledge(now);

        // Now and then the player buys an upgrade (a speed: the wine price stays, so cash
        // still counts barrels), through the window and its buy button as a player would.
        if (k % 5 == 4) {
            const bool grape = k % 10 == 4;
            const std::string window = grape ? "GrapeUpgradeWindow" : "OfficeUpgradeWindow";
            const std::string stat = grape ? "WorkerSpeed" : "TruckSpeed";
            if (game.Do({{"cmd", "tapObject"}, {"tag", grape ? "Grape" : "Office"}}).value("ok", false)) {
                game.Do({{"cmd", "advance"}, {"seconds", 0.5}});
                // A click runs no frame: the cash changes by the price alone.
                const double before = Number(game.Do({{"cmd", "state"}})["cash"]);
                game.Do({{"cmd", "click"}, {"path", "Win_" + window + "/Root/bg/Box/list/" + stat + "/Btn_upgrade"}});
                const json after = game.Do({{"cmd", "state"}});
                spent += before - Number(after["cash"]);
                acknowledge(Count(after, spent));
                game.Do({{"cmd", "click"}, {"path", "Win_" + window + "/Root/bg/Btn_closed"}});
                for (const char* key : LEVEL_KEYS)
                    best.levels[key] = std::max(best.levels[key], StoredLevel(game, key));
            }
        }

        // Play on in steps of random length, each one acknowledged: long enough for the trucks
        // to reach the crane, which every start finds back at the vineyard.
        const int steps = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < steps; ++i) {
            const double seconds = 0.05 + static_cast<double>(random() % 3000) / 100.0;
            const json a = game.Do({{"cmd", "advance"}, {"seconds", seconds}});
            ASSERT_TRUE(a.value("ok", false)) << "round " << k;
            const json st = game.Do({{"cmd", "state"}});
            ASSERT_TRUE(st.value("ok", false)) << "round " << k;
            acknowledge(Count(st, spent));
            clock = Number(st["clock"]);
            if (i + 1 == steps && k % 2 == 0) {
                // Killed right after this answer: were goods on their way?
                inFlight += Number(st["machine"].value("unloadGrapes", json(0))) > 0;
                for (const json& f : st["forklifts"]) onForks += Number(f["load"]) > 0;
            }
        }
        if (k % 2 == 1) {
            // Inside a run of frames: the kill may land in the middle of any frame's writes.
            game.Send(json({{"cmd", "advance"}, {"seconds", 30}}).dump());
            std::this_thread::sleep_for(std::chrono::microseconds(random() % 150000));
            ++midFrameKills;
        }
        ASSERT_TRUE(game.Kill()) << "round " << k << ": the game had stopped";
        clock += 31;  // the next start is later on the real clock than anything this run saw
    }
    std::cout << "[ conservation ] seed " << seed << ", " << kills << " kills (" << midFrameKills
              << " inside a run of frames), goods lost: " << lostGrapes << " grapes, " << lostBarrels
              << " barrels, cash lost " << lostCash << ", levels lowered " << lowerLevels << "\n";
    std::cout << "[ conservation ] totals reached: " << best.grapes << " grapes, " << best.barrels << " barrels; "
              << spent << " cash spent on upgrades; killed with grapes flying into the machine " << inFlight
              << " times, with barrels on a forklift " << onForks << " times\n";
    EXPECT_EQ(lostGrapes, 0);
    EXPECT_EQ(lostBarrels, 0);
    EXPECT_EQ(lostCash, 0);
    // The run exercised the whole chain: barrels were made and sold.
    EXPECT_GT(best.barrels, 20);
    EXPECT_GT(best.cash, 0);
    EXPECT_GT(spent, 0) << "no upgrade was bought; the levels were not put to the test";
}

// A kill inside one game action: a purchase (its price and its level) or the collection of
// offline earnings (clearing the offer and paying it). The game dies either while the action
// announces the new cash, between its writes, or the moment the first of its writes reaches
// the save; either way the save then holds the whole action or none of it.
enum class Action { Purchase, Collection };
enum class KillAt { CashAnnounced, FirstWriteSaved };
struct ActionKillCase {
    const char* name;
    Action action;
    KillAt at;
};

class ConservationInsideActionTest : public test::WorldTest, public ::testing::WithParamInterface<ActionKillCase> {};

constexpr const char* CASH = "5000";
constexpr const char* OFFER = "777";

// The child: plays the game in this process on the save and dies inside the action.
[[noreturn]] void PlayAndDieInside(const ActionKillCase& c, const std::string& path) {
    static bool armed = false;
    static Action action = c.action;
    // Runs after each write reaches the store (after the whole action, inside a transaction).
    engine::Storage::SetAfterWrite([] {
        if (!armed) return;
        const engine::KeyValueStore& store = engine::Storage::Current();
        const bool written = action == Action::Purchase ? store.GetString("Gold", "") != CASH
                                                        : store.GetString("OfflinePendingReward", "") == "0";
        if (written) ::raise(SIGKILL);
    });
    app::Session session(test::HeadlessOnSave(path, static_cast<double>(START)), WINERY_EXE);
    app::Runner runner(session);
    runner.HandleLine(R"({"cmd":"advance","seconds":3.5})");
    std::string button = "Win_OfflineWindow/Root/bg/Btn_closed";
    if (c.action == Action::Purchase) {
        if (!runner.HandleLine(R"({"cmd":"tapObject","tag":"Grape"})").value("ok", false)) ::_exit(3);
        button = "Win_GrapeUpgradeWindow/Root/bg/Box/list/WorkerSpeed/Btn_upgrade";
    }
    runner.HandleLine(R"({"cmd":"advance","seconds":0.5})");
    if (c.at == KillAt::CashAnnounced) {
        static int receiver = 0;
        Send::RegisterMsg(SendType::GoldChange,
                          BroadcastCallBack(&receiver, "Die", [](Payload&) { ::raise(SIGKILL); }));
    } else {
        armed = true;
    }
    const json clicked = runner.HandleLine(json({{"cmd", "click"}, {"path", button}}).dump());
    ::_exit(clicked.value("ok", false) ? 2 : 4);  // the action ran to its end: no kill inside it
}

TEST_P(ConservationInsideActionTest, TheSaveHoldsTheWholeActionOrNoneOfIt) {
    const ActionKillCase c = GetParam();
    const test::TempDir dir;
    const std::string path = dir.File("save.db");
    {
        auto store = engine::Storage::Open(path);
        store->SetInt("TutorialID", 2);
        store->SetString("Gold", CASH);
        if (c.action == Action::Collection) {
            // An offer left on the window by the previous run comes back at the start.
            store->SetString("OfflinePendingReward", OFFER);
            store->SetString("OfflinePendingTime", "120");
            store->SetString("OfflinePendingAway", "120");
        }
    }
    const int status = test::RunForked([&] { PlayAndDieInside(c, path); });
    ASSERT_TRUE(test::KilledBySigkill(status))
        << "the game was not killed inside the action (exit " << test::ExitCode(status) << ")";

    auto store = engine::Storage::Open(path);
    const std::string cash = store->GetString("Gold", "");
    std::cout << "[ conservation ] killed inside " << c.name << ": the save holds cash " << cash << ", "
              << (c.action == Action::Purchase
                      ? "WorkerSpeed level " + std::to_string(store->GetInt("0_GrapeData_WorkerSpeed", 1))
                      : "offer " + store->GetString("OfflinePendingReward", "0"))
              << "\n";
    if (c.action == Action::Purchase) {
        const int level = store->GetInt("0_GrapeData_WorkerSpeed", 1);
        EXPECT_TRUE((cash == CASH && level == 1) || (cash != CASH && level == 2))
            << "cash " << cash << " beside level " << level;
        EXPECT_LE(std::stod(cash), std::stod(CASH));
    } else {
        const std::string offer = store->GetString("OfflinePendingReward", "0");
        EXPECT_TRUE((cash == CASH && offer == OFFER) || (cash == "5777" && offer == "0"))
            << "cash " << cash << " beside the offer " << offer;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Actions, ConservationInsideActionTest,
    ::testing::Values(ActionKillCase{"PurchaseKilledAsItPays", Action::Purchase, KillAt::CashAnnounced},
                      ActionKillCase{"PurchaseKilledAtItsFirstSavedWrite", Action::Purchase, KillAt::FirstWriteSaved},
                      ActionKillCase{"CollectionKilledAsItPays", Action::Collection, KillAt::CashAnnounced},
                      ActionKillCase{"CollectionKilledAtItsFirstSavedWrite", Action::Collection,
                                     KillAt::FirstWriteSaved}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace winery
