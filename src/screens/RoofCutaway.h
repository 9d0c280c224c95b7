// Cuts the roofs away when the camera is close: zoomed in below CUT_SIZE, every roof of
// the estate (scene objects named "Roof": the press houses of each machine level and the
// office) stops drawing, so the stations, the crane and the forklifts under them show.
// One object made with the game scene; roofs of objects the pool makes later are found
// on the next look-up.
#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class MeshRenderer;
}

namespace winery {

class RoofCutaway : public engine::Component {
public:
    // Orthographic sizes below this cut the roofs away.
    static constexpr float CUT_SIZE = 4.0f;
    // Frames between two look-ups of the roofs.
    static constexpr int LOOKUP_FRAMES = 30;

protected:
    void Update() override;

private:
    std::vector<engine::WeakRef<engine::MeshRenderer>> m_roofs;
    int m_sinceLookup = LOOKUP_FRAMES;
};

}  // namespace winery
