// Every reward timer against the same table of clock moves (back two days, back ten
// minutes, forward ten minutes, forward 400 days, back and forth, forth and back) during
// play: no timer pays more than its cap, none reads below zero, none pays twice. Double
// revenue never banks more than it held; a sign-in day is claimed once however the clock
// goes; offline earnings pay the time really away within 0 … 300 s and nothing for a move
// made while playing; a boost and the aircraft's wait count play time, and what they save
// for a restart never promises more than they have left.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

#include "core/LocalSave.h"
#include "core/TimeMgr.h"
#include "model/CurrencyMgr.h"
#include "engine/platform/App.h"
#include "progression/SignMgr.h"
#include "reliability/ClockWorld.h"
#include "rewards/ADUpMgr.h"
#include "rewards/DoubleRVMgr.h"
#include "rewards/OfflineMgr.h"
#include "rewards/OfflineWindow.h"
#include "ui/WindowMgr.h"
#include "winery/MachineMgr.h"

namespace winery {
namespace {

constexpr double MINUTE = 60, DAY = 86400;

struct Move {
    const char* name;
    std::vector<double> shifts;
    // Whether the moves reach a later local date than the one they start on (a new day to
    // claim, as far as the game can tell).
    bool laterDate;
};

const std::vector<Move>& Moves() {
    static const std::vector<Move> moves = {
        {"back two days", {-2 * DAY}, false},
        {"back ten minutes", {-10 * MINUTE}, false},
        {"forward ten minutes", {10 * MINUTE}, false},
        {"forward 400 days", {400 * DAY}, true},
        {"back two days and forward again", {-2 * DAY, 2 * DAY}, false},
        {"forward 400 days and back again", {400 * DAY, -400 * DAY}, true},
    };
    return moves;
}

double Net(const Move& m) {
    return std::accumulate(m.shifts.begin(), m.shifts.end(), 0.0);
}

class RewardClockTableTest : public test::ClockWorld {
protected:
    void SetUp() override {
        ClockWorld::SetUp();
        BuildGame(20);
    }
};

TEST_F(RewardClockTableTest, DoubleRevenueNeverBanksMoreThanItHeld) {
    DoubleRVMgr& rv = DoubleRVMgr::Instance();
    for (const Move& m : Moves()) {
        SCOPED_TRACE(m.name);
        rv.SetdoubleRvTime(0);
        rv.CheckTime();
        for (int i = 0; i < 3; ++i) rv.AddTime();
        Advance(1);
        std::int64_t held = rv.BankedSeconds();
        for (double shift : m.shifts) {
            Clock().Shift(shift);
            Advance(1.2);
            const std::int64_t banked = rv.BankedSeconds();
            EXPECT_GE(banked, 0);
            EXPECT_LE(banked, held);
            EXPECT_EQ(rv.inUse, banked > 0);
            held = banked;
        }
        // A restart on the moved clock reads no more than play left.
        rv.Init();
        EXPECT_LE(rv.BankedSeconds(), held);
        rv.AddTime();
        EXPECT_LE(rv.BankedSeconds(), std::min<std::int64_t>(held + 120, rv.maxRvTime));
    }
}

TEST_F(RewardClockTableTest, ASignInDayIsClaimedOnceWhicheverWayTheClockGoes) {
    SignMgr& sign = SignMgr::Instance();
    for (const Move& m : Moves()) {
        SCOPED_TRACE(m.name);
        // Today's day claimed, as a player does on opening the game.
        LocalSave::SetString(SignMgr::LAST_SIGNED_TIME, "1/1/2000 12:00:00 AM");
        LocalSave::SetString(SignMgr::LAST_SIGNED_STAMP, "0");
        ASSERT_TRUE(sign.HasCanSign());
        sign.TrySign(sign.SignDay() + 1);
        ASSERT_FALSE(sign.HasCanSign());
        int claims = 0;
        const double before = CurrencyMgr::Instance().Gold();
        for (double shift : m.shifts) {
            Clock().Shift(shift);
            Advance(0.1);
            if (sign.HasCanSign()) {
                sign.TrySign(sign.SignDay() + 1);
                ++claims;
            }
            for (int day = 1; day <= 20; ++day) sign.TrySign(day);  // nothing else is claimable
            EXPECT_FALSE(sign.HasCanSign());
            // The same after a restart.
            sign.Init();
            EXPECT_FALSE(sign.HasCanSign());
        }
        // Only a later date than the day claimed brings a new claim, and only one: going back
        // (and forward again to a day already claimed) brings none.
        EXPECT_EQ(claims, m.laterDate ? 1 : 0);
        EXPECT_EQ(CurrencyMgr::Instance().Gold() - before, 100.0 * claims);
    }
}

// A claim made while the clock was far ahead, the clock then set right: sign-in is locked
// for the rest of that day at most, not until the day of the claim comes round.
TEST_F(RewardClockTableTest, AClaimMadeWithTheClockAheadLocksOneDayAtMost) {
    SignMgr& sign = SignMgr::Instance();
    for (const double ahead : {10 * DAY, 400 * DAY}) {
        SCOPED_TRACE(ahead);
        LocalSave::SetString(SignMgr::LAST_SIGNED_TIME, "1/1/2000 12:00:00 AM");
        Clock().Shift(ahead);
        ASSERT_TRUE(sign.HasCanSign());
        sign.TrySign(sign.SignDay() + 1);
        Clock().Shift(-ahead);
        sign.Init();
        EXPECT_FALSE(sign.HasCanSign()) << "not twice on the day of the claim";
        Clock().Shift(DAY);
        EXPECT_TRUE(sign.HasCanSign()) << "the next day is claimable again";
        sign.TrySign(sign.SignDay() + 1);
        EXPECT_FALSE(sign.HasCanSign());
    }
}

TEST_F(RewardClockTableTest, OfflineEarningsPayTheTimeAwayWithinTheCap) {
    const double income = MachineMgr::Instance().GetSecondIncome();
    ASSERT_GT(income, 0);
    for (const Move& m : Moves()) {
        SCOPED_TRACE(m.name);
        // Moved while away: the time away is the net move, clamped to 0 … 300.
        engine::App::SetFocus(false);
        Advance(0.1);
        for (double shift : m.shifts) Clock().Shift(shift);
        engine::App::SetFocus(true);
        Advance(0.1);
        const double paid = std::clamp(Net(m), 0.0, 300.0);
        const bool open = WindowMgr::Instance().IsOpen("OfflineWindow");
        EXPECT_EQ(open, paid >= 60);
        if (open) {
            OfflineWindow& w = *OfflineWindow::Instance();
            EXPECT_NEAR(w.reward, income * paid * 0.5, income);
            EXPECT_EQ(w.PaidSeconds(), static_cast<std::int64_t>(paid));
            EXPECT_EQ(w.AwaySeconds(), static_cast<std::int64_t>(Net(m)));
            w.btnClose->Click();
            Advance(0.1);
        }
        // Moved while playing, then killed (no focus or quit hook) and started again: the
        // move is not time away.
        for (double shift : m.shifts) {
            Clock().Shift(shift);
            Advance(0.2);
        }
        OfflineMgr& offline = OfflineMgr::Instance();
        offline.Init();
        offline.OnPause(false);
        Advance(0.1);
        EXPECT_FALSE(WindowMgr::Instance().IsOpen("OfflineWindow"));
        EXPECT_GE(offline.CountOffTime(), 0);
        EXPECT_LE(offline.CountOffTime(), 300);
    }
}

TEST_F(RewardClockTableTest, ABoostCountsPlayTimeAndSavesNoMoreThanItHasLeft) {
    ADUpInfo& boost = *ADUpMgr::Instance().GetInfo(ADUpType::MachineUp);
    for (const Move& m : Moves()) {
        SCOPED_TRACE(m.name);
        boost.Use(true);
        Advance(1);
        for (double shift : m.shifts) {
            Clock().Shift(shift);
            Advance(1);
        }
        // Three seconds or so of play have passed, whatever the clock did.
        EXPECT_EQ(boost.state, ADUpState::InUse);
        const int left = boost.GetUseTimeSpan();
        EXPECT_GE(left, 85);
        EXPECT_LE(left, 89);
        // What a restart would resume is what is left, never more.
        const std::int64_t saved = Saved(boost.EndTimeKey()) - Now();
        EXPECT_GE(saved, left - 2);
        EXPECT_LE(saved, left + 2);
        // It ends after its 90 s of play.
        Advance(90);
        EXPECT_EQ(boost.state, ADUpState::Ready);
        EXPECT_EQ(Saved(boost.EndTimeKey()), 0);
    }
}

TEST_F(RewardClockTableTest, TheAircraftWaitCountsPlayTimeAndSavesNoMoreThanItHasLeft) {
    ADUpMgr& mgr = ADUpMgr::Instance();
    for (const Move& m : Moves()) {
        SCOPED_TRACE(m.name);
        // A fresh wait.
        if (mgr.showFly) mgr.CollectFlyReward(false);
        Advance(1);
        const float counted = mgr.curShowFlyTime;
        for (double shift : m.shifts) {
            Clock().Shift(shift);
            Advance(1);
        }
        EXPECT_FALSE(mgr.showFly);
        EXPECT_NEAR(mgr.curShowFlyTime - counted, static_cast<float>(m.shifts.size()), 0.1f);
        const std::int64_t saved = Saved(ADUpMgr::AIRCRAFT_DUE_TIME_KEY) - Now();
        const double left = mgr.maxShowFlyTime - mgr.curShowFlyTime;
        EXPECT_GE(static_cast<double>(saved), left - 2);
        EXPECT_LE(static_cast<double>(saved), left + 2);
        // One aircraft, once the sixty seconds of play are up.
        Advance(left + 0.5);
        EXPECT_TRUE(mgr.showFly);
    }
}

}  // namespace
}  // namespace winery
