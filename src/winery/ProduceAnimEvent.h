// The crane's animation events as the game sees them: the crane clip calls Unload, SpawnGrape,
// StopSpawn and EndUnload at its timed events, and this component on the crane's animated
// object forwards them to its listeners (the machine group view).
#pragma once

#include <functional>
#include <vector>

#include "core/EnumNames.h"
#include "engine/scene/Component.h"

namespace winery {

enum class ProductAnimType { Unload = 0, SpawnGrape = 1, StopSpawn = 2, EndUnload = 3 };

class ProduceAnimEvent : public engine::Component {
public:
    // Called by the crane animation's events; passes the type to every listener.
    void Event(ProductAnimType type);
    // Routes the four events of the animator on this object to Event.
    void Bind();

    std::vector<std::function<void(ProductAnimType)>> eventAction;

protected:
    void Awake() override { Bind(); }
};

}  // namespace winery

WINERY_ENUM_NAMES(winery::ProductAnimType, {winery::ProductAnimType::Unload, "Unload"},
                  {winery::ProductAnimType::SpawnGrape, "SpawnGrape"},
                  {winery::ProductAnimType::StopSpawn, "StopSpawn"}, {winery::ProductAnimType::EndUnload, "EndUnload"});
