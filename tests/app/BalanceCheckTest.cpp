// The balance check: four hours of a greedy player who watches no video, on one seed, held
// to the pacing the game is tuned for. Everything asserted is counted in play seconds,
// shares and ratios, so it does not depend on the machine's speed; speed is not measured.
#include <gtest/gtest.h>

#include "app/sim/Pacing.h"
#include "app/sim/Simulator.h"
#include "support/WorldTest.h"

namespace winery {
namespace {

class BalanceCheckTest : public test::WorldTest {};

TEST_F(BalanceCheckTest, AGreedyPlayerWithoutVideosKeepsBuyingAndIsPaidTheTruth) {
    app::sim::SimOptions o;
    o.hours = 4;
    o.seed = 1;
    o.fps = 20;  // the step the figures below were tuned at
    o.strategy = app::sim::Strategy::Greedy;
    o.ads = false;
    o.progress = false;
    o.marginal = false;
    app::sim::Simulator sim(o, WINERY_EXE);
    ASSERT_TRUE(sim.RunUntil(4 * 3600 + 1)) << sim.Error();
    const app::sim::Pacing p = app::sim::AnalysePacing(sim.Samples(), sim.Purchases(), sim.AllBought());

    // Every purchase counts and the next one is never far.
    EXPECT_GE(p.purchasesFirst10Min, 8);
    EXPECT_GT(p.medianGapFirstHour, 0);
    EXPECT_LE(p.medianGapFirstHour, 120);
    EXPECT_GT(p.medianGapTo4h, 0);
    EXPECT_LE(p.medianGapTo4h, 300);
    EXPECT_LE(p.worstWaitRatio, 1.0) << "a wait ending at " << p.worstWaitRatioEnd << " s";
    // Income grows with what is bought.
    EXPECT_GT(p.income1h, 1.5 * p.income10Min);
    // A breakdown is a nudge: the level-1 press stands broken a tenth of an hour at most.
    EXPECT_LE(p.brokenWorstHour, 0.10) << "the hour from " << p.brokenWorstHourStart << " s";
    // The income figure rewards pay from is what sales paid, and five minutes away pay half
    // of five minutes of play.
    ASSERT_GE(p.incomeChecks.size(), 3u);
    for (const app::sim::IncomeCheck& c : p.incomeChecks) {
        ASSERT_GT(c.sales, 0) << c.time;
        EXPECT_NEAR(c.figure / c.sales, 1.0, 0.15) << "at " << c.time << " s";
        if (c.time >= 3600) EXPECT_NEAR(0.5 * c.figure / c.cashIncome, 0.5, 0.1) << "at " << c.time << " s";
    }
}

}  // namespace
}  // namespace winery
