// The ad boosts and the aircraft offer during play (the base tutorial not running): offers
// after 30 s, a 90 s boost after a video, the offer back 30 s after declining, and the
// aircraft every 60 s paying 295 to 305 seconds of income after a video.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Payload.h"
#include "core/Send.h"
#include "model/CurrencyMgr.h"
#include "rewards/ADUpMgr.h"
#include "rewards/FlyRewardWindow.h"
#include "rewards/RewardsWorld.h"
#include "sdk/Analytics.h"
#include "winery/MachineMgr.h"

namespace winery {
namespace {

using nlohmann::json;

constexpr const char* CONTENT = "Win_BattleWindow/Root/AD_Up/Content/";

// Plays with the rewards world and records three aircraft and coin broadcasts, in order and with
// their payloads, so the tests can count them and read their arguments afterwards.
class BoostsTest : public test::RewardsWorld {
protected:
    void SetUp() override {
        RewardsWorld::SetUp();
        for (SendType t : {SendType::ShowAircraft, SendType::HideAircraft, SendType::ShowFlyCoin})
            Send::RegisterMsg(t, BroadcastCallBack(this, "rec", [this, t](Payload& p) { sent.emplace_back(t, p); }));
    }
    // Reads the live scene object, so it tells what is on screen and not what the boost manager
    // believes.
    bool Shown(const std::string& child) { return Inspect(CONTENT + child)["active"] == true; }
    std::vector<std::string> DisplayEvents() {
        std::vector<std::string> ids;
        for (const json& e : sdk::Analytics::Events()) {
            // Events of other kinds may carry no id; they read as an empty string and drop out at
            // the next line.
            const std::string id = e.value("id", "");
            if (id.find("_BtnDisplay") != std::string::npos) ids.push_back(id);
        }
        return ids;
    }
    int Count(SendType t) const {
        int n = 0;
        for (const auto& [type, p] : sent) n += type == t;
        return n;
    }
    std::vector<std::pair<SendType, Payload>> sent;
};

TEST_F(BoostsTest, ThirtySecondsIntoPlayAllThreeOffersShow) {
    for (const char* t : {"MachineUp", "TruckUp", "ForkliftUp"}) EXPECT_FALSE(Shown(t)) << t;
    // Seconds of play counted so far towards the offers.
    const double counted = State()["boosts"][0]["time"].get<double>();
    // Setup has already used up some of the 30 seconds. If 4 were counted, this advances 25.5 and
    // stops at 29.5, and the next second crosses the mark.
    Advance(30 - counted - 0.5);
    EXPECT_FALSE(Shown("MachineUp"));
    EXPECT_TRUE(DisplayEvents().empty());
    Advance(1);
    for (const char* t : {"MachineUp", "TruckUp", "ForkliftUp"}) EXPECT_TRUE(Shown(t)) << t;
    EXPECT_EQ(DisplayEvents(), std::vector<std::string>(
                                   {"ad_MachineUp_BtnDisplay", "ad_TruckUp_BtnDisplay", "ad_ForkliftUp_BtnDisplay"}));
    // A repeated state change of a shown offer does not report it again.
    Send::SendMsg(SendType::ADUpStateChange, {ADUpType::TruckUp});
    EXPECT_EQ(DisplayEvents().size(), 3u);
}

TEST_F(BoostsTest, TakingTheMachineBoostDoublesTheCycleSpeedForNinetySeconds) {
    // One second past the 30 the offers wait for, so the button is there to click.
    Advance(31);
    MachineGroup* g = MachineMgr::Instance().GetMachineGroup(0);
    ASSERT_FALSE(g->machineSpeedUp);
    Click(std::string(CONTENT) + "MachineUp");
    ASSERT_TRUE(IsOpen("ADUpWindow"));
    EXPECT_EQ(Inspect("Win_ADUpWindow/Root/bg/txtDesc")["text"], "Get the working <color=#06D900>speed X2</color>");
    Click("Win_ADUpWindow/Root/bg/Btn_ADS");

    EXPECT_FALSE(IsOpen("ADUpWindow"));
    EXPECT_TRUE(g->machineSpeedUp);
    EXPECT_FALSE(Shown("MachineUp"));
    EXPECT_TRUE(Shown("MachineUpTime"));
    EXPECT_EQ(Inspect(std::string(CONTENT) + "MachineUpTime/Time/Text")["text"], "01:30");
    // The cycle runs twice as fast while the boost is on.
    g->SetCurGrapeCount(100);
    // Stock is filled and the cycle set to its start, so that one frame's progress can be read
    // straight from curTime.
    g->curTime = 0;
    Run(R"({"cmd":"frames","n":1})");
    // One frame is a sixtieth of a second. With a speedProfit of 1 the cycle moves by 0.033
    // instead of 0.017.
    EXPECT_NEAR(g->curTime, 2 * g->speedProfit / 60.0f, 1e-4);
    Advance(60);
    EXPECT_EQ(Inspect(std::string(CONTENT) + "MachineUpTime/Time/Text")["text"], "00:30");
    // Completes the 90 seconds begun at the click: one frame, then 60, then 30. The boost ends and
    // its info goes back to Ready, waiting for the next offer.
    Advance(30);
    EXPECT_FALSE(g->machineSpeedUp);
    EXPECT_FALSE(Shown("MachineUpTime"));
    EXPECT_EQ(ADUpMgr::Instance().GetInfo(ADUpType::MachineUp)->state, ADUpState::Ready);
}

TEST_F(BoostsTest, DecliningBringsTheOfferBackThirtySecondsLater) {
    Advance(31);
    Click(std::string(CONTENT) + "TruckUp");
    Click("Win_ADUpWindow/Root/bg/Btn_closed");
    EXPECT_FALSE(Shown("TruckUp"));
    EXPECT_FALSE(MachineMgr::Instance().GetMachineGroup(0)->machineSpeedUp);
    // The wait is counted from the decline: still hidden at 29.5 seconds, shown again by 30.5.
    Advance(29.5);
    EXPECT_FALSE(Shown("TruckUp"));
    Advance(1);
    EXPECT_TRUE(Shown("TruckUp"));
}

TEST_F(BoostsTest, AVideoThatFailsLeavesTheOfferOpen) {
    Advance(31);
    Click(std::string(CONTENT) + "ForkliftUp");
    // The mode is changed before the video is asked for, so this request is the one that fails.
    SetAds(sdk::AdMode::Fail);
    Click("Win_ADUpWindow/Root/bg/Btn_ADS");
    // Several seconds pass so that a late answer would show. The offer has to stay in Show with
    // its window open, letting the player try again.
    Advance(6);
    EXPECT_TRUE(IsOpen("ADUpWindow"));
    EXPECT_EQ(ADUpMgr::Instance().GetInfo(ADUpType::ForkliftUp)->state, ADUpState::Show);
    EXPECT_FALSE(MachineMgr::Instance().GetMachineGroup(0)->forkliftSpeedUp);
}

TEST_F(BoostsTest, TheAircraftComesEverySixtySecondsAndPaysAfterAVideo) {
    // Stops short of the 60 seconds, then passes them, so the aircraft is seen to come neither
    // early nor twice.
    Advance(55);
    EXPECT_EQ(Count(SendType::ShowAircraft), 0);
    Advance(6);
    ASSERT_EQ(Count(SendType::ShowAircraft), 1);
    EXPECT_TRUE(ADUpMgr::Instance().showFly);
    // The helicopter reports its landing; the HUD's aircraft button opens the offer.
    Send::SendMsg(SendType::ShowAircraftBtn);
    EXPECT_EQ(Inspect("Win_BattleWindow/Root/AD_Up/Aircraft")["active"], true);
    Click("Win_BattleWindow/Root/AD_Up/Aircraft");
    ASSERT_TRUE(IsOpen("FlyRewardWindow"));
    // The reward is drawn from a range, so it is checked against bounds: an income of 2 a second
    // allows 590 to 610.
    const double income = MachineMgr::Instance().GetSecondIncome();
    const double reward = FlyRewardWindow::Instance()->reward;
    EXPECT_GE(reward, income * 295);
    EXPECT_LE(reward, income * 305);
    EXPECT_EQ(Inspect("Win_FlyRewardWindow/Root/bg/Title")["text"], "Free Cash");

    const double before = CurrencyMgr::Instance().Gold();
    Click("Win_FlyRewardWindow/Root/bg/Btn_ADS");
    // The gain is compared with the amount the window held, within 1, as balances this size may be
    // rounded.
    EXPECT_NEAR(CurrencyMgr::Instance().Gold() - before, reward, 1);
    ASSERT_EQ(Count(SendType::ShowFlyCoin), 1);
    for (const auto& [t, p] : sent) {
        if (t == SendType::ShowFlyCoin) {
            EXPECT_EQ(p.at(2).As<int>(), 20);
        }
    }
    EXPECT_EQ(Count(SendType::HideAircraft), 1);
    EXPECT_EQ(Inspect("Win_BattleWindow/Root/AD_Up/Aircraft")["active"], false);
    EXPECT_FALSE(ADUpMgr::Instance().showFly);
    // A late second reward for the same offer pays nothing more.
    ADUpMgr::Instance().CollectFlyReward(true);
    EXPECT_NEAR(CurrencyMgr::Instance().Gold() - before, reward, 1);
}

TEST_F(BoostsTest, DecliningTheAircraftPaysNothingAndRestartsTheWait) {
    Advance(61);
    // The offer is opened through the HUD button, which appears on this message, so it must be
    // sent before the click.
    Send::SendMsg(SendType::ShowAircraftBtn);
    Click("Win_BattleWindow/Root/AD_Up/Aircraft");
    const double before = CurrencyMgr::Instance().Gold();
    Click("Win_FlyRewardWindow/Root/bg/Btn_closed");
    EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().Gold(), before);
    EXPECT_EQ(Count(SendType::ShowFlyCoin), 0);
    EXPECT_EQ(Count(SendType::HideAircraft), 1);
    // The 60 seconds start over at the decline: after 59 there is still the one aircraft, and two
    // seconds later the second has come.
    Advance(59);
    EXPECT_EQ(Count(SendType::ShowAircraft), 1);
    Advance(2);
    EXPECT_EQ(Count(SendType::ShowAircraft), 2);
}

}  // namespace
}  // namespace winery
