// The device clock moved back and forward by hours and days while the game runs: mid-way
// through a vine's regrowth, with double revenue banked, across a focus loss and across a
// sign-in day boundary. Vines follow their due times on the real clock; double revenue
// keeps the time it has banked when the clock is set back (never more than thirty minutes)
// and never goes negative; offline earnings pay nothing for
// a clock set back and never more than the cap; a sign-in day cannot be claimed twice; no
// payment is ever negative.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/TimeMgr.h"
#include "model/CurrencyMgr.h"
#include "engine/platform/App.h"
#include "progression/SignMgr.h"
#include "reliability/ClockWorld.h"
#include "rewards/DoubleRVMgr.h"
#include "rewards/OfflineMgr.h"
#include "rewards/OfflineWindow.h"
#include "ui/WindowMgr.h"
#include "vineyard/GrapeField.h"
#include "vineyard/GrapeMgr.h"
#include "winery/MachineMgr.h"

namespace winery {
namespace {

constexpr double HOUR = 3600, DAY = 86400;

class ClockShiftTest : public test::ClockWorld {
protected:
    void SetUp() override {
        ClockWorld::SetUp();
        BuildGame(5);
    }
    static bool OfflineOpen() { return WindowMgr::Instance().IsOpen("OfflineWindow"); }
};

// A vine harvested now, then the clock moved step by step; after each step and a second of
// play (the vine's once-a-second check) it is regrowing or not as its due time says.
TEST_F(ClockShiftTest, VinesRipenByTheirDueTimeOnTheRealClock) {
    constexpr double TO_2920 = 29842790400.0 - test::TEST_CLOCK_START;
    struct Step {
        double shift;
        bool growing;
        std::int64_t remaining;  // expected seconds left while growing (±2)
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"forward inside the regrowth", {{20, true, 24}}},
        {"forward an hour", {{HOUR, false, 0}}},
        // No vine waits longer than one regrowth for a clock that went back.
        {"back an hour: one regrowth from the new now", {{-HOUR, true, 44}}},
        {"back a day: one regrowth from the new now", {{-DAY, true, 44}}},
        {"back a day and forward again past the due time", {{-DAY, true, 0}, {DAY + 50, false, 0}}},
        {"ripe, then back a day: stays ripe", {{60, false, 0}, {-DAY, false, 0}}},
        {"forward a day then back to the start", {{DAY, false, 0}, {-DAY, false, 0}}},
        // A clock at year 2920 for a while: vines picked there are due then, until the
        // clock is right again.
        {"to the year 2920", {{TO_2920, false, 0}}},
        {"picked in 2920, then the clock is right again", {{-TO_2920, true, 44}}},
    };
    // No worker is sent to this group, so only the clock decides what the vine does.
    GrapeGroup& group = *GrapeMgr::Existing()->GetGrapeField(0)->groupList.back();
    group.curWorkerCount = 1000;
    GrapeInfo& vine = *group.infoList.back();
    ASSERT_NE(vine.state, GrapeState::Harvesting);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vine.Harvest();
        for (const Step& s : c.steps) {
            Clock().Shift(s.shift);
            Advance(1.2);
            EXPECT_EQ(vine.state == GrapeState::Growing, s.growing) << "after " << s.shift;
            if (s.growing && s.remaining > 0) {
                EXPECT_NEAR(static_cast<double>(vine.CheckOffsetTime()), static_cast<double>(s.remaining), 2);
            }
            EXPECT_GE(vine.CheckOffsetTime(), 0);
        }
    }
}

