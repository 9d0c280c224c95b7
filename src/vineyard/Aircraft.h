// The reward aircraft standing by the truck road, as the truck controller drives it: found
// on its child "Helicopter" (the template places the reward side's HelicopterProxy there),
// initialised once, shown on ShowAircraft and hidden on HideAircraft.
#pragma once

#include "engine/scene/Component.h"

namespace winery {

class Aircraft : public engine::Component {
public:
    // Finds its parts and hides itself until due.
    virtual void Init() = 0;
    // Flies in and lands.
    virtual void Show() = 0;
    // Flies back and hides.
    virtual void Hide() = 0;
};

}  // namespace winery
