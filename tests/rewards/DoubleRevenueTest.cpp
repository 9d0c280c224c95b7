// Double revenue: videos bank two minutes each up to thirty minutes ahead, the bank is an
// end moment on the real clock that survives restarts, and sales pay twice while it runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/LocalSave.h"
#include "core/TimeMgr.h"
#include "engine/storage/KeyValueStore.h"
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
    // The HUD's x2 button shows the time banked.
    EXPECT_EQ(Inspect("Win_BattleWindow/Root/btnDoubleRV/Time")["active"], true);
    EXPECT_EQ(Inspect("Win_BattleWindow/Root/btnDoubleRV/Time/Text")["text"], "02:00");
    EXPECT_DOUBLE_EQ(SaleOfOneBarrel(), 2 * single);

    // The open window counts down with the clock.
    Advance(3);
    EXPECT_EQ(Inspect(TIME_TEXT)["text"], "01:57");

    // Once the clock passes the end moment, sales pay once again.
    EXPECT_EQ(Inspect("Win_BattleWindow/Root/btnDoubleRV/Time/Text")["text"], "01:57");
    ShiftClock(200);
    Advance(1);
    EXPECT_FALSE(DoubleRVMgr::Instance().inUse);
    EXPECT_EQ(Inspect("Win_BattleWindow/Root/btnDoubleRV/Time")["active"], false);
    EXPECT_DOUBLE_EQ(SaleOfOneBarrel(), single);
}

TEST_F(DoubleRevenueTest, SixteenVideosCapTheBankAtThirtyMinutes) {
    Click("Win_BattleWindow/Root/btnDoubleRV");
    for (int i = 0; i < 15; ++i) Click(BTN_AD);
    EXPECT_EQ(BankedAhead(), 1800);
    // A full bank greys the video button out and shows what is banked instead.
    const auto button = Inspect(BTN_AD);
    EXPECT_FALSE(button["interactable"].get<bool>());
    EXPECT_EQ(Inspect(std::string(BTN_AD) + "/Text")["text"], "Full 30:00");
    Click(BTN_AD);
    EXPECT_EQ(BankedAhead(), 1800);
    EXPECT_EQ(Inspect(TIME_TEXT)["text"], "30:00");
    EXPECT_FLOAT_EQ(Inspect(TIME_FILL)["fill"].get<float>(), 1.0f);
    // Once more than a minute has run out, it can be topped up again.
    ShiftClock(65);
    Advance(1.1);
    EXPECT_TRUE(Inspect(BTN_AD)["interactable"].get<bool>());
    EXPECT_EQ(Inspect(std::string(BTN_AD) + "/Text")["text"], "Watch");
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

// The bank holds at most thirty minutes from now, and never more than it held before the
// clock moved, whichever way the clock goes, during play and across a restart.
TEST_F(DoubleRVMgrTest, AMovedClockNeverGrowsTheBank) {
    constexpr double HOUR = 3600, DAY = 86400;
    struct Case {
        const char* name;
        int videos;
        std::vector<double> shifts;
        bool restart;            // the shifts happen while the game is closed
        std::int64_t maxBanked;  // most seconds banked afterwards
    };
    const Case cases[] = {
        {"full bank, back an hour", 15, {-HOUR}, false, 1800},
        {"one video, back an hour", 1, {-HOUR}, false, 120},
        {"one video, back ten minutes", 1, {-600}, false, 120},
        {"one video, back two days and forward again", 1, {-2 * DAY, 2 * DAY}, false, 120},
        {"one video, forward ten minutes", 1, {600}, false, 0},
        {"one video, forward 400 days and back", 1, {400 * DAY, -400 * DAY}, false, 0},
        {"full bank, back an hour while closed", 15, {-HOUR}, true, 1800},
        {"one video, back 400 days while closed", 1, {-400 * DAY}, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocalSave::SetString("DoubleRvTime", "0");
        DoubleRVMgr& mgr = DoubleRVMgr::Instance();
        mgr.Init();
        for (int i = 0; i < c.videos; ++i) mgr.AddTime();
        for (double shift : c.shifts) {
            Clock().Shift(shift);
            // In play the bank is read every frame; a closed game reads it once, at start-up.
            if (!c.restart) mgr.m_Update();
        }
        if (c.restart) mgr.Init();
        const std::int64_t banked = mgr.BankedSeconds();
        EXPECT_GE(banked, 0);
        EXPECT_LE(banked, c.maxBanked);
        EXPECT_LE(mgr.doubleRvTime() - Now(), mgr.maxRvTime);
        EXPECT_EQ(mgr.inUse, banked > 0);
        // The next video banks at most two more minutes, up to the cap.
        mgr.AddTime();
        EXPECT_LE(mgr.BankedSeconds(), std::min<std::int64_t>(banked + 120, 1800));
    }
}

// Counts the writes of each key and keeps the values in memory.
class WriteCountingStore final : public engine::KeyValueStore {
public:
    void SetInt(std::string_view key, int value) override { Count(key), m_values.SetInt(key, value); }
    void SetFloat(std::string_view key, float value) override { Count(key), m_values.SetFloat(key, value); }
    void SetString(std::string_view key, std::string_view value) override {
        Count(key), m_values.SetString(key, value);
    }
    std::optional<engine::StoredValue> Get(std::string_view key) const override { return m_values.Get(key); }
    void DeleteAll() override { m_values.DeleteAll(); }
    std::string Location() const override { return ":memory:"; }
    int Writes(std::string_view key) const {
        const auto it = m_writes.find(std::string(key));
        return it == m_writes.end() ? 0 : it->second;
    }

private:
    void Count(std::string_view key) { ++m_writes[std::string(key)]; }
    engine::MemoryStore m_values;
    std::map<std::string, int> m_writes;
};

// Banking a video is one save of the end moment, whatever the bank held: empty, nearly
// full (capped at thirty minutes), or ahead of a clock set back since the last reading.
TEST_F(DoubleRevenueTest, BankingAVideoSavesTheEndMomentOnce) {
    struct Case {
        const char* name;
        std::int64_t aheadOfNow;  // the end moment before the video, from now (none: 0 stored)
        std::int64_t clockBack;   // seconds the clock went back since the last reading
        std::int64_t expectedAhead;
    };
    DoubleRVMgr& mgr = DoubleRVMgr::Instance();
    for (const Case c : {Case{"empty bank", -1, 0, 120}, Case{"nearly full", 1750, 0, 1800},
                         Case{"clock set back", 300, 50, 420}}) {
        SCOPED_TRACE(c.name);
        const std::int64_t now = TimeMgr::GetTimeStamp(true);
        mgr.SetdoubleRvTime(c.aheadOfNow < 0 ? 0 : now + c.aheadOfNow);
        mgr.GetTimeProgress();
        if (c.clockBack) ShiftClock(static_cast<double>(-c.clockBack));
        auto counting = std::make_unique<WriteCountingStore>();
        WriteCountingStore* store = counting.get();
        engine::Storage::Install(std::move(counting));
        mgr.AddTime();
        EXPECT_EQ(store->Writes(DoubleRVMgr::DOUBLE_RV_TIME_KEY), 1);
        EXPECT_EQ(mgr.doubleRvTime() - TimeMgr::GetTimeStamp(true), c.expectedAhead);
        EXPECT_EQ(LocalSave::GetString(DoubleRVMgr::DOUBLE_RV_TIME_KEY, ""), std::to_string(mgr.doubleRvTime()));
    }
}

}  // namespace
}  // namespace winery
