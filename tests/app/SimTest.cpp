// The economy simulator: bad options are refused with a message and exit code 2; one seed
// gives byte-identical reports; the payback bot buys through all three upgrade windows and
// earns; the bot can play the tutorial through; a cash balance that is not a number stops
// the run with a fault.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>

#include "app/sim/SimOptions.h"
#include "app/sim/SimReport.h"
#include "app/sim/Simulator.h"
#include "engine/storage/KeyValueStore.h"
#include "model/CurrencyMgr.h"
#include "progression/TutorialMgr.h"
#include "support/RunWinery.h"
#include "support/WorldTest.h"

namespace winery::test {
namespace {

using app::sim::ParseSimOptions;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Runs `winery sim ARGS`; the exit code, standard error in `err`.
int RunSim(const std::string& args, const TempDir& dir, std::string& err) {
    const std::string cmd = std::string("'") + WINERY_EXE + "' sim " + args + " > '" + dir.File("out.txt") + "' 2> '" +
                            dir.File("err.txt") + "'";
    const int status = std::system(cmd.c_str());
    err = ReadFile(dir.File("err.txt"));
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SimOptionsTest, BadOptionsAreRefusedWithAMessage) {
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--hours", "0"}, "--hours"},
        {{"--hours", "-1"}, "--hours"},
        {{"--hours", "nan"}, "--hours"},
        {{"--hours"}, "needs a value"},
        {{"--seed", "1.5"}, "--seed"},
        {{"--fps", "0"}, "--fps"},
        {{"--strategy", "best"}, "--strategy"},
        {{"--ads", "some"}, "--ads"},
        {{"--tutorial", "maybe"}, "--tutorial"},
        {{"--away", "-5"}, "--away"},
        {{"--clock", "0"}, "--clock"},
        {{"--out", ""}, "--out"},
        {{"--frobnicate", "1"}, "unknown option"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseSimOptions(c.args, error)) << c.args.front();
        EXPECT_NE(error.find(c.message), std::string::npos) << c.args.front() << ": " << error;
    }
    std::string error;
    const auto o = ParseSimOptions({"--hours", "0.5", "--strategy", "cheapest", "--ads", "none", "--away", "600",
                                    "--away-every", "900", "--fps", "30", "--seed", "9"},
                                   error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->strategy, app::sim::Strategy::Cheapest);
    EXPECT_FALSE(o->ads);
    EXPECT_DOUBLE_EQ(o->awayEvery, 900);
    EXPECT_EQ(o->fps, 30);
}

TEST(SimExeTest, BadOptionExitsTwoWithAMessage) {
    TempDir dir;
    std::string err;
    EXPECT_EQ(RunSim("--strategy best", dir, err), 2);
    EXPECT_NE(err.find("--strategy takes none, greedy, cheapest or payback"), std::string::npos) << err;
}

TEST(SimExeTest, OneSeedGivesIdenticalReports) {
    TempDir dir;
    std::string err;
    for (const char* run : {"a", "b"}) {
        ASSERT_EQ(RunSim(std::string("--hours 0.05 --seed 7 --strategy greedy --away 120 --away-every 90 --no-progress "
                                     "--out '") +
                             dir.File(run) + "'",
                         dir, err),
                  0)
            << err;
    }
    for (const char* file : {"timeline.csv", "upgrades.csv", "cash.svg", "levels.svg"}) {
        const std::string a = ReadFile(dir.File("a") + "/" + file), b = ReadFile(dir.File("b") + "/" + file);
        EXPECT_FALSE(a.empty()) << file;
        EXPECT_EQ(a, b) << file;
    }
    EXPECT_NE(ReadFile(dir.File("a/summary.txt")).find("play-s per wall-s"), std::string::npos);
    EXPECT_NE(ReadFile(dir.File("a/summary.txt")).find("truck loads per worker ("), std::string::npos);
}

class SimulatorTest : public WorldTest {
protected:
    app::sim::SimOptions Opts(double hours) {
        app::sim::SimOptions o;
        o.hours = hours;
        o.progress = false;
        o.marginal = false;
        return o;
    }
};

// The marginal gains come from copies of the running game: the run itself goes on where it
// was, and each copy reports what one level more of a stat sells over 30 minutes.
TEST_F(SimulatorTest, MarginalGainsAreMeasuredOnCopiesThatLeaveTheRunAlone) {
    app::sim::SimOptions o = Opts(0.2);
    o.strategy = app::sim::Strategy::None;
    o.marginal = true;
    app::sim::Simulator sim(o, WINERY_EXE);
    ASSERT_TRUE(sim.RunUntil(599)) << sim.Error();
    const app::sim::Levels before = sim.CurrentLevels();
    const double cash = CurrencyMgr::Instance().Gold();
    ASSERT_TRUE(sim.RunUntil(600.1)) << sim.Error();
    sim.CollectMarginals();
    ASSERT_EQ(sim.Marginals().size(), 1u);
    const app::sim::MarginalRow& row = sim.Marginals().front();
    EXPECT_NEAR(row.time, 600, 1);
    EXPECT_GT(row.baseSales, 0);
    int gaining = 0;
    for (int i = 0; i < app::sim::STAT_COUNT; ++i) {
        EXPECT_TRUE(std::isfinite(row.gain[static_cast<std::size_t>(i)])) << i;
        gaining += row.gain[static_cast<std::size_t>(i)] > 0.01;
    }
    EXPECT_GE(gaining, 1);
    EXPECT_EQ(sim.CurrentLevels(), before) << "a copy's level reached the run";
    // The run went on one second (a sale may fall in it), never the half hour a copy played.
    EXPECT_LT(CurrencyMgr::Instance().Gold() - cash, row.baseSales / 10) << "the run is 1 s further, not 30 minutes";
    EXPECT_LT(sim.PlayTime(), 605);
}

// The bot shops between videos, aircraft and reward windows: every tap it makes on a building
// opens that building's window, never a mask left by a window still closing or a worker
// walking over the vineyard (either made its purchases hang on the frame rate).
TEST_F(SimulatorTest, EveryTapOnABuildingOpensItsWindowBetweenVideos) {
    app::sim::SimOptions o = Opts(0.3);
    o.strategy = app::sim::Strategy::Greedy;
    o.ads = true;
    app::sim::Simulator sim(o, WINERY_EXE);
    ASSERT_TRUE(sim.RunUntil(0.3 * 3600)) << sim.Error();
    EXPECT_GT(sim.AdsWatched(), 10);
    EXPECT_GT(sim.Purchases().size(), 20u);
    EXPECT_EQ(sim.MissedTaps(), 0);
}

TEST_F(SimulatorTest, PaybackBuysFromEveryOwnerAndEarns) {
    app::sim::Simulator sim(Opts(0.2), WINERY_EXE);
    ASSERT_TRUE(sim.RunUntil(0.2 * 3600)) << sim.Error();
    std::set<std::string> owners;
    double spent = 0;
    for (const auto& p : sim.Purchases()) {
        owners.insert(std::string(app::sim::OwnerName(p.stat)));
        spent += p.cost;
        EXPECT_GE(p.cashAfter, 0) << "the bot never overspends";
    }
    EXPECT_EQ(owners, (std::set<std::string>{"Grape", "Machine", "Office"}));
    const auto& samples = sim.Samples();
    ASSERT_GT(samples.size(), 60u);
    EXPECT_GT(samples.back().cash + spent, samples.front().cash + spent * 0.5)
        << "sales paid for more than the upgrades";
    EXPECT_GT(samples.back().barrels, 0);
    // Every purchase shows in the levels: a stat's final level is one above its purchases.
    const app::sim::Levels levels = sim.CurrentLevels();
    for (int i = 0; i < app::sim::STAT_COUNT; ++i) {
        int bought = 0;
        for (const auto& p : sim.Purchases()) bought += static_cast<int>(p.stat) == i;
        EXPECT_EQ(levels[i], 1 + bought) << app::sim::StatName(static_cast<app::sim::Stat>(i));
    }
}

TEST_F(SimulatorTest, TutorialPlayFollowsTheGuideToItsEnd) {
    app::sim::SimOptions o = Opts(0.05);
    o.playTutorial = true;
    app::sim::Simulator sim(o, WINERY_EXE);
    ASSERT_TRUE(sim.RunUntil(150)) << sim.Error();
    EXPECT_FALSE(TutorialMgr::InBaseTutorial()) << EnumName(TutorialMgr::baseTutorialState);
    ASSERT_GE(sim.Purchases().size(), 3u);
    // The guide's three upgrades come first, in its order, and cost nothing.
    const app::sim::Stat free[] = {app::sim::Stat::WorkerSpeed, app::sim::Stat::StationCapacity,
                                   app::sim::Stat::WinePrice};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(sim.Purchases()[i].stat, free[i]) << i;
        EXPECT_EQ(sim.Purchases()[i].cost, 0) << i;
    }
}

