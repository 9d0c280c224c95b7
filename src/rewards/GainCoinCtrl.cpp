/*
 * Splits one reward into a burst of pooled coins on the system canvas, setting up each with Init
 * and then Spawn, after which the coins run on their own.
 */
#include "rewards/GainCoinCtrl.h"

#include "core/ObjectPool.h"
#include "core/Util.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "rewards/FxCoinProxy.h"
#include "ui/UIRootTwoD.h"

namespace winery {

ENGINE_REGISTER_COMPONENT(GainCoinCtrl);

void GainCoinCtrl::ShowFlyEffect(double gain, engine::Vec3 start, engine::Vec3 final, int count,
                                 std::string_view iconStr) {
    // Also keeps the division by count below from meeting zero.
    if (count <= 0) return;
    UIRootTwoD* root = UIRootTwoD::Instance();
    engine::Transform* layer = root && root->systemCanvas ? &root->systemCanvas->transform() : nullptr;
    for (int i = 0; i < count; ++i) {
        engine::GameObject* go = ObjectPool::Instance().Get("Particle", "FxFly", layer, false);
        // An empty pool result ends the burst early; coins already spawned keep flying.
        if (!go) return;
        FxCoinProxy* coin = Util::AddMissingComponent<FxCoinProxy>(go);
        coin->Init(iconStr);
        coin->Spawn(gain / count, start, final, 0.75f, 0, (360.0f / static_cast<float>(count)) * static_cast<float>(i),
                    1);
    }
}

}  // namespace winery
