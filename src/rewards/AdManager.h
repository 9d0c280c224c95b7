// The one door to rewarded videos: asks the ad service whether a video is ready, shows it
// under a placement named after the reason, remembers one callback and runs it when the
// reward is granted; reports every step to analytics; spaces interstitials 15 s apart.
// While a video plays, AdVideoWindow shows it full screen. The player is told in a tip when
// no video can be shown ("AD not ready" when none is ready, TIP_NO_VIDEO when showing it
// fails) and when a video closed early granted nothing (TIP_CLOSED_EARLY).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/Singleton.h"
#include "core/ADType.h"
#include "sdk/AdService.h"

namespace winery {

class AdManager : public Singleton<AdManager> {
public:
    static constexpr std::string_view CHEAT_SHOW_AD = "CHEAT_SHOW_AD";
    static constexpr const char* TIP_NO_VIDEO = "No video available, try again later";
    static constexpr const char* TIP_CLOSED_EARLY = "Video closed early: no reward";

    sdk::RewardedRequest _ShowRewardedAdRequest;
    float interTime = 15;
    float curInterTime = 0;
    bool isInterTimeReady = false;
    std::function<void()> rewardCallBack;
    ADType lastAdType = ADType::None;

    // Reads the developer flag and attaches the request's handlers; called by Tarv's creation.
    void Init();
    void Clear() {}
    // Advances the interstitial timer; every frame.
    void Update() { UpdateInter(); }
    // Requests a rewarded video; `_action` runs once if and when its reward is granted. The
    // video overlay names `rewardText` (a text of the placement when empty) as what it brings.
    void ShowRewardAD(ADType adType, std::function<void()> _action, const std::string& rewardText = "");
    bool IsRewardADReady() const;
    // Shows an interstitial if 15 s have passed since the last.
    void ShowInterAD(const std::string& strName);
    void ShowBanner();
    void HideBanner();
    bool IsCheatAD() const { return m_isCheatAD; }
    void SetIsCheatAD(bool value);

private:
    void UpdateInter();
    void OnRewardReceived(const std::string& adUnitId, const sdk::Reward& reward);
    void OnVideoHidden(const std::string& adUnitId);
    void OnVideoFailed(const std::string& adUnitId, int errorCode);
    // Whether the video shown last has granted its reward.
    bool m_videoRewarded = false;

    bool m_isCheatAD = false;
};

}  // namespace winery
