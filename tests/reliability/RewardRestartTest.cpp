// The reward timers across a real restart of the game binary on a save file: a game killed
// during play is paid offline earnings for a few seconds at most, not for the time played;
// a running boost and the aircraft's wait resume with the time they have left (never more
// than their length, however the clock moved while the game was closed); and damaged or
// absurd saved moments start their timers as "none" with one warning and pay nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/storage/KeyValueStore.h"
#include "support/LiveWinery.h"
#include "support/RunWinery.h"

namespace winery {
namespace {

using nlohmann::json;

constexpr std::int64_t START = 1772366400;
constexpr const char* MACHINE_OFFER = "Win_BattleWindow/Root/AD_Up/Content/MachineUp";

// A save of a returning player (the tutorial, which writes no stamps, is done).
std::string ReturningPlayer(const test::TempDir& dir) {
    const std::string store = dir.File("save.db");
    auto s = engine::Storage::Open(store);
    s->SetInt("TutorialID", 2);
    // Sales paid 3.5 cash a second over the last five minutes of play.
    s->SetString("0_SecondIncome", "3.5 300");
    return store;
}

// The seconds away the game measured on its return ("OffTime :N" in its log), or -1.
long long MeasuredOffTime(const json& logAnswer) {
    long long found = -1;
    for (const json& line : logAnswer["lines"]) {
        const std::string text = line.value("text", "");
        if (text.rfind("OffTime :", 0) == 0) found = std::stoll(text.substr(9));
    }
    return found;
}

bool Listed(const json& state, const std::string& window) {
    for (const json& w : state["openWindows"])
        if (w == window) return true;
    return false;
}

TEST(RewardRestartTest, AGameKilledDuringPlayIsPaidOnlyItsLastFewSeconds) {
    const test::TempDir dir;
    const std::string store = ReturningPlayer(dir);
    json before;
    {
        test::LiveWinery game(
            {"--store", store, "--clock", std::to_string(START), "--ads", "instant", "--log-level", "off"});
        // Loading, then two minutes of play with cash coming in.
        ASSERT_TRUE(game.Do({{"cmd", "advance"}, {"seconds", 4}})["ok"].get<bool>());
        for (int i = 0; i < 12; ++i) ASSERT_TRUE(game.Do({{"cmd", "advance"}, {"seconds", 10}})["ok"].get<bool>());
        before = game.Do({{"cmd", "state"}});
        ASSERT_GT(before["cash"].get<double>(), 0);
        ASSERT_TRUE(game.Kill());
    }
    // Started again one second later.
    const std::int64_t killedAt = static_cast<std::int64_t>(before["clock"].get<double>());
    const auto after = test::RunWinery({"--store", store, "--clock", std::to_string(killedAt + 1), "--ads", "instant"},
                                       {R"({"cmd":"advance","seconds":4})", R"({"cmd":"state"})", R"({"cmd":"log"})"});
    ASSERT_EQ(after.exitCode, 0) << after.stderrText;
    const json& state = after.answers.at(1);
    const long long offTime = MeasuredOffTime(after.answers.at(2));
    const double income = before["machine"]["secondIncome"].get<double>();
    const double offered = Listed(state, "OfflineWindow") ? state["offline"]["offer"]["reward"].get<double>() : 0.0;
    std::cout << "killed after 120 s of play, restarted 1 s later: time away measured " << offTime
              << " s, offline offer " << offered << " cash (" << (income > 0 ? offered / income : 0)
              << " s of income)\n";
    ASSERT_GE(offTime, 0) << "the return was measured";
    // The stamp is at most five seconds old at the kill; one second passes and loading takes
    // three before the return is measured.
    EXPECT_LE(offTime, 10);
    EXPECT_FALSE(Listed(state, "OfflineWindow"));
    EXPECT_LE(offered, income * 10 * 0.5);
}

// The offline window open and not collected when the game is killed: the next start
// offers the same reward again, and it is paid once.
TEST(RewardRestartTest, AnUncollectedOfflineRewardSurvivesAKill) {
    const test::TempDir dir;
    const std::string store = ReturningPlayer(dir);
    json offered;
    {
        test::LiveWinery game({"--store", store, "--clock", std::to_string(START), "--log-level", "off"});
        game.Do({{"cmd", "advance"}, {"seconds", 10}});
        game.Do({{"cmd", "focus"}, {"value", false}});
        game.Do({{"cmd", "clock"}, {"shift", 200}});
        game.Do({{"cmd", "focus"}, {"value", true}});
        game.Do({{"cmd", "frames"}, {"n", 2}});
        offered = game.Do({{"cmd", "state"}});
        ASSERT_TRUE(Listed(offered, "OfflineWindow")) << offered.dump();
        ASSERT_TRUE(game.Kill());
    }
    const double reward = offered["offline"]["offer"]["reward"].get<double>();
    const std::int64_t killedAt = static_cast<std::int64_t>(offered["clock"].get<double>());
    const auto after =
        test::RunWinery({"--store", store, "--clock", std::to_string(killedAt + 1)},
                        {R"({"cmd":"advance","seconds":4})", R"({"cmd":"state"})",
                         R"({"cmd":"inspect","path":"Win_OfflineWindow/Root/bg/Outline/Text"})",
                         R"({"cmd":"click","path":"Win_OfflineWindow/Root/bg/Btn_closed"})", R"({"cmd":"state"})",
                         R"({"cmd":"focus","value":false})", R"({"cmd":"focus","value":true})",
                         R"({"cmd":"frames","n":2})", R"({"cmd":"state"})"});
    ASSERT_EQ(after.exitCode, 0) << after.stderrText;
    const json& back = after.answers.at(1);
    ASSERT_TRUE(Listed(back, "OfflineWindow")) << back.dump();
    EXPECT_GE(back["offline"]["offer"]["reward"].get<double>(), reward);
    // The few seconds between the kill and the return are added to it.
    const std::int64_t paidFor = back["offline"]["offer"]["paidSeconds"].get<std::int64_t>();
    EXPECT_GE(paidFor, 200);
    EXPECT_LE(paidFor, 210);
    EXPECT_EQ(after.answers.at(2)["text"].get<std::string>().rfind("Offline : 00:03:2", 0), 0u);
    const double paid = after.answers.at(4)["cash"].get<double>() - back["cash"].get<double>();
    EXPECT_NEAR(paid, back["offline"]["offer"]["reward"].get<double>(), 1);
    // Collected: it is not offered again.
    EXPECT_FALSE(Listed(after.answers.at(8), "OfflineWindow"));
}

// A boost taken, the game closed ten seconds later, started again after the clock moved.
TEST(RewardRestartTest, ARunningBoostAndTheAircraftWaitResumeWithinTheirLength) {
    struct Case {
        const char* name;
        std::int64_t closed;  // seconds on the clock between the quit and the restart
        bool running;         // the boost still runs after the restart
        double minLeft, maxLeft;
    };
    const Case cases[] = {
        {"back 30 s later", 30, true, 40, 52},
        {"back ten minutes later", 600, false, 0, 0},
        {"clock set back two days", -2 * 86400, true, 80, 90},
        {"clock set 400 days ahead", 400LL * 86400, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const test::TempDir dir;
        const std::string store = ReturningPlayer(dir);
        const auto first = test::RunWinery(
            {"--store", store, "--clock", std::to_string(START), "--ads", "instant"},
            {R"({"cmd":"advance","seconds":35})", json({{"cmd", "click"}, {"path", MACHINE_OFFER}}).dump(),
             R"({"cmd":"click","path":"Win_ADUpWindow/Root/bg/Btn_ADS"})", R"({"cmd":"frames","n":2})",
             R"({"cmd":"advance","seconds":10})", R"({"cmd":"state"})", R"({"cmd":"quit"})"});
        ASSERT_EQ(first.exitCode, 0) << first.stderrText;
        const json& played = first.answers.at(5);
        ASSERT_EQ(played["boosts"][0]["state"], "InUse") << played["boosts"].dump();
        const std::int64_t quitAt = static_cast<std::int64_t>(played["clock"].get<double>());

        const auto second =
            test::RunWinery({"--store", store, "--clock", std::to_string(quitAt + c.closed)},
                            {R"({"cmd":"advance","seconds":4})", R"({"cmd":"state"})",
                             json({{"cmd", "inspect"}, {"path", std::string(MACHINE_OFFER) + "Time"}}).dump()});
        ASSERT_EQ(second.exitCode, 0) << second.stderrText;
        const json& state = second.answers.at(1);
        const json& boost = state["boosts"][0];
        EXPECT_EQ(boost["state"] == "InUse", c.running) << boost.dump();
        EXPECT_EQ(state["machine"]["machineSpeedUp"].get<bool>(), c.running);
        if (c.running) {
            const double left = boost["remaining"].get<double>();
            EXPECT_GE(left, c.minLeft);
            EXPECT_LE(left, c.maxLeft);
            // The HUD shows the countdown of the resumed boost.
            EXPECT_EQ(second.answers.at(2)["active"], true);
        }
        // The aircraft's wait never exceeds its sixty seconds, nor reads below zero.
        const json& aircraft = state["aircraft"];
        EXPECT_GE(aircraft["wait"].get<double>(), 0);
        EXPECT_LE(aircraft["wait"].get<double>(), 60);
        if (c.closed > 0) EXPECT_TRUE(aircraft["out"].get<bool>()) << "the wait ran out while closed";
    }
}

// Damaged and absurd moments under every timer's key: each starts as none, is reported
// once, and pays nothing.
TEST(RewardRestartTest, DamagedSavedMomentsStartAsNoneWithOneWarning) {
    const std::vector<std::string> keys = {"DoubleRvTime", "OfflineDate", "MachineUp_ADUpEndTime", "AircraftDueTime",
                                           "LastSignedStamp"};
    const std::vector<std::string> bad = {"soon", "-5", std::to_string(START + 10LL * 365 * 86400), "nan",
                                          "9223372036854775807"};
    for (const std::string& text : bad) {
        SCOPED_TRACE(text);
        const test::TempDir dir;
        const std::string store = ReturningPlayer(dir);
        {
            auto save = engine::Storage::Open(store);
            for (const std::string& key : keys) save->SetString(key, text);
        }
        const auto run = test::RunWinery({"--store", store, "--clock", std::to_string(START)},
                                         {R"({"cmd":"advance","seconds":4})", R"({"cmd":"state"})", R"({"cmd":"log"})",
                                          R"({"cmd":"store","key":"DoubleRvTime"})"});
        ASSERT_EQ(run.exitCode, 0) << run.stderrText;
        const json& state = run.answers.at(1);
        EXPECT_FALSE(state["doubleRevenue"]["inUse"].get<bool>());
        EXPECT_FALSE(Listed(state, "OfflineWindow"));
        EXPECT_EQ(state["boosts"][0]["state"], "Ready");
        EXPECT_FALSE(state["machine"]["machineSpeedUp"].get<bool>());
        EXPECT_FALSE(state["aircraft"]["out"].get<bool>());
        EXPECT_LT(state["aircraft"]["wait"].get<double>(), 5) << "the wait starts afresh";
        EXPECT_EQ(state["cash"].get<double>(), 0);
        EXPECT_EQ(run.answers.at(3)["value"], "0") << "the damaged text is cleared";
        int warnings = 0;
        for (const json& line : run.answers.at(2)["lines"])
            if (line["level"] == "warning" && line["text"].get<std::string>().find("Saved time ") == 0) ++warnings;
        // Each of the five is reported once, though the sign-in re-derives its days often.
        EXPECT_EQ(warnings, 5);
    }
}

}  // namespace
}  // namespace winery
