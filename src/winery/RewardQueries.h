// The one place where the winery (and the layers between it and the reward side) ask the
// reward side something: whether double revenue is running, asked by every sale, and a
// rewarded video, asked by the machine's repair button. Until the double-revenue timer
// exists the answer is "not running"; the timer (or a test) installs its own answer with
// SetDoubleRevenueQuery. The ad facade installs the video request; until then none plays.
#pragma once

#include <functional>

#include "core/ADType.h"

namespace winery {

class RewardQueries {
public:
    // Whether sales pay double right now.
    static bool DoubleRevenueInUse();
    // Installs the answer to DoubleRevenueInUse; an empty function restores "not running".
    static void SetDoubleRevenueQuery(std::function<bool()> query);

    // Plays a rewarded video for `placement`; `onReward` runs only when the reward is granted.
    static void ShowRewardAD(ADType placement, std::function<void()> onReward) {
        if (s_showAd) s_showAd(placement, std::move(onReward));
    }
    using AdRequest = void (*)(ADType placement, std::function<void()> onReward);
    // Installed once by the ad facade.
    static void SetRewardAdRequest(AdRequest request) { s_showAd = request; }

private:
    static std::function<bool()> s_doubleRevenue;
    static inline AdRequest s_showAd = nullptr;
};

}  // namespace winery
