// The aircraft's reward offer: shows about five minutes of income as "Free Cash" and pays
// it after a rewarded video with a burst of flying coins; declining ends the offer unpaid.
// Opened by the HUD's aircraft button and by a tap on the landed helicopter.
#pragma once

#include "core/EnumNames.h"
#include "engine/tween/Tween.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Graphic.h"
#include "core/ADType.h"
#include "ui/BaseWindowWrapper.h"

namespace winery {

enum class FlyRewardType { Coin = 0, AutoCollect = 1, Boost = 2 };

class FlyRewardWindow : public BaseWindowWrapper<FlyRewardWindow> {
public:
    engine::GameObject* bg = nullptr;
    engine::Button* btnClose = nullptr;
    engine::Text* txtTitle = nullptr;
    engine::Image* imgIcon = nullptr;
    engine::Text* txtReward = nullptr;
    engine::Button* btnCollect = nullptr;
    engine::Button* btnBoost = nullptr;
    engine::Button* btnAutoCollect = nullptr;
    FlyRewardType curRewardType = FlyRewardType::Coin;
    double reward = 0;
    ADType adType = ADType::None;

    // Draws a fresh amount and opens the offer; `_reward` is not used.
    void OpenWindow(FlyRewardType _type, double _reward);

    void InitCtrl() override;
    void OnPreOpen() override;
    void OnOpen() override;
    void InitMsg() override;
    void ClearMsg() override;

private:
    void OnCloseClick();
    void OnAdClick();
    // The video for an offer of `type` promising `promised` ended with its reward.
    void SuccessAD(FlyRewardType type, double promised);
    engine::TweenHandle m_popIn;
};

}  // namespace winery

WINERY_ENUM_NAMES(winery::FlyRewardType, {winery::FlyRewardType::Coin, "Coin"},
                  {winery::FlyRewardType::AutoCollect, "AutoCollect"}, {winery::FlyRewardType::Boost, "Boost"});
