// Offline earnings: the time away is measured from the stamp of the last leave or return,
// capped at 300 s, and from 60 s on pays half the income per second for each second, once
// on closing or twice after a video, each time with a burst of flying coins.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "core/Payload.h"
#include "core/Send.h"
#include "core/TimeMgr.h"
#include "model/CurrencyMgr.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "rewards/AdManager.h"
#include "rewards/FxCoinProxy.h"
#include "rewards/OfflineMgr.h"
#include "rewards/OfflineWindow.h"
#include "rewards/RewardsWorld.h"
#include "support/RunWinery.h"
#include "winery/MachineMgr.h"

namespace winery {
namespace {

using nlohmann::json;

constexpr const char* TIME_TEXT = "Win_OfflineWindow/Root/bg/Outline/Text";

class OfflineTest : public test::RewardsWorld {
protected:
    void SetUp() override {
        RewardsWorld::SetUp();
        Send::RegisterMsg(SendType::ShowFlyCoin, BroadcastCallBack(this, "coins", [this](Payload& p) {
                              coinBursts.push_back(p.at(2).As<int>());
                          }));
    }
    // Leaves, lets `seconds` pass on the clock and comes back.
    void AwayFor(double seconds) {
        Run(R"({"cmd":"focus","value":false})");
        ShiftClock(seconds);
        // The income figure the return pays from (it moves with every frame of play after).
        incomeAtReturn = Income();
        Run(R"({"cmd":"focus","value":true})");
        Run(R"({"cmd":"frames","n":1})");
    }
    bool WindowOpen() { return IsOpen("OfflineWindow"); }
    int ActiveCoins() {
        int n = 0;
        for (FxCoinProxy* c : engine::Scene::Active().FindObjectsOfType<FxCoinProxy>())
            if (c->gameObject()->ActiveInHierarchy()) ++n;
        return n;
    }
    double Income() { return MachineMgr::Instance().GetSecondIncome(); }
    double incomeAtReturn = 0;
    std::vector<int> coinBursts;
};

TEST_F(OfflineTest, ClosingPaysOnceWithTenCoins) {
    ASSERT_GT(Income(), 0);
    AwayFor(120);
    ASSERT_TRUE(WindowOpen());
    EXPECT_EQ(Inspect(TIME_TEXT)["text"], "Offline : 00:02:00");
    const double reward = incomeAtReturn * 120 * 0.5;
    const double before = CurrencyMgr::Instance().Gold();

    Click("Win_OfflineWindow/Root/bg/Btn_closed");
    EXPECT_NEAR(CurrencyMgr::Instance().Gold() - before, reward, 1);
    EXPECT_EQ(coinBursts, std::vector<int>({10}));
    EXPECT_EQ(ActiveCoins(), 10);
    EXPECT_FALSE(WindowOpen());
    // The coins reach the cash icon and go back to the pool.
    Advance(5);
    EXPECT_EQ(ActiveCoins(), 0);
}

TEST_F(OfflineTest, TheVideoPaysTwiceWithTwentyCoinsAndOnlyOnce) {
    AwayFor(120);
    ASSERT_TRUE(WindowOpen());
    const double reward = incomeAtReturn * 120 * 0.5;
    const double before = CurrencyMgr::Instance().Gold();
    Click("Win_OfflineWindow/Root/bg/Btn_ADS");
    EXPECT_NEAR(CurrencyMgr::Instance().Gold() - before, 2 * reward, 1);
    EXPECT_EQ(coinBursts, std::vector<int>({20}));
    EXPECT_FALSE(WindowOpen());
    // The ad service reports the same reward again: nothing more is paid.
    AdManager::Instance()._ShowRewardedAdRequest.onReward("unit", sdk::Reward{});
    EXPECT_NEAR(CurrencyMgr::Instance().Gold() - before, 2 * reward, 1);
    EXPECT_EQ(coinBursts.size(), 1u);
}

TEST_F(OfflineTest, ClosingTheWindowMidVideoStillPaysTheVideoOnceItEnds) {
    AwayFor(120);
    const double reward = incomeAtReturn * 120 * 0.5;
    const double before = CurrencyMgr::Instance().Gold();
    SetAds(sdk::AdMode::Ready);
    Click("Win_OfflineWindow/Root/bg/Btn_ADS");
    // Collected once while the video plays ...
    Click("Win_OfflineWindow/Root/bg/Btn_closed");
    EXPECT_NEAR(CurrencyMgr::Instance().Gold() - before, reward, 1);
    // ... and the video's end adds the second reward: twice in all, never more.
    Advance(6);
    EXPECT_NEAR(CurrencyMgr::Instance().Gold() - before, 2 * reward, 1);
    EXPECT_EQ(coinBursts, std::vector<int>({10, 10}));
    AdManager::Instance()._ShowRewardedAdRequest.onReward("unit", sdk::Reward{});
    EXPECT_NEAR(CurrencyMgr::Instance().Gold() - before, 2 * reward, 1);
}

TEST_F(OfflineTest, AFailedVideoPaysNothingAndKeepsTheOffer) {
    AwayFor(120);
    const double before = CurrencyMgr::Instance().Gold();
    SetAds(sdk::AdMode::Fail);
    Click("Win_OfflineWindow/Root/bg/Btn_ADS");
    Advance(6);
    EXPECT_TRUE(WindowOpen());
    EXPECT_TRUE(coinBursts.empty());
    // Collecting once is still possible.
    Click("Win_OfflineWindow/Root/bg/Btn_closed");
    EXPECT_NEAR(CurrencyMgr::Instance().Gold() - before, incomeAtReturn * 120 * 0.5, 1);
}

TEST_F(OfflineTest, TimeAwayDecidesTheOffer) {
    struct Case {
        double away;
        bool shown;
        std::string label;  // the real time away
        std::string paid;   // the time paid, capped
        double seconds;
    };
    const Case cases[] = {
        {59, false, "", "", 0},
        {60, true, "Offline : 00:01:00", "Paid : 00:01:00", 60},
        {3 * 3600, true, "Offline : 03:00:00", "Paid : 00:05:00 (max)", 300},
        {8 * 3600 + 61, true, "Offline : 08:01:01", "Paid : 00:05:00 (max)", 300},
        {-500, false, "", "", 0},  // the clock was set back
    };
    for (const Case& c : cases) {
        AwayFor(c.away);
        EXPECT_EQ(WindowOpen(), c.shown) << c.away;
        EXPECT_NEAR(OfflineMgr::Instance().OfflineDate(), TimeMgr::GetTimeStamp(true), 1) << "re-stamped on return";
        if (c.shown) {
            EXPECT_EQ(Inspect(TIME_TEXT)["text"], c.label);
            EXPECT_EQ(Inspect("Win_OfflineWindow/Root/bg/Paid/Text")["text"], c.paid);
            EXPECT_DOUBLE_EQ(OfflineWindow::Instance()->reward, incomeAtReturn * c.seconds * 0.5);
            Click("Win_OfflineWindow/Root/bg/Btn_closed");
        }
    }
}

// A second absence while the reward is still on offer adds to it, up to the cap; the
// amount on offer never shrinks.
TEST_F(OfflineTest, AnUncollectedRewardIsNeverReplacedByASmallerOne) {
    struct Case {
        double first, second;
        std::int64_t paid;
        std::string away;
    };
    const Case cases[] = {
        {100, 90, 190, "Offline : 00:03:10"},
        {300, 70, 300, "Offline : 00:06:10"},
        {120, 30, 150, "Offline : 00:02:30"},  // the second alone opens nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        AwayFor(c.first);
        ASSERT_TRUE(WindowOpen());
        const double shown = OfflineWindow::Instance()->reward;
        AwayFor(c.second);
        ASSERT_TRUE(WindowOpen());
        const OfflineWindow& w = *OfflineWindow::Instance();
        EXPECT_EQ(w.PaidSeconds(), c.paid);
        EXPECT_GE(w.reward, shown);
        EXPECT_NEAR(w.reward, Income() * static_cast<double>(c.paid) * 0.5, Income());
        EXPECT_EQ(Inspect(TIME_TEXT)["text"], c.away);
        const double before = CurrencyMgr::Instance().Gold();
        const double reward = w.reward;
        Click("Win_OfflineWindow/Root/bg/Btn_closed");
        EXPECT_NEAR(CurrencyMgr::Instance().Gold() - before, reward, 1);
    }
}

TEST_F(OfflineTest, ASecondReportOfTheSameReturnShowsNothing) {
    Run(R"({"cmd":"focus","value":false})");
    ShiftClock(120);
    OfflineMgr::Instance().OnPause(false);
    Click("Win_OfflineWindow/Root/bg/Btn_closed");
    OfflineMgr::Instance().OnPause(false);
    Run(R"({"cmd":"frames","n":1})");
    EXPECT_FALSE(WindowOpen());
}

TEST_F(OfflineTest, NoIncomeShowsNoWindow) {
    OfflineWindow::Instance()->OpenWindow(0);
    EXPECT_FALSE(WindowOpen());
    EXPECT_EQ(OfflineWindow::OfflineTimeText(3725), "Offline : 01:02:05");
}

// The whole game twice on one save: quit, the clock moves on, start again.
TEST(OfflineEndToEndTest, RestartAfterTwoMinutesOffersTheEarnings) {
    test::TempDir dir;
    const std::string store = dir.File("save.db");
    // A returning player past the tutorial, during which no stamp is written, whose sales
    // paid 3.5 cash a second over the last five minutes of play.
    {
        auto s = engine::Storage::Open(store);
        s->SetInt("TutorialID", 2);
        s->SetString("0_SecondIncome", "3.5 300");
    }
    engine::Storage::Open(dir.File("probe.db"))->SetInt("TutorialID", 2);
    const auto first = test::RunWinery({"--store", store, "--ads", "instant", "--clock", "2000000"},
                                       {R"({"cmd":"advance","seconds":5})", R"({"cmd":"quit"})"});
    ASSERT_EQ(first.exitCode, 0) << first.stderrText;
    const auto stamp = test::RunWinery({"--store", store}, {R"({"cmd":"store","key":"OfflineDate"})"});
    ASSERT_EQ(stamp.exitCode, 0) << stamp.stderrText;
    const std::int64_t left = std::stoll(stamp.answers.at(0)["value"].get<std::string>());

    // Play starts a few seconds into the run, once loading has finished: the clock starts
    // that much earlier so that the return comes exactly 120 s after the leave.
    const auto probe = test::RunWinery({"--store", dir.File("probe.db"), "--clock", "1000000"},
                                       {R"({"cmd":"advance","seconds":5})", R"({"cmd":"store","key":"OfflineDate"})"});
    const std::int64_t loading = std::stoll(probe.answers.at(1)["value"].get<std::string>()) - 1000000;

    const auto second =
        test::RunWinery({"--store", store, "--ads", "instant", "--clock", std::to_string(left + 120 - loading)},
                        {R"({"cmd":"advance","seconds":5})", R"({"cmd":"state"})",
                         R"({"cmd":"inspect","path":"Win_OfflineWindow/Root/bg/Outline/Text"})",
                         R"({"cmd":"click","path":"Win_OfflineWindow/Root/bg/Btn_ADS"})", R"({"cmd":"frames","n":2})",
                         R"({"cmd":"state"})"});
    ASSERT_EQ(second.exitCode, 0) << second.stderrText;
    const json& before = second.answers.at(1);
    const auto listed = [](const json& windows) {
        return std::find(windows.begin(), windows.end(), "OfflineWindow") != windows.end();
    };
    ASSERT_TRUE(listed(before["openWindows"])) << before.dump();
    EXPECT_EQ(second.answers.at(2)["text"], "Offline : 00:02:00");
    // Paid from the saved figure: the first run sold nothing in its 5 s, which left it as it was.
    const double paid = second.answers.at(5)["cash"].get<double>() - before["cash"].get<double>();
    EXPECT_NEAR(paid, 2 * 3.5 * 120 * 0.5, 1);
    EXPECT_FALSE(listed(second.answers.at(5)["openWindows"]));
}

}  // namespace
}  // namespace winery
