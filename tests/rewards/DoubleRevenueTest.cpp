// Double revenue: videos bank two minutes each up to thirty minutes ahead, the bank is an
// end moment on the real clock that survives restarts, and sales pay twice while it runs.
#include <gtest/gtest.h>

#include "core/LocalSave.h"
#include "core/TimeMgr.h"
#include "rewards/DoubleRVMgr.h"
#include "rewards/RewardsWorld.h"
#include "support/WorldTest.h"
#include "winery/MachineMgr.h"
#include "winery/RewardQueries.h"

namespace winery {
namespace {

constexpr const char* BTN_AD = "Win_DoubleRVWindow/Root/bg/Btn_ADS";
constexpr const char* TIME_TEXT = "Win_DoubleRVWindow/Root/bg/Double/Outline/Text";
constexpr const char* TIME_FILL = "Win_DoubleRVWindow/Root/bg/Double/Outline/imgFill";

class DoubleRevenueTest : public test::RewardsWorld {
protected:
    double SaleOfOneBarrel() {
        double gain = 0;
        MachineMgr::Instance().GetMachineGroup(0)->Gain(1, gain);
        return gain;
    }
    // Seconds banked ahead of the clock reading of the last computation.
    std::int64_t BankedAhead() {
        const DoubleRVMgr& mgr = DoubleRVMgr::Instance();
        return mgr.doubleRvTime() - mgr.curTimeStamp;
    }
};

TEST_F(DoubleRevenueTest, OneVideoBanksTwoMinutesAndSalesPayTwice) {
    const double single = SaleOfOneBarrel();
    ASSERT_GT(single, 0);

    Click("Win_BattleWindow/Root/btnDoubleRV");
    ASSERT_TRUE(IsOpen("DoubleRVWindow"));
    EXPECT_EQ(Inspect(TIME_TEXT)["text"], "00:00");
    Click(BTN_AD);

    EXPECT_EQ(Inspect(TIME_TEXT)["text"], "02:00");
    EXPECT_NEAR(Inspect(TIME_FILL)["fill"].get<double>(), 120.0 / 1800.0, 1e-3);
    EXPECT_EQ(BankedAhead(), 120);
    EXPECT_EQ(LocalSave::GetString("DoubleRvTime", ""), std::to_string(DoubleRVMgr::Instance().doubleRvTime()));
    EXPECT_TRUE(IsOpen("DoubleRVWindow")) << "the window stays open for another video";
    EXPECT_DOUBLE_EQ(SaleOfOneBarrel(), 2 * single);

    // The open window counts down with the clock.
    Advance(3);
    EXPECT_EQ(Inspect(TIME_TEXT)["text"], "01:57");

    // Once the clock passes the end moment, sales pay once again.
    ShiftClock(200);
    Advance(1);
    EXPECT_FALSE(DoubleRVMgr::Instance().inUse);
    EXPECT_DOUBLE_EQ(SaleOfOneBarrel(), single);
}

TEST_F(DoubleRevenueTest, SixteenVideosCapTheBankAtThirtyMinutes) {
    Click("Win_BattleWindow/Root/btnDoubleRV");
    for (int i = 0; i < 15; ++i) Click(BTN_AD);
    EXPECT_EQ(BankedAhead(), 1800);
    Click(BTN_AD);
    EXPECT_EQ(BankedAhead(), 1800);
    EXPECT_EQ(Inspect(TIME_TEXT)["text"], "30:00");
    EXPECT_FLOAT_EQ(Inspect(TIME_FILL)["fill"].get<float>(), 1.0f);
}

TEST_F(DoubleRevenueTest, AVideoThatDoesNotRewardBanksNothing) {
    Click("Win_BattleWindow/Root/btnDoubleRV");
    for (sdk::AdMode mode : {sdk::AdMode::Unready, sdk::AdMode::Fail}) {
        SetAds(mode);
        Click(BTN_AD);
        Advance(6);
        EXPECT_EQ(DoubleRVMgr::Instance().doubleRvTime(), 0);
        EXPECT_FALSE(DoubleRVMgr::Instance().inUse);
        EXPECT_TRUE(IsOpen("DoubleRVWindow"));
    }
}

// The manager alone on the test clock.
class DoubleRVMgrTest : public test::WorldTest {
protected:
    std::int64_t Now() { return TimeMgr::GetTimeStamp(true); }
};

TEST_F(DoubleRVMgrTest, AVideoWithTimeLeftExtendsTheOldEnd) {
    DoubleRVMgr& mgr = DoubleRVMgr::Instance();
    mgr.Init();
    mgr.SetdoubleRvTime(Now() + 10);
    mgr.AddTime();
    EXPECT_EQ(mgr.doubleRvTime(), Now() + 130);
    EXPECT_TRUE(RewardQueries::DoubleRevenueInUse());
}

TEST_F(DoubleRVMgrTest, StartUpReadsTheSavedEndMoment) {
    struct Case {
        std::string stored;
        bool inUse;
    };
    const std::int64_t now = Now();
    const Case cases[] = {
        {std::to_string(now + 120), true},  // two minutes left after a restart
        {std::to_string(now - 60), false},  // ran out while closed
        {"not a number", false},
        {"0", false},
    };
    for (const Case& c : cases) {
        test::ResetWorld();
        LocalSave::SetString("DoubleRvTime", c.stored);
        DoubleRVMgr::Instance().Init();
        EXPECT_EQ(DoubleRVMgr::Instance().inUse, c.inUse) << c.stored;
        EXPECT_EQ(RewardQueries::DoubleRevenueInUse(), c.inUse) << c.stored;
    }
}

TEST_F(DoubleRVMgrTest, AClockSetBackIsCappedAgainByTheNextVideo) {
    DoubleRVMgr& mgr = DoubleRVMgr::Instance();
    mgr.Init();
    for (int i = 0; i < 15; ++i) mgr.AddTime();
    Clock().Shift(-600);
    // The bank now reaches further than thirty minutes; the bar stays full ...
    EXPECT_FLOAT_EQ(mgr.GetTimeProgress(), 1.0f);
    // ... and the next video brings it back to thirty minutes ahead.
    mgr.AddTime();
    EXPECT_EQ(mgr.doubleRvTime() - Now(), 1800);
}

}  // namespace
}  // namespace winery
