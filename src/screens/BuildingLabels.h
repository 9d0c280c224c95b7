// The signs over the three buildings the player can upgrade: a name plate over the
// vineyard, the press house and the office, readable at any zoom (world-space canvases keep
// their size on screen), and an up-arrow badge above the plate while that building's upgrade
// sheet has a level the cash can buy now. One object made with the game scene; it follows
// the buildings' tap boxes, which come and go with the pool. Hidden during the guided tour,
// whose finger and "Tap here" label point at the buildings instead.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {
class GameObject;
}

namespace winery {

class BuildingLabels : public engine::Component {
public:
    // Whether the sheet of the building with this tap tag ("Grape", "Machine", "Office")
    // has a level that can be bought now.
    static bool HasAffordableUpgrade(const std::string& tag);

protected:
    void Update() override;

private:
    struct Sign {
        std::string tag;
        std::string name;
        engine::GameObject* plate = nullptr;
        engine::GameObject* badge = nullptr;
    };
    void Build();
    std::vector<Sign> m_signs;
};

}  // namespace winery
