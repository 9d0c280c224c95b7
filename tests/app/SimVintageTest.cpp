// winery sim --vintage-at: the option's values, and a bot that takes the new vintage through
// the HUD and the held confirm once its gain is due, recording each vintage.
#include <gtest/gtest.h>

#include <string>

#include "app/sim/SimOptions.h"
#include "app/sim/SimVintage.h"
#include "app/sim/Simulator.h"
#include "engine/storage/KeyValueStore.h"
#include "model/VintageMgr.h"
#include "support/WorldTest.h"

namespace winery::test {
namespace {

TEST(SimVintageOptionsTest, TheVintageThresholdIsAPercentageAboveZero) {
    std::string error;
    const auto ok = app::sim::ParseSimOptions({"--vintage-at", "25"}, error);
    ASSERT_TRUE(ok) << error;
    EXPECT_DOUBLE_EQ(ok->vintageAt, 0.25);
    EXPECT_EQ(app::sim::ParseSimOptions({}, error)->vintageAt, 0) << "no new vintage unless asked";
    for (const char* bad : {"0", "-5", "abc", "nan"}) {
        EXPECT_FALSE(app::sim::ParseSimOptions({"--vintage-at", bad}, error)) << bad;
        EXPECT_NE(error.find("--vintage-at"), std::string::npos) << bad << ": " << error;
    }
}

class SimVintageTest : public WorldTest {};

TEST_F(SimVintageTest, TheBotTakesTheNewVintageWhenItsGainIsDueAndRecordsEach) {
    app::sim::SimOptions o;
    o.hours = 0.1;
    o.progress = false;
    o.strategy = app::sim::Strategy::Greedy;
    o.ads = false;
    o.vintageAt = 0.2;
    app::sim::Simulator sim(o, WINERY_EXE);
    // This vintage has sold enough for +25 %: the bot takes it at its first look.
    const double sold = 0.25 * 0.25 * VintageMgr::BONUS_SCALE;
    engine::Storage::Current().SetString("VintageSales", std::to_string(static_cast<long long>(sold)));
    engine::Storage::Current().SetString("Gold", "400");
    ASSERT_TRUE(sim.RunUntil(240)) << sim.Error();

    const auto vintages = sim.Vintages();
    ASSERT_EQ(vintages.size(), 2u);
    EXPECT_EQ(vintages[0].vintage, 1);
    EXPECT_GT(vintages[0].end, 0);
    EXPECT_LT(vintages[0].end, 15) << "taken at the bot's first looks";
    EXPECT_GE(vintages[0].sales, sold);
    EXPECT_EQ(vintages[1].vintage, 2);
    EXPECT_EQ(vintages[1].start, vintages[0].end);
    EXPECT_LT(vintages[1].end, 0) << "still running";
    EXPECT_NEAR(vintages[1].bonus, VintageMgr::BonusFor(vintages[0].lifetime), 1e-12);
    EXPECT_GT(vintages[1].purchases, 0) << "the new estate buys its first levels again";
    EXPECT_EQ(vintages[0].purchases + vintages[1].purchases, static_cast<int>(sim.Purchases().size()));
    // The old estate's cash does not show as a loss of income in the timeline.
    for (const auto& s : sim.Samples()) EXPECT_GE(s.income, 0) << "at " << s.time;

    const std::string table = app::sim::VintageTable(vintages, sim.PlayTime());
    EXPECT_NE(table.find("(running)"), std::string::npos) << table;
    const std::string csv = app::sim::VintagesCsv(vintages);
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 3) << csv;
}

}  // namespace
}  // namespace winery::test
