// The snapshot answered to the automation protocol's "state" command: game state, time,
// balances, and each model's fields as the subsystems come in.
#pragma once

#include <nlohmann/json.hpp>

namespace winery::app {

nlohmann::json BuildStateReport();

}  // namespace winery::app
