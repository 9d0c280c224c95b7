// The state of one vine: ripe, claimed by a worker, or regrowing until its due time.
// Shared by the vines, their views, the workers and the state report.
#pragma once

#include "core/EnumNames.h"

namespace winery {

enum class GrapeState { Harvestable = 0, Harvesting = 1, Growing = 2 };

}  // namespace winery

WINERY_ENUM_NAMES(winery::GrapeState, {winery::GrapeState::Harvestable, "Harvestable"},
                  {winery::GrapeState::Harvesting, "Harvesting"}, {winery::GrapeState::Growing, "Growing"});
