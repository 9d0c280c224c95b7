// The conservation of an estate across a new vintage: the game is killed with SIGKILL at each
// moment of one, from the held confirm through the writes and the rebuild into the next
// vintage's play, and the save it leaves must hold one whole estate: the old one with its
// old bonus, or the new one with the new bonus, never a mix of the two and never a bonus
// lost. A relaunch on that save then plays the vintage the save says.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "app/Runner.h"
#include "app/Session.h"
#include "engine/storage/KeyValueStore.h"
#include "model/VintageMgr.h"
#include "support/ForkedGame.h"
#include "support/LiveWinery.h"
#include "support/RunWinery.h"
#include "support/WorldTest.h"

namespace winery {
namespace {

using nlohmann::json;

constexpr long long START = 1772366400;
constexpr const char* CASH = "5000";
// The levels the old estate had bought; a new vintage puts each back to 1.
constexpr struct {
    const char* key;
    int level;
} LEVELS[] = {{"0_GrapeData_WorkerSpeed", 5},
              {"0_MachineData_MachineLv", 2},
              {"0_TruckData_WinePrice", 8},
              {"0_TruckData_TruckCapacity", 3}};

// This vintage's sales: enough for a new vintage of +30 %.
double OldSales() {
    return 0.09 * VintageMgr::BONUS_SCALE;
}

enum class KillAt {
    // The finger is still on the button, a frame before the hold is full.
    Holding,
    // The moment the first of the new vintage's writes reaches the save.
    FirstWriteSaved,
    // The frame the game starts again: the loading screen of the new vintage.
    Rebuilding,
    // Two seconds into the new vintage's play.
    Playing,
};

struct KillCase {
    const char* name;
    KillAt at;
};

class NewVintageKillTest : public test::WorldTest, public ::testing::WithParamInterface<KillCase> {};

// The child: plays the game in this process on the save and dies at the case's moment.
[[noreturn]] void TakeVintageAndDie(KillAt at, const std::string& path) {
    static bool armed = false;
    engine::Storage::SetAfterWrite([] {
        if (!armed) return;
        // Any sign of the new vintage in the save: the first stat put back, the cash, the count.
        const engine::KeyValueStore& store = engine::Storage::Current();
        if (store.GetInt(LEVELS[0].key, 0) == 1 || store.GetString("Gold", "") == "0" ||
            store.GetInt("Vintage", 1) == 2)
            ::raise(SIGKILL);
    });
    app::Session session(test::HeadlessOnSave(path, static_cast<double>(START)), WINERY_EXE);
    app::Runner runner(session);
    runner.HandleLine(R"({"cmd":"advance","seconds":3.5})");
    if (!runner.HandleLine(R"({"cmd":"click","path":"Win_BattleWindow/Root/Vintage/btnNewVintage"})")
             .value("ok", false))
        ::_exit(3);
    runner.HandleLine(R"({"cmd":"advance","seconds":0.5})");
    if (!runner.HandleLine(R"({"cmd":"press","path":"Win_VintageWindow/Root/bg/Btn_Hold","down":true})")
             .value("ok", false))
        ::_exit(4);
    runner.HandleLine(R"({"cmd":"advance","seconds":1.3})");
    if (at == KillAt::Holding) ::raise(SIGKILL);
    if (at == KillAt::FirstWriteSaved) armed = true;
    for (int frame = 0; frame < 60; ++frame) {
        runner.HandleLine(R"({"cmd":"frames","n":1})");
        if (runner.HandleLine(R"({"cmd":"state"})")["gameState"] == "Loading") {
            if (at == KillAt::Rebuilding) ::raise(SIGKILL);
            runner.HandleLine(R"({"cmd":"advance","seconds":5.5})");
            if (at == KillAt::Playing) ::raise(SIGKILL);
            ::_exit(2);  // not killed where the case meant to
        }
    }
    ::_exit(5);  // the hold never started a new vintage
}

TEST_P(NewVintageKillTest, TheSaveHoldsTheOldEstateWithItsBonusOrTheNewOneWithItsOwn) {
    const KillCase c = GetParam();
    const test::TempDir dir;
    const std::string path = dir.File("save.db");
    {
        auto store = engine::Storage::Open(path);
        store->SetInt("TutorialID", 2);
        store->SetString("Gold", CASH);
        store->SetString("Diamond", "12");
        store->SetString("VintageSales", std::to_string(static_cast<long long>(OldSales())));
        for (const auto& l : LEVELS) store->SetInt(l.key, l.level);
    }
    const int status = test::RunForked([&] { TakeVintageAndDie(c.at, path); });
    ASSERT_TRUE(test::KilledBySigkill(status))
        << "the game was not killed at its moment (exit " << test::ExitCode(status) << ")";

    bool isNew = false;
    {
        auto store = engine::Storage::Open(path);
        const int vintage = store->GetInt("Vintage", 1);
        const double past = std::stod(store->GetString("VintagePastSales", "0"));
        const double sales = std::stod(store->GetString("VintageSales", "0"));
        const double cash = std::stod(store->GetString("Gold", "0"));
        int levelsAtOne = 0;
        for (const auto& l : LEVELS) levelsAtOne += store->GetInt(l.key, 1) == 1;
        isNew = vintage == 2;
        if (isNew) {
            EXPECT_GE(past, OldSales()) << "the new bonus lost sales of the old vintage";
            EXPECT_EQ(levelsAtOne, 4) << "a new vintage beside levels of the old estate";
            EXPECT_LT(cash, std::stod(CASH)) << "a new vintage beside the old estate's cash";
            EXPECT_LT(sales, OldSales() / 10);
        } else {
            EXPECT_EQ(vintage, 1);
            EXPECT_EQ(past, 0) << "the old estate beside a bonus it has not earned";
            EXPECT_EQ(levelsAtOne, 0) << "the old estate lost levels";
            EXPECT_GE(cash, std::stod(CASH)) << "the old estate lost cash";
            EXPECT_GE(sales, OldSales()) << "the old vintage lost sales";
        }
        EXPECT_EQ(store->GetString("Diamond", ""), "12");
    }
    const bool expectNew = c.at != KillAt::Holding;
    EXPECT_EQ(isNew, expectNew);

    // A relaunch plays the vintage the save holds, with the bonus that belongs to it.
    test::LiveWinery game({"--store", path, "--log-level", "off", "--clock", std::to_string(START + 60)});
    ASSERT_TRUE(game.Do({{"cmd", "advance"}, {"seconds", 4}}).value("ok", false));
    const json s = game.Do({{"cmd", "state"}});
    ASSERT_EQ(s["gameState"], "Battle");
    EXPECT_EQ(s["vintage"]["count"], isNew ? 2 : 1);
    EXPECT_EQ(s["machine"]["level"], isNew ? 1 : 2);
    if (isNew)
        EXPECT_NEAR(s["vintage"]["bonus"].get<double>(), 0.3, 0.01);
    else
        EXPECT_EQ(s["vintage"]["bonus"], 0.0);
}

INSTANTIATE_TEST_SUITE_P(Moments, NewVintageKillTest,
                         ::testing::Values(KillCase{"Holding", KillAt::Holding},
                                           KillCase{"AtTheFirstSavedWrite", KillAt::FirstWriteSaved},
                                           KillCase{"Rebuilding", KillAt::Rebuilding},
                                           KillCase{"Playing", KillAt::Playing}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace winery