// A run on a saved store starts where the last one stopped: at the clock it is given, and
// with the offline stamp the last one left when the player went away.
TEST_F(SimulatorTest, ARunStartsAtItsClockAndLeavesTheSaveStampedForTheNext) {
    TempDir dir;
    app::sim::SimOptions o = Opts(0.02);
    o.store = dir.File("save.db");
    o.clock = 1800000000;
    app::sim::Simulator sim(o, WINERY_EXE);
    EXPECT_NEAR(sim.ClockNow(), o.clock, 1);
    ASSERT_TRUE(sim.RunUntil(60)) << sim.Error();
    EXPECT_NEAR(sim.ClockNow(), o.clock + 60, 1);
    sim.Finish();
    const auto stamp = engine::Storage::Current().Get("OfflineDate");
    ASSERT_TRUE(stamp);
    EXPECT_EQ(*stamp, engine::StoredValue(std::to_string(static_cast<long long>(std::llround(sim.ClockNow())))));
}

TEST_F(SimulatorTest, CashThatIsNotANumberStopsTheRun) {
    app::sim::Simulator sim(Opts(0.1), WINERY_EXE);
    ASSERT_TRUE(sim.RunUntil(20));
    // The game refuses to store such a balance; the reader stands for a fault that slipped past.
    sim.SetCashReader([] { return std::numeric_limits<double>::quiet_NaN(); });
    EXPECT_FALSE(sim.RunUntil(60));
    EXPECT_NE(sim.Error().find("cash is nan"), std::string::npos) << sim.Error();
    EXPECT_LT(sim.PlayTime(), 40) << "caught at the next sample";
    app::sim::RunFacts facts;
    facts.error = sim.Error();
    const std::string summary = app::sim::SummaryText(Opts(0.1), sim, facts);
    EXPECT_NE(summary.find("FAILED: cash is nan"), std::string::npos) << summary;
}

}  // namespace
}  // namespace winery::test
