/*
 * Carries a rewarded video from request to payout. ShowRewardAD stores the callback and ad type,
 * fills in the shared request and hands it to the ad service; the handlers attached by Init bring
 * back the outcome, so Init has to run before the first request. OnRewardReceived runs the
 * callback, while OnVideoHidden and OnVideoFailed tell the player why nothing came. Interstitials
 * are separate: UpdateInter and ShowInterAD share one timer and its ready flag.
 */
#include "rewards/AdManager.h"

#include "core/LocalSave.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"
#include "ui/MsgTipWindow.h"
#include "rewards/AdVideoWindow.h"
#include "sdk/Analytics.h"
#include "winery/RewardQueries.h"

namespace winery {

namespace {
// The winery's repair button asks for its video through RewardQueries.
const bool g_adRequest = (RewardQueries::SetRewardAdRequest([](ADType placement, std::function<void()> onReward) {
                              // The manager is looked up when a video is asked for, not while this
                              // is registered during static initialisation.
                              AdManager::Instance().ShowRewardAD(placement, std::move(onReward));
                          }),
                          true);
}  // namespace

using engine::Log;

void AdManager::Init() {
    m_isCheatAD = LocalSave::GetBool(CHEAT_SHOW_AD, false);
    _ShowRewardedAdRequest = sdk::RewardedRequest{};
    auto& r = _ShowRewardedAdRequest;
    r.onDisplayed = [](const std::string& id) { Log::Info("Displayed Rewarded Ad :: Ad Unit ID = " + id); };
    r.onClicked = [](const std::string& id) { Log::Info("Clicked Rewarded Ad :: Ad Unit ID = " + id); };
    r.onHidden = [this](const std::string& id) { OnVideoHidden(id); };
    r.onFailed = [this](const std::string& id, int code) { OnVideoFailed(id, code); };
    r.onReward = [this](const std::string& id, const sdk::Reward& reward) { OnRewardReceived(id, reward); };
    r.analyticsEnabled = true;
}

bool AdManager::IsRewardADReady() const { return sdk::AdService::IsRewardedReady(); }

void AdManager::ShowRewardAD(ADType adType, std::function<void()> _action, const std::string& rewardText) {
    if (!IsRewardADReady()) {
        if (MsgTipWindow* tip = MsgTipWindow::Instance()) tip->ShowTip("AD not ready");
        return;
    }
    // There is one slot, so a new request replaces a callback still waiting. A request refused
    // above leaves the waiting one alone.
    rewardCallBack = std::move(_action);
    lastAdType = adType;
    sdk::Analytics::DesignEvent("ad_" + EnumName(adType) + "_Reward_Click");
    sdk::Analytics::AdEvent("clicked", "RewardedVideo", sdk::AdService::NETWORK_NAME, "ad_Total_Reward_Click");
    _ShowRewardedAdRequest.placement = EnumName(adType);
    _ShowRewardedAdRequest.level = 1;
    // Reset before the service is called: a reward granted during that call sets the flag, and a
    // later reset would erase it.
    m_videoRewarded = false;
    sdk::AdService::ShowRewarded(_ShowRewardedAdRequest);
    // A video that plays for a while is shown full screen; one granted at once is not.
    if (const auto playback = sdk::AdService::Current(); playback && playback->length > 0)
        if (AdVideoWindow* overlay = AdVideoWindow::Instance()) overlay->ShowVideo(adType, rewardText);
}

void AdManager::OnVideoHidden(const std::string& adUnitId) {
    Log::Info("Closed Rewarded Ad :: Ad Unit ID = " + adUnitId);
    // Stays silent only if the reward arrived before the close; the flag tells a finished video
    // from an abandoned one.
    if (m_videoRewarded) return;
    if (MsgTipWindow* tip = MsgTipWindow::Instance()) tip->ShowTip(TIP_CLOSED_EARLY);
}

void AdManager::OnVideoFailed(const std::string& adUnitId, int errorCode) {
    Log::Error("Failed To Display Rewarded Ad :: Error = " + std::to_string(errorCode) +
               " :: Ad Unit ID = " + adUnitId);
    if (MsgTipWindow* tip = MsgTipWindow::Instance()) tip->ShowTip(TIP_NO_VIDEO);
}

void AdManager::OnRewardReceived(const std::string& adUnitId, const sdk::Reward& reward) {
    Log::Info("Received Reward :: Reward = " + adUnitId + " :: Ad Unit ID = " + reward.ToString());
    // Set before the callback runs: if the callback starts another video, ShowRewardAD resets the
    // flag for that one, and setting it afterwards would mark the new video as rewarded.
    m_videoRewarded = true;
    // Cleared before running: a callback that asks for another video keeps its new one.
    std::function<void()> callback = std::move(rewardCallBack);
    rewardCallBack = nullptr;
    if (callback) callback();
    sdk::Analytics::DesignEvent("ad_" + EnumName(lastAdType) + "_Reward_Done");
    sdk::Analytics::AdEvent("clicked", "RewardedVideo", sdk::AdService::NETWORK_NAME, "ad_Total_Reward_Done");
}

void AdManager::UpdateInter() {
    // The timer stands still while an interstitial is due, so the next wait counts from the moment
    // ShowInterAD clears the flag. With frames of 0.5 s the flag comes up on the 30th frame.
    if (isInterTimeReady) return;
    curInterTime += engine::Time::DeltaTime();
    if (curInterTime >= interTime) {
        isInterTimeReady = true;
        curInterTime = 0;
    }
}

void AdManager::ShowInterAD(const std::string& strName) {
    if (!isInterTimeReady) return;
    isInterTimeReady = false;
    sdk::AdService::ShowInterstitial();
    sdk::Analytics::AdEvent("show", "Interstitial", strName, "");
}

void AdManager::ShowBanner() {
    if (sdk::AdService::IsBannerReady() && !sdk::AdService::IsBannerShowing()) sdk::AdService::ShowBanner();
}

void AdManager::HideBanner() { sdk::AdService::HideBanner(); }

void AdManager::SetIsCheatAD(bool value) {
    m_isCheatAD = value;
    // Switching the flag on takes down a banner already showing; switching it off does not bring
    // one back.
    if (value) HideBanner();
    LocalSave::SetBool(CHEAT_SHOW_AD, value);
}

}  // namespace winery
