// The coin burst of a collected reward: spawns pooled coins that pop out around a start
// point and fly to an end point. The HUD starts one for every ShowFlyCoin message.
#pragma once

#include <string_view>

#include "core/Singleton.h"
#include "engine/math/Math.h"

namespace winery {

class GainCoinCtrl : public SingletonComponent<GainCoinCtrl> {
public:
    // Spawns `count` coins with the sprite `iconStr` flying from `start` to `final`; none for count <= 0.
    void ShowFlyEffect(double gain, engine::Vec3 start, engine::Vec3 final, int count, std::string_view iconStr);
};

}  // namespace winery