TEST_F(ClockShiftTest, DoubleRevenueKeepsItsBankWhenTheClockGoesBack) {
    struct Case {
        const char* name;
        int videos;
        double back;             // clock shift while the bank runs
        std::int64_t banked;     // seconds banked before the shift
    };
    const Case cases[] = {
        {"one video, back an hour", 1, -HOUR, 120},
        {"full bank, back a day", 15, -DAY, 1800},
        {"one video, back ten seconds", 1, -10, 120},
    };
    DoubleRVMgr& rv = DoubleRVMgr::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clock().Shift(DAY);  // whatever the previous case banked has run out
        Advance(1.2);
        ASSERT_FALSE(rv.inUse);
        for (int i = 0; i < c.videos; ++i) rv.AddTime();
        const std::int64_t end = rv.doubleRvTime();
        EXPECT_EQ(end - Now(), c.banked);
        Advance(1);
        Clock().Shift(c.back);
        Advance(1.2);
        // The end moment goes back with the clock: the bank holds what it held (less the two
        // seconds played), never more, and the progress never leaves 0…1.
        EXPECT_TRUE(rv.inUse);
        EXPECT_LT(rv.doubleRvTime(), end);
        const double ahead = static_cast<double>(rv.doubleRvTime() - Now());
        EXPECT_NEAR(ahead, static_cast<double>(c.banked) - 2, 1.5);
        EXPECT_LE(ahead, static_cast<double>(rv.maxRvTime));
        EXPECT_NEAR(rv.GetTimeProgress(), std::min(1.0, ahead / static_cast<double>(rv.maxRvTime)), 1e-3);
        // The next video brings the bank back to at most thirty minutes ahead.
        rv.AddTime();
        EXPECT_LE(rv.doubleRvTime() - Now(), rv.maxRvTime);
        EXPECT_GT(rv.doubleRvTime() - Now(), 0);
        // Forward again past the end: it runs out, and nothing reads below zero.
        Clock().Shift(2 * -c.back + 1800);
        Advance(1.2);
        EXPECT_FALSE(rv.inUse);
        EXPECT_EQ(rv.GetTimeProgress(), 0.0f);
    }

    // Closed with two minutes banked, clock set back a day, started again: at most the cap.
    rv.SetdoubleRvTime(Now() + 120);
    Clock().Shift(-DAY);
    rv.Init();
    EXPECT_LE(rv.doubleRvTime() - Now(), rv.maxRvTime);
    EXPECT_TRUE(rv.inUse);
}

// Focus lost, the clock moved (in one or more steps) while away, focus regained: the window
// opens exactly when the measured time away reaches a minute, and pays for at most 300 s.
TEST_F(ClockShiftTest, OfflineEarningsFollowTheTimeAwayWithinTheCap) {
    struct Case {
        const char* name;
        std::vector<double> whileAway;
        double paidSeconds;  // 0: no window
    };
    const Case cases[] = {
        {"three hours", {3 * HOUR}, 300},
        {"two minutes", {120}, 120},
        {"set back three hours", {-3 * HOUR}, 0},
        {"forward an hour and back again", {HOUR, -HOUR}, 0},
        {"back an hour, forward two", {-HOUR, 2 * HOUR}, 300},
        {"forward a day, back to 90 s later", {DAY, -DAY + 90}, 90},
    };
    ASSERT_GT(MachineMgr::Instance().GetSecondIncome(), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::App::SetFocus(false);
        Advance(0.1);
        for (double shift : c.whileAway) Clock().Shift(shift);
        // The figure the return pays from (play without sales lowers it frame by frame).
        const double income = MachineMgr::Instance().GetSecondIncome();
        engine::App::SetFocus(true);
        Advance(0.1);
        ASSERT_EQ(OfflineOpen(), c.paidSeconds > 0);
        if (OfflineOpen()) {
            const double reward = OfflineWindow::Instance()->reward;
            EXPECT_NEAR(reward, income * c.paidSeconds * 0.5, income);
            const double before = CurrencyMgr::Instance().Gold();
            OfflineWindow::Instance()->btnClose->Click();
            EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().Gold() - before, std::nearbyint(before + reward) - before);
        }
        EXPECT_LE(OfflineMgr::Instance().CountOffTime(), 300);
        // Playing on after a clock set back, the next absence is measured from the return.
        Advance(1);
    }
}

// One claim per local calendar day, however the clock goes back and forth.
TEST_F(ClockShiftTest, ASignInDayCannotBeClaimedTwiceByMovingTheClock) {
    struct Step {
        double shift;
        bool claimable;
    };
    // Starts at 12:00 local on the first day.
    const Step steps[] = {
        {0, true},                  // first day: day 1
        {-DAY, false},              // the day before the claim
        {DAY, false},               // back on the day already claimed
        {11 * HOUR + 3540, false},  // 23:59, still that day
        {120, true},                // 00:01 the next day: day 2
        {-HOUR, false},             // back before midnight, the previous date
        {HOUR, false},              // the day just claimed
        {5 * DAY, true},            // days later: only the next day, day 3
        {-10 * DAY, false},
        {10 * DAY, false},
    };
    SignMgr& sign = SignMgr::Instance();
    int claimed = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.shift);
        Clock().Shift(s.shift);
        Advance(0.1);
        EXPECT_EQ(sign.HasCanSign(), s.claimable);
        const double before = CurrencyMgr::Instance().Gold();
        sign.TrySign(claimed + 1);
        if (s.claimable) ++claimed;
        EXPECT_EQ(sign.SignDay(), claimed);
        EXPECT_EQ(CurrencyMgr::Instance().Gold() - before, s.claimable ? 100 : 0);
        for (int day = 1; day <= 5; ++day) sign.TrySign(day);  // every other day refuses
        EXPECT_EQ(sign.SignDay(), claimed);
    }
}

}  // namespace
}  // namespace winery
