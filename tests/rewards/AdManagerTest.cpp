/*
 * Runs the ad manager against the ad service's Instant, Fail and Unready modes and checks who is
 * paid, which events go out and what the player sees. The fixture initialises the manager on a
 * fresh world; the rewarded-video tests then choose a mode, ask for a video and step frames so
 * that the answer can arrive. The manager is a singleton with one pending callback and one last ad
 * type, and much of what is checked follows from a request replacing, clearing or not touching
 * these two.
 */
#include "rewards/AdManager.h"

#include <gtest/gtest.h>

#include "core/LocalSave.h"
#include "engine/time/Time.h"
#include "core/SDKBundle.h"
#include "ui/MsgTipWindow.h"
#include "sdk/Analytics.h"
#include "ui/UIRootTwoD.h"
#include "ui/WindowMgr.h"
#include "support/WorldTest.h"

namespace winery {
namespace {

class AdManagerTest : public test::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        AdManager::Instance().Init();
    }
    // Picks the ids of design events out of the log, in the order sent, so back() is the latest.
    std::vector<std::string> DesignEvents() const {
        std::vector<std::string> out;
        for (const auto& e : sdk::Analytics::Events())
            if (e["kind"] == "design") out.push_back(e["id"]);
        return out;
    }
};

TEST_F(AdManagerTest, OnlyTheLastRequestIsPaid) {
    sdk::AdService::Initialize(sdk::AdMode::Instant);
    int first = 0, second = 0;
    // The first video is still on screen when the second is asked for: it is not ready.
    AdManager::Instance().ShowRewardAD(ADType::MachineUp, [&] { ++first; });
    // Drops the first callback by hand. The first video's reward then finds nothing to call, and
    // the second request was turned down, so both counters stay at 0.
    AdManager::Instance().rewardCallBack = nullptr;
    AdManager::Instance().ShowRewardAD(ADType::DoubleRV, [&] { ++second; });
    Step(2);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0) << "the service shows one video at a time";

    sdk::AdService::Initialize(sdk::AdMode::Fail);
    AdManager::Instance().ShowRewardAD(ADType::TruckUp, [&] { ++first; });
    Step();
    EXPECT_TRUE(Logs().Contains("Failed To Display Rewarded Ad :: Error = 204 :: Ad Unit ID = winery-local-rewarded"));
    sdk::AdService::Initialize(sdk::AdMode::Instant);
    AdManager::Instance().ShowRewardAD(ADType::FlyCoin, [&] { ++second; });
    Step();
    EXPECT_EQ(first, 0) << "a failed video leaves its callback pending until replaced";
    EXPECT_EQ(second, 1);
    EXPECT_EQ(AdManager::Instance().lastAdType, ADType::FlyCoin);
    const auto events = DesignEvents();
    EXPECT_EQ(events.back(), "ad_FlyCoin_Reward_Done");
    EXPECT_TRUE(Logs().Contains("Received Reward :: Reward = winery-local-rewarded :: Ad Unit ID = Reward:1"));
}

TEST_F(AdManagerTest, ARewardDeliveredTwicePaysOnce) {
    int paid = 0;
    sdk::AdService::Initialize(sdk::AdMode::Instant);
    AdManager::Instance().ShowRewardAD(ADType::Offline, [&] { ++paid; });
    Step();
    // Calls the reward handler directly, as a service repeating itself would. The callback was
    // used up by the first delivery, but the Done event is sent per delivery, hence 2 events for 1
    // payment.
    AdManager::Instance()._ShowRewardedAdRequest.onReward("unit", sdk::Reward{});
    EXPECT_EQ(paid, 1);
    const auto events = DesignEvents();
    EXPECT_EQ(std::count(events.begin(), events.end(), "ad_Offline_Reward_Done"), 2);
    EXPECT_EQ(std::count(events.begin(), events.end(), "ad_Offline_Reward_Click"), 1);
}

TEST_F(AdManagerTest, NoVideoReadyShowsATipStoresNothingAndSendsNoEvent) {
    UIRootTwoD::Create("UIRoot");
    sdk::AdService::Initialize(sdk::AdMode::Unready);
    AdManager::Instance().ShowRewardAD(ADType::MachineUp, [] {});
    Step();
    EXPECT_TRUE(WindowMgr::Instance().IsOpen("MsgTipWindow"));
    ASSERT_NE(MsgTipWindow::Instance()->txtTitle, nullptr);
    EXPECT_EQ(MsgTipWindow::Instance()->txtTitle->GetText(), "AD not ready");
    // A refused request leaves no callback behind, so a later reward cannot pay for it.
    EXPECT_FALSE(AdManager::Instance().rewardCallBack);
    EXPECT_EQ(AdManager::Instance().lastAdType, ADType::None);
    EXPECT_TRUE(sdk::Analytics::Events().empty());
}

TEST_F(AdManagerTest, InterstitialsAreSpacedByScaledTime) {
    AdManager& ads = AdManager::Instance();
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            engine::Time::BeginFrame(0.1f);
            ads.Update();
        }
    };
    frames(100);  // 10 s
    ads.ShowInterAD("net");
    EXPECT_TRUE(sdk::AdService::Calls().empty());
    engine::Time::SetTimeScale(1.5f);
    // 34 frames of 0.1 s at scale 1.5 make 5.1 s, 15.1 s in all. The second call right after finds
    // the wait restarted, so a single interstitial is shown.
    frames(34);  // 5.1 scaled seconds more
    ads.ShowInterAD("net");
    ads.ShowInterAD("net");
    EXPECT_EQ(sdk::AdService::Calls(), std::vector<std::string>{"interstitial"});
    ASSERT_EQ(sdk::Analytics::Events().size(), 1u);
    EXPECT_EQ(sdk::Analytics::Events()[0]["network"], "net");
    EXPECT_EQ(sdk::Analytics::Events()[0]["placement"], "");
}

TEST_F(AdManagerTest, TheCheatFlagIsSavedAndHidesTheBanner) {
    AdManager::Instance().ShowBanner();
    EXPECT_TRUE(sdk::AdService::IsBannerShowing());
    AdManager::Instance().SetIsCheatAD(true);
    EXPECT_FALSE(sdk::AdService::IsBannerShowing());
    EXPECT_TRUE(LocalSave::GetBool("CHEAT_SHOW_AD", false));
}

TEST_F(AdManagerTest, BundleCustomEventsAndToken) {
    SDKBundle::TrackCustomEvent("WinePrice:3-20");
    ASSERT_EQ(sdk::Analytics::Events().size(), 1u);
    EXPECT_EQ(sdk::Analytics::Events()[0]["name"], "WinePrice:3-20");
    EXPECT_EQ(sdk::Analytics::Events()[0]["properties"]["providers"][0], "TarvAnalytics");
    // The method's answer has no spaces, while the field keeps them.
    EXPECT_EQ(SDKBundle::getToken(), "ANDROIDAPPTOKEN");
    EXPECT_EQ(SDKBundle::token, "ANDROID APP TOKEN");
}

}  // namespace
}  // namespace winery
