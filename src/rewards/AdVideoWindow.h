// The rewarded video on screen: a full-screen overlay above every window while the ad
// service plays a video. A dark backdrop catches every touch so nothing below reacts; a
// clearly marked placeholder picture names the reward the video brings; a countdown runs
// to the reward; the close control appears once the service allows closing, and closing
// grants nothing (AdManager then says so in a tip). AdManager opens it when a video starts;
// it closes itself on the first frame on which no video plays.
//
// It sits in window group 9, outside the groups a game-state switch closes, so a switch
// mid-video leaves the video and its overlay alone.
#pragma once

#include <string>

#include "engine/widgets/Button.h"
#include "engine/widgets/Graphic.h"
#include "core/ADType.h"
#include "ui/BaseWindowWrapper.h"

namespace winery {

class AdVideoWindow : public BaseWindowWrapper<AdVideoWindow> {
public:
    engine::Text* txtReward = nullptr;
    engine::Text* txtCountdown = nullptr;
    engine::Text* txtNote = nullptr;
    engine::Image* imgFill = nullptr;
    engine::Button* btnClose = nullptr;
    // Why the video plays and what it grants, as shown.
    ADType adType = ADType::None;
    std::string rewardText;

    // Shows the overlay for the video that has just started for `type`, promising `reward`.
    void ShowVideo(ADType type, const std::string& reward);
    // The text promised for `type` when the caller gives none.
    static std::string DefaultRewardText(ADType type);

    void InitCtrl() override;
    void OnPreOpen() override;
    void InitMsg() override;
    void ClearMsg() override;

protected:
    void Update() override;

private:
    void Refresh();
    void OnCloseClick();
};

}  // namespace winery
