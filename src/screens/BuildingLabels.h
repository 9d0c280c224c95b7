// The signs over the three buildings the player can upgrade: a name plate over the
// vineyard, the press house and the office, readable at any zoom (world-space canvases keep
// their size on screen), and an up-arrow badge above the plate while that building's upgrade
// sheet has a level the cash can buy now. One object made with the game scene; it follows
// the buildings' tap boxes, which come and go with the pool. Hidden during the guided tour,
// whose finger and "Tap here" label point at the buildings instead.
//
// The badges are worked out again when what they show can have changed: the cash (GoldChange),
// a level (the three upgrade messages), a building found or lost, and once a second besides,
// not every frame. A plate is moved only when its building's spot moved, and not at all while
// nothing is drawn (the first frame drawn again places it).
#pragma once

#include <string>
#include <vector>

#include "core/Payload.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class Collider;
class GameObject;
}  // namespace engine

namespace winery {

class BuildingLabels : public engine::Component {
public:
    // Whether the sheet of the building with this tap tag ("Grape", "Machine", "Office")
    // has a level that can be bought now.
    static bool HasAffordableUpgrade(const std::string& tag);

    // Seconds between two checks of the badges without a message.
    static constexpr float BADGE_CHECK_SECONDS = 1.0f;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Sign {
        std::string tag;
        std::string name;
        engine::GameObject* plate = nullptr;
        engine::GameObject* badge = nullptr;
        const engine::Collider* box = nullptr;  // the building's tap box the sign follows now
        bool affordable = false;
        bool placed = false;  // the plate stands at `at` (with the drop of its kind)
        engine::Vec3 at{};
    };
    void Build();
    void OnChange(Payload& payload);
    std::vector<Sign> m_signs;
    bool m_badgesDue = true;
    float m_sinceCheck = 0;
    bool m_listening = false;
};

}  // namespace winery
