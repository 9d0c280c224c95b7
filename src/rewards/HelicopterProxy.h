// The reward aircraft on the truck road: flies in from its spawn point when an aircraft is
// due, lands, reports its landing (the HUD then shows its button; a tap on its collider opens
// the offer too) and flies back when the offer ends. The truck road's template places it on
// the child "Helicopter"; the truck controller finds it as its Aircraft, calls Init once, and
// Show / Hide on ShowAircraft / HideAircraft.
#pragma once

#include <memory>
#include <vector>

#include "engine/fx/ParticleSystem.h"
#include "engine/math/Math.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "rewards/PropellerView.h"
#include "vineyard/Aircraft.h"

namespace winery {

class HelicopterProxy : public Aircraft {
public:
    engine::GameObject* model = nullptr;
    engine::ParticleSystem* psIdle = nullptr;
    engine::BoxCollider* m_collider = nullptr;
    engine::GameObject* spawnPosTr = nullptr;
    engine::Vec3 spawnPos{};
    std::vector<std::unique_ptr<PropellerView>> propellerViews;

    // Finds the parts, hides the model and the idle effect, disables the collider.
    void Init() override;
    // Flies in and lands; on landing reports ShowAircraftBtn.
    void Show() override;
    // Takes off and flies back to the spawn point, then hides.
    void Hide() override;
    // Whether the helicopter has landed and can be tapped.
    bool Landed() const { return m_collider && m_collider->Enabled(); }

protected:
    void OnDestroy() override;

private:
    void KillMoves();
    void OnLanded();
    engine::TweenHandle m_move;
    engine::TweenHandle m_turn;
};

}  // namespace winery
