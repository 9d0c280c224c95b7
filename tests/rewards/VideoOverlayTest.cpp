// The rewarded video as the player meets it: a full-screen overlay that takes every touch,
// names its reward and counts down; its close control shows only once closing is allowed
// and closing grants nothing (a tip says so). Each offer (the three boosts, double revenue,
// offline earnings, the aircraft) pays once its video ends, also when its window was closed
// meanwhile, and pays nothing when the video is closed early. With no video to show, every
// offer's button answers with a tip.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/Payload.h"
#include "core/Send.h"
#include "model/CurrencyMgr.h"
#include "rewards/ADUpMgr.h"
#include "rewards/AdManager.h"
#include "rewards/OfflineWindow.h"
#include "rewards/RewardsWorld.h"
#include "winery/MachineMgr.h"

namespace winery {
namespace {

using nlohmann::json;

constexpr const char* OVERLAY_CLOSE = "Win_AdVideoWindow/Root/btnClose";
constexpr const char* TIP_TEXT = "Win_MsgTipWindow/imgBG/txtTitle";

// One offer: how to bring up its window, its video button and the window's close button,
// and how to read what it grants.
struct Offer {
    const char* name;
    std::function<void()> open;
    std::string watch;
    std::string close;
    // Reads the reward's measure (boost running, seconds banked, coins flown) ...
    std::function<double()> measure;
    // ... and what the video adds to it, read to within `tolerance`.
    std::function<double()> expected;
    double tolerance = 0;
};

class VideoOverlayTest : public test::RewardsWorld {
protected:
    void SetUp() override {
        RewardsWorld::SetUp();
        SetAds(sdk::AdMode::Ready);
        Send::RegisterMsg(SendType::ShowFlyCoin,
                          BroadcastCallBack(this, "coins", [this](Payload& p) { coinsFlown += p.at(2).As<int>(); }));
    }
    json Video() { return State()["video"]; }
    // Taps the middle of the widget at `path` as a finger would; the answer names what it hit.
    json TapOn(const std::string& path) {
        const json rect = Inspect(path)["rect"];
        const double x = rect[0].get<double>() + rect[2].get<double>() / 2;
        const double y = rect[1].get<double>() + rect[3].get<double>() / 2;
        return Run(json({{"cmd", "tap"}, {"x", x}, {"y", y}}).dump());
    }
    std::string BoostState(int index) { return State()["boosts"][index]["state"]; }
    void WaitForAircraft() {
        for (int i = 0; i < 90 && Inspect("Win_BattleWindow/Root/AD_Up/Aircraft")["active"] != true; ++i) Advance(1);
        ASSERT_EQ(Inspect("Win_BattleWindow/Root/AD_Up/Aircraft")["active"], true);
        Click("Win_BattleWindow/Root/AD_Up/Aircraft");
    }
    std::vector<Offer> Offers() {
        const std::string content = "Win_BattleWindow/Root/AD_Up/Content/";
        std::vector<Offer> offers;
        int index = 0;
        for (const char* boost : {"MachineUp", "TruckUp", "ForkliftUp"}) {
            offers.push_back({boost,
                              [this, content, boost] {
                                  for (int i = 0; i < 40 && Inspect(content + boost)["active"] != true; ++i) Advance(1);
                                  Click(content + boost);
                              },
                              "Win_ADUpWindow/Root/bg/Btn_ADS", "Win_ADUpWindow/Root/bg/Btn_closed",
                              [this, index] { return BoostState(index) == "InUse" ? 1.0 : 0.0; }, [] { return 1.0; },
                              0.1});
            ++index;
        }
        offers.push_back({"DoubleRV", [this] { Click("Win_BattleWindow/Root/btnDoubleRV"); },
                          "Win_DoubleRVWindow/Root/bg/Btn_ADS", "Win_DoubleRVWindow/Root/bg/Btn_closed",
                          [this] { return State()["doubleRevenue"]["banked"].get<double>(); }, [] { return 120.0; },
                          1.5});
        // Closing the offline window collects the single reward (10 coins); the video's end
        // adds the second (10 more).
        offers.push_back({"Offline",
                          [this] {
                              Run(R"({"cmd":"focus","value":false})");
                              ShiftClock(120);
                              Run(R"({"cmd":"focus","value":true})");
                              Run(R"({"cmd":"frames","n":1})");
                          },
                          "Win_OfflineWindow/Root/bg/Btn_ADS", "Win_OfflineWindow/Root/bg/Btn_closed",
                          [this] { return static_cast<double>(coinsFlown); }, [] { return 10.0; }, 0.1});
        offers.push_back({"FlyCoin", [this] { WaitForAircraft(); }, "Win_FlyRewardWindow/Root/bg/Btn_ADS",
                          "Win_FlyRewardWindow/Root/bg/Btn_closed", [this] { return static_cast<double>(coinsFlown); },
                          [] { return 20.0; }, 0.1});
        return offers;
    }
    int coinsFlown = 0;
};

TEST_F(VideoOverlayTest, TheVideoCoversTheScreenTakesEveryTouchAndClosesOnlyWhenAllowed) {
    Click("Win_BattleWindow/Root/btnDoubleRV");
    Click("Win_DoubleRVWindow/Root/bg/Btn_ADS");
    json v = Video();
    ASSERT_TRUE(v["playing"].get<bool>());
    EXPECT_TRUE(v["overlay"].get<bool>());
    EXPECT_EQ(v["placement"], "DoubleRV");
    EXPECT_EQ(v["reward"], "Double revenue +02:00");
    EXPECT_FALSE(v["canClose"].get<bool>());
    EXPECT_EQ(Inspect("Win_AdVideoWindow/Root/Picture/Title")["text"], "Video");
    EXPECT_EQ(Inspect("Win_AdVideoWindow/Root/Picture/Reward")["text"], "Double revenue +02:00");
    EXPECT_EQ(Inspect("Win_AdVideoWindow/Root/Countdown")["text"], "Reward in 5");
    EXPECT_EQ(Inspect(OVERLAY_CLOSE)["active"], false);

    // A touch on the offer window below reaches only the backdrop.
    const json hit = TapOn("Win_DoubleRVWindow/Root/bg/Btn_closed");
    EXPECT_EQ(hit["target"], "UIRoot/SystemCanvas/Win_AdVideoWindow/Root/Backdrop");
    EXPECT_TRUE(IsOpen("DoubleRVWindow"));

    Advance(2.2);
    v = Video();
    EXPECT_TRUE(v["canClose"].get<bool>());
    EXPECT_NEAR(v["secondsLeft"].get<double>(), 5 - 2.2 - 1.0 / 60, 0.05);
    EXPECT_EQ(Inspect("Win_AdVideoWindow/Root/Countdown")["text"], "Reward in 3");
    EXPECT_EQ(Inspect(OVERLAY_CLOSE)["active"], true);

    // The close control answers a tap: the video ends without its reward, and says so.
    EXPECT_EQ(TapOn(OVERLAY_CLOSE)["target"], "UIRoot/SystemCanvas/Win_AdVideoWindow/Root/btnClose");
    Advance(0.1);
    EXPECT_FALSE(Video()["playing"].get<bool>());
    EXPECT_FALSE(IsOpen("AdVideoWindow"));
    EXPECT_EQ(State()["doubleRevenue"]["banked"], 0);
    ASSERT_TRUE(IsOpen("MsgTipWindow"));
    EXPECT_EQ(Inspect(TIP_TEXT)["text"], AdManager::TIP_CLOSED_EARLY);
    EXPECT_TRUE(IsOpen("DoubleRVWindow")) << "the offer stays for another try";

    // Watched to its end, the video grants its reward once and the overlay goes.
    Click("Win_DoubleRVWindow/Root/bg/Btn_ADS");
    Advance(5.2);
    EXPECT_FALSE(IsOpen("AdVideoWindow"));
    EXPECT_NEAR(State()["doubleRevenue"]["banked"].get<double>(), 120, 1);
    Advance(6);
    EXPECT_NEAR(State()["doubleRevenue"]["banked"].get<double>(), 114, 1);
}

TEST_F(VideoOverlayTest, ClosingTheOfferWindowMidVideoStillGrantsTheRewardOnce) {
    for (const Offer& offer : Offers()) {
        SCOPED_TRACE(offer.name);
        offer.open();
        ASSERT_EQ(Inspect(offer.watch)["active"], true);
        const double before = offer.measure();
        Click(offer.watch);
        ASSERT_TRUE(Video()["playing"].get<bool>());
        Advance(1);
        // The window goes while the video plays (the automation reaches below the overlay).
        Click(offer.close);
        EXPECT_TRUE(Video()["playing"].get<bool>());
        const double afterClose = offer.measure();
        Advance(5);
        EXPECT_FALSE(Video()["playing"].get<bool>());
        EXPECT_NEAR(offer.measure() - afterClose, offer.expected(), offer.tolerance);
        // Nothing more arrives later.
        const double granted = offer.measure();
        Advance(1);
        EXPECT_NEAR(offer.measure(), granted, offer.tolerance);
        EXPECT_GE(granted, before);
    }
}

TEST_F(VideoOverlayTest, ClosingTheVideoEarlyGrantsNothing) {
    for (const Offer& offer : Offers()) {
        SCOPED_TRACE(offer.name);
        offer.open();
        const double before = offer.measure();
        Click(offer.watch);
        Advance(2.5);
        Click(OVERLAY_CLOSE);
        Advance(6);
        EXPECT_FALSE(Video()["playing"].get<bool>());
        EXPECT_EQ(Inspect(TIP_TEXT)["text"], AdManager::TIP_CLOSED_EARLY);
        EXPECT_NEAR(offer.measure(), before, offer.tolerance) << "a video closed early pays nothing";
        // The offer stays open for the player to decide.
        EXPECT_EQ(Inspect(offer.watch)["active"], true);
        Click(offer.close);
        Advance(0.5);
    }
}

TEST_F(VideoOverlayTest, WithNoVideoEveryOfferSaysSoInATip) {
    struct Mode {
        sdk::AdMode mode;
        std::string tip;
    };
    const Mode modes[] = {{sdk::AdMode::Unready, "AD not ready"}, {sdk::AdMode::Fail, AdManager::TIP_NO_VIDEO}};
    const std::vector<Offer> offers = Offers();
    for (const Mode& m : modes) {
        for (const Offer& offer : offers) {
            SCOPED_TRACE(offer.name);
            SetAds(sdk::AdMode::Ready);
            offer.open();
            SetAds(m.mode);
            const double before = offer.measure();
            Click(offer.watch);
            EXPECT_FALSE(Video()["playing"].get<bool>());
            ASSERT_TRUE(IsOpen("MsgTipWindow"));
            EXPECT_EQ(Inspect(TIP_TEXT)["text"], m.tip);
            Advance(6);
            EXPECT_NEAR(offer.measure(), before, offer.tolerance);
            Click(offer.close);
            Advance(2);
        }
    }
}

}  // namespace
}  // namespace winery
